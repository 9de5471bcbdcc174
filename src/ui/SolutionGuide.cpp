/*
 * Draws a solution's path on the floor while it plays and captions its progress. LateUpdate
 * compares the playback's phase with shown_: on the change into playing it calls Lay, on the
 * change back Clear, and in between it only refreshes the caption. Lay takes marks from two pools,
 * which grow on demand; Clear hides the marks and rewinds the counters, so the next path reuses
 * them.
 */
#include "ui/SolutionGuide.h"

#include <algorithm>
#include <cmath>

#include "core/TileManager.h"
#include "moves/LevelSolution.h"
#include "platform/Scene.h"

namespace game {

std::string SolutionGuide::CaptionFor(int n, int count) {
  if (n <= 0) return "The way out: watch, then play it yourself";
  return "The way out: swipe " + std::to_string(n) + " of " + std::to_string(count);
}

void SolutionGuide::LateUpdate() {
  const LevelSolution* s = solution.Get();
  const bool playing = s && s->phase() != LevelSolution::Phase::idle;
  if (playing && !shown_ && hero) Lay(hero->position());
  if (!playing && shown_) Clear();
  shown_ = playing;
  if (!playing) return;
  const int count = static_cast<int>(s->waypointCount());
  // currentTarget counts from 0, so target 0 of 5 reads "swipe 1 of 5"; resetting holds the last
  // number, and any other phase gives 0, the opening line.
  const int n = s->phase() == LevelSolution::Phase::walking     ? s->currentTarget + 1
                : s->phase() == LevelSolution::Phase::resetting ? count
                                                                : 0;
  const bool tutorialLineUp = tutorialLine && tutorialLine->activeInHierarchy();
  if (caption) caption->SetActive(!tutorialLineUp);
  if (captionText) {
    std::string text = CaptionFor(n, count);
    // Runs every frame of a playback, so the text is set only when it differs.
    if (captionText->text() != text) captionText->SetText(std::move(text));
  }
}

void SolutionGuide::Lay(engine::Vec3 start) {
  const LevelSolution* s = solution.Get();
  if (!s || !s->position || !makeMark) return;
  const TileManager* board = engine::FindObjectOfType<TileManager>();
  const float spacing = board ? board->nodeSpacing : 1.0f;
  auto take = [&](bool ring) -> engine::GameObject* {
    auto& pool = ring ? rings_ : dots_;
    size_t& used = ring ? ringsUsed_ : dotsUsed_;
    if (used == pool.size()) {
      engine::GameObject* mark = makeMark(ring);
      if (!mark) return nullptr;
      pool.emplace_back(mark);
    }
    engine::GameObject* mark = pool[used++].Get();
    if (mark) mark->SetActive(true);
    return mark;
  };
  engine::Vec3 from = start;
  for (const engine::Vec3& to : *s->position) {
    const engine::Vec3 leg = to - from;
    const float length = std::sqrt(leg.x * leg.x + leg.z * leg.z);
    // With a spacing of 1, a leg of 3 gives 3 / 0.5 = 6 steps: five dots, with the ring in the
    // sixth place. A leg of one step gets its ring alone.
    const int steps = std::max(1, static_cast<int>(std::round(length / (kDotSpacing * spacing))));
    for (int k = 1; k < steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      if (engine::GameObject* dot = take(false)) dot->SetPosition({from.x + leg.x * t, 0.05f, from.z + leg.z * t});
    }
    if (engine::GameObject* ring = take(true)) ring->SetPosition({to.x, 0.05f, to.z});
    from = to;
  }
}

void SolutionGuide::Clear() {
  for (auto& pool : {&dots_, &rings_})
    for (auto& mark : *pool)
      if (mark) mark->SetActive(false);
  dotsUsed_ = ringsUsed_ = 0;
  if (caption) caption->SetActive(false);
}

std::vector<engine::Vec3> SolutionGuide::MarkPositions() const {
  std::vector<engine::Vec3> out;
  for (const auto* pool : {&dots_, &rings_})
    for (const auto& mark : *pool)
      if (mark && mark->activeSelf()) out.push_back(mark->position());
  return out;
}

}  // namespace game
