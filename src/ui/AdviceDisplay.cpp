/*
 * Turns the advisor's answers into panels and board markers. ShowHint runs on request, while
 * Update does the rest each frame: it notes the kind of input, closes an outdated hint, checks a
 * resting position for a dead end and draws the preview of an aimed swipe. The costly answers are
 * kept under keys built from the position and the moves left, so the advisor is asked again only
 * when a key changes. A sliding hero clears the notice and the preview and ends the frame's work
 * early.
 */
#include "ui/AdviceDisplay.h"

#include <cmath>

#include "core/Constants.h"
#include "gameplay/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "core/Tile.h"
#include "core/TileManager.h"
#include "core/TurnSizes.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"
#include "ui/PlayAdvisor.h"

namespace game {

namespace {

using Verdict = PlayAdvisor::Verdict;

const char* Arrow(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::forward: return "\xE2\x86\x91";
    case SwipeDirection::backward: return "\xE2\x86\x93";
    case SwipeDirection::left: return "\xE2\x86\x90";
    case SwipeDirection::right: return "\xE2\x86\x92";
  }
  return "";
}

float Heading(SwipeDirection d) { return SwipeHeading(d); }

// A position with its moves left.
uint64_t PositionKey(const PlayState& s) { return s.Key() ^ (static_cast<uint64_t>(s.movesLeft) * 0x9E3779B97F4A7C15ull); }

// Accepts an empty reference, so optional markers need no test by the caller, and calls SetActive
// only on a real change.
void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}

}  // namespace

// A win verdict must come with a swipe, which is dereferenced unchecked; the other verdicts ignore
// it. The verdict is passed as an int because the header only forward-declares PlayAdvisor and
// cannot name its nested enum.
std::string AdviceText(int verdict, std::optional<SwipeDirection> swipe, bool keys) {
  switch (static_cast<Verdict>(verdict)) {
    case Verdict::win: return std::string("Hint: swipe ") + Arrow(*swipe) + " " + ScreenDirectionName(*swipe);
    case Verdict::undoHelps: return "No win is left from here. Undo: the start can still be won with the moves left.";
    case Verdict::restartOnly:
      return keys ? "No win is left with these moves. Restart the level (R)."
                  : "No win is left with these moves. Restart the level: pause (II), then RESTART.";
    case Verdict::turnUnderWay: return "Wait for the turn to end, then ask again.";
    case Verdict::noMovesLeft: return "No moves are left. Take the extra moves on offer, or restart the level (R).";
    case Verdict::notKnown: return "No hint here: this position is too involved to work out.";
  }
  return "";
}

AdviceDisplay* AdviceDisplay::Find() { return engine::FindObjectOfType<AdviceDisplay>(); }

// The panel opens for every verdict once there is an advisor; the return value only says whether
// the hint counts. Being told to undo or restart counts like a swipe does.
bool AdviceDisplay::ShowHint() {
  if (!advisor) return false;
  const PlayAdvisor::Advice a = advisor->Hint();
  if (hintText) hintText->SetText(AdviceText(static_cast<int>(a.verdict), a.swipe, keysInUse_));
  Show(hintPanel, true);
  // Nothing to charge for: no answer yet, no swipe to hint, or none found.
  if (a.verdict == Verdict::turnUnderWay || a.verdict == Verdict::noMovesLeft || a.verdict == Verdict::notKnown)
    return false;
  ++hintsShown_;
  // Update compares this with the current moves: a hint given at 12 closes when the count reads
  // 11. A value of -1 means there is no counted hint to close.
  movesAtHint_ = Constants::PLAYER_MOVES;
  return true;
}

std::optional<SwipeDirection> AdviceDisplay::Aiming() const {
  if (!hero || !hero->InputGateOpen()) return std::nullopt;
  // A key held aims at once; a finger once it has moved a little from where it was first read.
  const bool keyHeld = hero->keyboardControl &&
                       (engine::Input::GetKey(engine::Key::UpArrow) || engine::Input::GetKey(engine::Key::DownArrow) ||
                        engine::Input::GetKey(engine::Key::LeftArrow) || engine::Input::GetKey(engine::Key::RightArrow));
  if (!keyHeld && !hero->AimedFurtherThan(8)) return std::nullopt;
  const auto aim = hero->aimed();
  return aim ? ParseSwipeDirection(aim->text) : std::nullopt;
}

void AdviceDisplay::NoteInput() {
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
    if (engine::Input::GetKeyDown(static_cast<engine::Key>(k))) keysInUse_ = true;
  // Touches are read after keys, so a touch that begins in the same frame as a key press wins.
  for (int i = 0; i < engine::Input::touchCount(); ++i)
    if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) keysInUse_ = false;
}

void AdviceDisplay::Update() {
  NoteInput();
  if (!advisor || !advisor->ready()) return;
  // The hint goes with the next counted swipe.
  if (movesAtHint_ >= 0 && Constants::PLAYER_MOVES != movesAtHint_) {
    Show(hintPanel, false);
    movesAtHint_ = -1;
  }

  // Nothing to look at while the hero slides (most frames of a turn).
  if (hero && hero->isMove) {
    // Forgetting the key makes the next rest a fresh check, even if the hero ends up in a position
    // already seen.
    checkedState_.reset();
    Show(deadEndNotice, false);
    HidePreview();
    return;
  }
  // Dead end: checked once per resting position (and again if a freeze ends while the hero rests; its
  // clock running down alone does not make another position).
  advisor->Observe();
  const std::optional<PlayState> now = advisor->Now();
  // Mixing in the moves left gives the same cells a different key with 5 moves than with 4, since
  // a win may need the fifth. The unsigned product simply wraps.
  const uint64_t restKey = now ? now->RestKey() ^ (static_cast<uint64_t>(now->movesLeft) * 0x9E3779B97F4A7C15ull) : 0;
  if (!now) {
    checkedState_.reset();
    Show(deadEndNotice, false);
  } else if (checkedState_ != restKey) {
    // Stored before the search, so a position that turns out to be winnable is not searched again
    // on every frame of the rest.
    checkedState_ = restKey;
    bool deadEnd = false;
    if (PreferenceManager::GetDeadEndWarning() != 0 && now->movesLeft > 0) {
      if (!advisor->WinRemains()) {
        const PlayAdvisor::Advice a = advisor->Hint();
        // WinRemains alone does not raise the notice: the verdict must also be one that names a
        // remedy, so an unknown answer stays silent.
        deadEnd = a.verdict == Verdict::undoHelps || a.verdict == Verdict::restartOnly;
        if (deadEnd && deadEndText) deadEndText->SetText(AdviceText(static_cast<int>(a.verdict), std::nullopt, keysInUse_));
      }
    }
    Show(deadEndNotice, deadEnd);
  }

  // The preview, while aiming.
  const std::optional<SwipeDirection> aimed = PreferenceManager::GetAimPreview() != 0 && now ? Aiming() : std::nullopt;
  if (!aimed) {
    HidePreview();
    return;
  }
  // Unlike the dead-end check, this key is built on Key() and not RestKey(), and it includes the
  // swipe. Holding the same aim reuses previewTurn_, even when that is empty.
  const auto key = std::make_pair(*aimed, PositionKey(*now));
  if (previewKey_ != key) {
    previewKey_ = key;
    previewTurn_ = advisor->Preview(*aimed);
  }
  if (previewTurn_)
    ShowPreview(*previewTurn_, *aimed);
  else
    HidePreview();
}

void AdviceDisplay::LateUpdate() {}

// Without a board or a tile at that cell the answer is the origin.
engine::Vec3 AdviceDisplay::CellPosition(engine::GridIndex c) const {
  if (board)
    if (const Tile* t = board->TileAt(c)) return t->WorldPosition();
  return {};
}

void AdviceDisplay::ShowPreview(const TurnResult& t, SwipeDirection) {
  preview_ = Preview{t.heroStop, t.chaserPath};
  if (stopMarker) {
    const engine::Vec3 p = CellPosition(t.heroStop);
    // Only x and z follow the cell; the marker keeps its own height, as do the dots and the plate.
    stopMarker->SetPosition({p.x, stopMarker->position().y, p.z});
    Show(stopMarker, true);
  }
  while (makeDot && pathDots.size() < t.chaserPath.size()) pathDots.emplace_back(makeDot(static_cast<int>(pathDots.size())));
  // The dots form a pool that grows and is never cut back. After a path of 5 cells, one of 3
  // places dots 0 to 2 and hides 3 and 4.
  for (size_t k = 0; k < pathDots.size(); ++k) {
    const bool shown = k < t.chaserPath.size();
    if (shown && pathDots[k]) {
      const engine::Vec3 p = CellPosition(t.chaserPath[k]);
      pathDots[k]->SetPosition({p.x, pathDots[k]->position().y, p.z});
    }
    Show(pathDots[k], shown);
  }
  // His reach where he ends, facing the way of his last step (or as he stood).
  if (reachPlate && board) {
    const engine::GridIndex end = t.chaserPath.empty() ? t.after.chaser : t.chaserPath.back();
    SwipeDirection facing = t.after.chaserFacing;
    if (!t.chaserPath.empty()) {
      // The last step runs between the final two cells: from (2,3) to (3,3) dx is 1, so he faces
      // right. A path of one cell has no earlier cell, so the chaser's cell after the turn stands
      // in; if both are the same, chaserFacing is kept.
      const engine::GridIndex from = t.chaserPath.size() >= 2 ? t.chaserPath[t.chaserPath.size() - 2] : t.after.chaser;
      if (t.chaserPath.size() >= 2 || from != end) {
        const int dx = end.x - from.x, dy = end.y - from.y;
        if (dx > 0) facing = SwipeDirection::right;
        else if (dx < 0) facing = SwipeDirection::left;
        else if (dy > 0) facing = SwipeDirection::forward;
        else if (dy < 0) facing = SwipeDirection::backward;
      }
    }
    turn::CharacterBoxes boxes{};
    const LevelSpawner* spawner = engine::FindObjectOfType<LevelSpawner>();
    if (spawner && turn::CharacterBoxesOf(spawner->levelData.selectGridType, boxes)) {
      const engine::Vec3 p = CellPosition(end);
      reachPlate->SetPosition({p.x, reachPlate->position().y, p.z});
      reachPlate->SetEulerAngles({0, Heading(facing), 0});
      if (engine::GameObject* plate = reachPlate->Child(0)) {
        // The offset is local to the turned parent, so the plate swings round with the heading and
        // lies where the detection box does.
        plate->SetLocalPosition({0, 0, boxes.detectionCenter.z});
        if (auto* sprite = plate->GetComponent<engine::SpriteRenderer>()) sprite->size = {boxes.detectionSize.x, boxes.detectionSize.z};
      }
      Show(reachPlate, true);
    }
  }
}

// Leaves previewKey_ and previewTurn_ alone, so aiming the same way again from the same position
// shows the stored turn without asking the advisor.
void AdviceDisplay::HidePreview() {
  preview_.reset();
  Show(stopMarker, false);
  for (auto& d : pathDots) Show(d, false);
  Show(reachPlate, false);
}

}  // namespace game
