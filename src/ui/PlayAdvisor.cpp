#include "ui/PlayAdvisor.h"

#include <algorithm>
#include <unordered_set>

#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "core/LevelModelScene.h"
#include "core/LevelSpawner.h"
#include "core/ReplayCode.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"

namespace game {

std::string ScreenDirectionName(SwipeDirection direction) {
  switch (direction) {
    case SwipeDirection::forward: return "up";
    case SwipeDirection::backward: return "down";
    case SwipeDirection::left: return "left";
    case SwipeDirection::right: return "right";
  }
  return "up";
}

namespace {

uint64_t PositionKey(const PlayState& s) { return s.Key() ^ (static_cast<uint64_t>(s.movesLeft) * 0x9E3779B97F4A7C15ull); }

// What level start works out, kept for the run: a restart loads the same level again and again.
struct LevelFacts {
  std::optional<int> par;
  bool solutionWins = false;
};
std::map<std::string, LevelFacts>& FactsCache() {
  static std::map<std::string, LevelFacts> cache;
  return cache;
}
std::string FactsKey(const ParsedLevel& level) {
  return level.sourceName + "|" + std::to_string(ReplayCode::BoardFingerprint(level)) + "|" + SwipesText(level.solution);
}

}  // namespace

namespace {

// The fewest pure slides from each cell to the exit (a large number where there is no way).
std::vector<int> SlidesToExit(const ParsedLevel& level) {
  constexpr int kNone = 1 << 20;
  std::vector<int> d(static_cast<size_t>(level.columns * level.rows), kNone);
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < level.rows; ++y)
      for (int x = 0; x < level.columns; ++x) {
        int& here = d[static_cast<size_t>(y * level.columns + x)];
        for (int k = 0; k < 4; ++k) {
          const SlideResult s = level.Slide({x, y}, static_cast<SwipeDirection>(k));
          int via = kNone;
          if (s.end == SlideEnd::exit) via = 1;
          else if (s.end == SlideEnd::wall && level.OnBoard(s.rest))
            via = d[static_cast<size_t>(s.rest.y * level.columns + s.rest.x)] + 1;
          if (via < here) here = via, changed = true;
        }
      }
  }
  return d;
}

}  // namespace

SearchResult HintSearch(const LevelModel& model, const PlayState& start) {
  const ParsedLevel& level = model.level();
  const std::vector<int> h = SlidesToExit(level);
  const auto lower = [&](engine::GridIndex c) {
    return level.OnBoard(c) ? h[static_cast<size_t>(c.y * level.columns + c.x)] : 1 << 20;
  };
  SearchResult out;
  const int budget = start.movesLeft;
  if (budget <= 0 || lower(start.hero) > budget) return out;
  struct Node {
    PlayState state;
    int parent;
    SwipeDirection via;
    int g;
    bool won;
  };
  std::vector<Node> nodes{{start, -1, SwipeDirection::forward, 0, false}};
  // Buckets by swipes spent + the least still needed; within one, the latest first (deeper lines).
  std::vector<std::vector<int>> buckets(static_cast<size_t>(budget) + 2);
  buckets[static_cast<size_t>(lower(start.hero))].push_back(0);
  std::unordered_set<uint64_t> seen{start.Key()};
  for (size_t f = 0; f < buckets.size(); ++f) {
    while (!buckets[f].empty()) {
      const int i = buckets[f].back();
      buckets[f].pop_back();
      if (nodes[static_cast<size_t>(i)].won) {
        out.won = true;
        for (int k = i; nodes[static_cast<size_t>(k)].parent >= 0; k = nodes[static_cast<size_t>(k)].parent)
          out.solution.push_back(nodes[static_cast<size_t>(k)].via);
        std::reverse(out.solution.begin(), out.solution.end());
        return out;
      }
      const PlayState s = nodes[static_cast<size_t>(i)].state;
      const int g = nodes[static_cast<size_t>(i)].g;
      if (s.movesLeft <= 0) continue;
      for (int k = 0; k < 4; ++k) {
        const SwipeDirection d = static_cast<SwipeDirection>(k);
        if (s.lastStop == k) continue;
        if (!model.settings().allowWaits && level.Slide(s.hero, d).passed.empty()) continue;
        TurnResult t = model.Swipe(s, d);
        ++out.statesVisited;
        if (t.end == TurnEnd::won) {
          nodes.push_back({t.after, i, d, g + 1, true});
          buckets[static_cast<size_t>(g + 1)].push_back(static_cast<int>(nodes.size() - 1));
          continue;
        }
        if (t.end != TurnEnd::rest) continue;
        const int fChild = g + 1 + lower(t.after.hero);
        if (fChild > budget) continue;  // cannot reach the exit in the moves left
        if (!seen.insert(t.after.Key()).second) continue;
        nodes.push_back({t.after, i, d, g + 1, false});
        buckets[static_cast<size_t>(fChild)].push_back(static_cast<int>(nodes.size() - 1));
      }
    }
  }
  return out;
}

PlayAdvisor* PlayAdvisor::Find() { return engine::FindObjectOfType<PlayAdvisor>(); }

void PlayAdvisor::Start() {
  if (!spawner || !spawner->level()) return;
  base_ = std::make_unique<Variant>();
  base_->level = *spawner->level();
  base_->model = std::make_unique<LevelModel>(base_->level, ModelSettings{});
  const std::string key = FactsKey(base_->level);
  auto cached = FactsCache().find(key);
  if (cached == FactsCache().end()) {
    LevelFacts facts;
    if (!base_->level.solution.empty()) {
      const PlayOutcome o = Play(*base_->model, base_->level.solution);
      facts.solutionWins = o.result.end == TurnEnd::won && o.swipe + 1 == base_->level.solution.size();
    }
    if (!base_->level.data.par) {
      const SearchResult r = ShortestWin(*base_->model, base_->model->Start());
      if (r.won) facts.par = static_cast<int>(r.solution.size());
    }
    cached = FactsCache().emplace(key, facts).first;
  }
  // The authored solution is the first line remembered, when it wins in the model; it starts from the
  // first resting position the scene shows (Observe).
  seedSolution_ = cached->second.solutionWins;
  if (!spawner->levelData.par && cached->second.par) {
    spawner->levelData.par = cached->second.par;
    engine::Log::Info("level " + std::to_string(Constants::CURRENT_LEVEL) + " has no par in its file; worked out: " +
                      std::to_string(*spawner->levelData.par));
  }
}

const LevelModel* PlayAdvisor::ModelWithStep(int step) {
  if (!base_) return nullptr;
  // Waits count here: the hint may say "swipe into the wall beside you".
  auto& v = variants_[step];
  if (!v) {
    v = std::make_unique<Variant>();
    v->level = base_->level;
    v->level.data.enemyMoveStep = step;
    v->model = std::make_unique<LevelModel>(v->level, ModelSettings{false, true});
  }
  return v->model.get();
}

const LevelModel* PlayAdvisor::ModelNow() {
  const auto* chaser = engine::FindObjectOfType<EnemyBehavior>(true);
  const bool frozen = chaser && chaser->enemyType == EnemyBehavior::EnemyType::STATIC;
  return ModelWithStep(frozen ? 0 : Constants::ENEMY_MOVE_STEP);
}

std::optional<PlayState> PlayAdvisor::Now() const {
  if (!base_) return std::nullopt;
  return CurrentPlayState(*base_->model);
}

PlayAdvisor::Advice PlayAdvisor::Hint() {
  const LevelModel* model = ModelNow();
  std::optional<PlayState> now = Now();
  if (!model || !now) return {};
  const int step = model->level().data.enemyMoveStep;
  const auto key = std::make_pair(step, PositionKey(*now));
  if (auto it = advice_.find(key); it != advice_.end()) return it->second;
  Advice a;
  const SearchResult r = HintSearch(*model, *now);
  if (r.won && !r.solution.empty()) {
    a.verdict = Verdict::win;
    a.swipe = r.solution.front();
    a.swipesToWin = static_cast<int>(r.solution.size());
    line_ = Line{step, key.second, r.solution};
  } else {
    // Undo gives no move back: a win from the start must fit in the moves now left.
    PlayState start = base_->model->Start();
    start.movesLeft = now->movesLeft;
    a.verdict = now->movesLeft > 0 && HintSearch(*model, start).won ? Verdict::undoHelps : Verdict::restartOnly;
  }
  advice_[key] = a;
  return a;
}

bool PlayAdvisor::WinRemains() {
  const LevelModel* model = ModelNow();
  std::optional<PlayState> now = Now();
  if (!model || !now) return true;
  const int step = model->level().data.enemyMoveStep;
  if (line_ && line_->step == step && line_->from == PositionKey(*now) && !line_->swipes.empty()) return true;
  return Hint().verdict == Verdict::win;
}

void PlayAdvisor::Observe() {
  const LevelModel* model = ModelNow();
  std::optional<PlayState> now = Now();
  if (!model || !now) return;
  const auto here = std::make_pair(model->level().data.enemyMoveStep, PositionKey(*now));
  if (lastRest_ == here) return;
  if (seedSolution_) {
    seedSolution_ = false;
    if (!lastRest_) line_ = Line{base_->level.data.enemyMoveStep, here.second, base_->level.solution};
  }
  // The swipe just made, if it was the remembered line's first: the rest of the line starts here.
  const auto* hero = engine::FindObjectOfType<PlayerController>();
  const std::optional<SwipeDirection> made = hero ? ParseSwipeDirection(hero->currentDirection) : std::nullopt;
  const bool onLine = lastRest_ && line_ && line_->step == lastRest_->first && line_->from == lastRest_->second &&
                      line_->step == here.first;
  if (onLine && lastMoves_ == now->movesLeft && lastCells_ == std::make_pair(now->hero, now->chaser)) {
    // No swipe since: the same turn still settling (a path answer, the last fraction of a step).
    line_->from = here.second;
  } else if (onLine && lastMoves_ == now->movesLeft + 1 && !line_->swipes.empty() && made == line_->swipes.front()) {
    line_->swipes.erase(line_->swipes.begin());
    line_->from = here.second;
  }
  lastRest_ = here;
  lastMoves_ = now->movesLeft;
  lastCells_ = std::make_pair(now->hero, now->chaser);
}

std::optional<TurnResult> PlayAdvisor::Preview(SwipeDirection direction) {
  const LevelModel* model = ModelNow();
  std::optional<PlayState> now = Now();
  if (!model || !now || now->movesLeft <= 0 || now->lastStop == static_cast<int>(direction)) return std::nullopt;
  return model->Swipe(*now, direction);
}

}  // namespace game
