#include "ui/PlayAdvisor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "gameplay/LevelModelScene.h"
#include "gameplay/LevelSpawner.h"
#include "core/ReplayCode.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/PlayerController.h"
#include "powerups/FreezeEnemyPowerUp.h"

namespace game {

std::string ScreenDirectionName(SwipeDirection direction) { return std::string(ScreenWordOf(direction)); }

namespace {

// The hint's line takes each swipe at once: the first at the fixed step the hint is given for, each later
// one at the step its turn is over. (A player who pauses longer while a freeze runs down may find the
// freeze over sooner; the next hint starts from the time actually left.)
constexpr int kSwipePauseSteps = 0;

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

// Best first by f = swipes spent + the least still needed (LevelModel::SlidesToExit of the hero's cell).
// The bound is consistent (one slide changes it by at most one), so when a position is taken from the
// lowest bucket, nothing shorter is left to find.
//
// A swipe's turn is simulated only when its position is taken, not when it is put in a bucket: the
// slide on the drawn board already tells where the hero will rest (the chaser never stops him, he only
// ends the turn), hence the position's f, so a swipe whose f exceeds the moves left, or whose slide
// ends in a trap, is never simulated at all, and one left in a bucket above the win's is never
// simulated either. Should the turn end elsewhere than the slide said, the position goes into the
// bucket of where it really rests. Within a bucket the latest comes first (deeper lines).
SearchResult HintSearch(const LevelModel& model, const PlayState& start, long maxTurns) {
  SearchResult out;
  const int budget = start.movesLeft;
  if (budget <= 0 || model.SlidesToExit(start.hero) > budget) return out;
  struct Node {
    PlayState state;
    int parent;
    SwipeDirection via;
    int g;
  };
  // A bucket entry: a position already simulated (node), or a swipe from one, not simulated yet.
  struct Entry {
    int node;
    int swipe;  // −1: the node itself; else the direction to swipe from it
  };
  std::vector<Node> nodes{{start, -1, SwipeDirection::forward, 0}};
  std::vector<std::vector<Entry>> buckets(static_cast<size_t>(budget) + 1);
  buckets[static_cast<size_t>(model.SlidesToExit(start.hero))].push_back({0, -1});
  std::unordered_set<uint64_t> seen{start.Key()};
  for (size_t f = 0; f < buckets.size(); ++f) {
    while (!buckets[f].empty()) {
      const Entry e = buckets[f].back();
      buckets[f].pop_back();
      int i = e.node;
      if (e.swipe >= 0) {
        const SwipeDirection d = static_cast<SwipeDirection>(e.swipe);
        if (out.statesVisited >= maxTurns) {
          out.capped = true;
          return out;
        }
        TurnResult t = model.Swipe(nodes[static_cast<size_t>(e.node)].state, d);
        ++out.statesVisited;
        if (t.end == TurnEnd::won) {
          // Its f is its length, and no lower f is left: a shortest win.
          out.won = true;
          out.solution.push_back(d);
          for (int k = e.node; nodes[static_cast<size_t>(k)].parent >= 0; k = nodes[static_cast<size_t>(k)].parent)
            out.solution.push_back(nodes[static_cast<size_t>(k)].via);
          std::reverse(out.solution.begin(), out.solution.end());
          return out;
        }
        if (t.end != TurnEnd::rest) continue;
        if (!seen.insert(t.after.Key()).second) continue;
        const int g = nodes[static_cast<size_t>(e.node)].g + 1;
        const int fTrue = g + model.SlidesToExit(t.after.hero);
        if (fTrue > budget) continue;
        nodes.push_back({t.after, e.node, d, g});
        i = static_cast<int>(nodes.size() - 1);
        if (fTrue > static_cast<int>(f)) {
          buckets[static_cast<size_t>(fTrue)].push_back({i, -1});
          continue;
        }
      }
      const PlayState& s = nodes[static_cast<size_t>(i)].state;
      const int g = nodes[static_cast<size_t>(i)].g;
      if (s.movesLeft <= 0 || !model.level().OnBoard(s.hero)) continue;
      // Slides into the exit go in last, so that they are taken first.
      for (const bool exits : {false, true}) {
        for (int k = 0; k < 4; ++k) {
          if (s.lastStop == k) continue;
          const LevelModel::BoardSlide& slide = model.SlideOf(s.hero, static_cast<SwipeDirection>(k));
          if ((slide.end == SlideEnd::exit) != exits) continue;
          if (!model.settings().allowWaits && !slide.moves) continue;
          if (slide.end == SlideEnd::trap) continue;  // the trap, or the chaser before it: no win that way
          const int fChild = exits ? g + 1 : g + 1 + model.SlidesToExit(slide.rest);
          if (fChild > budget) continue;  // cannot reach the exit in the moves left
          buckets[static_cast<size_t>(std::max(fChild, static_cast<int>(f)))].push_back({i, k});
        }
      }
    }
  }
  return out;
}

std::string_view PlayAdvisor::VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::turnUnderWay: return "turn under way";
    case Verdict::win: return "win";
    case Verdict::undoHelps: return "undo helps";
    case Verdict::restartOnly: return "restart only";
    case Verdict::noMovesLeft: return "no moves left";
    case Verdict::notKnown: return "not known";
  }
  return "?";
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
      const SearchResult r = ShortestWin(*base_->model, base_->model->Start(), kPlayerSearchTurns);
      if (r.won) facts.par = static_cast<int>(r.solution.size());
      if (r.capped)
        engine::Log::Info("level " + std::to_string(Constants::CURRENT_LEVEL) +
                          " has no par in its file, and working it out " + "takes more than " +
                          std::to_string(kPlayerSearchTurns) + " turns: it stays unknown");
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

int PlayAdvisor::BoardNow() {
  if (!base_) return -1;
  const std::vector<PickUp> pickUps = PickUpsOnBoard();
  std::string key;
  for (const PickUp& p : pickUps) {
    char text[96];
    std::snprintf(text, sizeof text, "%d %a %a %a %a;", static_cast<int>(p.kind), static_cast<double>(p.position.x),
                  static_cast<double>(p.position.y), static_cast<double>(p.position.z), static_cast<double>(p.revertTime));
    key += text;
  }
  for (size_t i = 0; i < boards_.size(); ++i)
    if (boards_[i].first == key) return static_cast<int>(i);
  // Waits count here: the hint may say "swipe into the wall beside you".
  ModelSettings settings{false, true};
  settings.pauseSteps = kSwipePauseSteps;
  boards_.emplace_back(key, std::make_unique<LevelModel>(base_->level, settings, pickUps));
  return static_cast<int>(boards_.size() - 1);
}

const LevelModel* PlayAdvisor::ModelNow() {
  const int board = BoardNow();
  return board < 0 ? nullptr : boards_[static_cast<size_t>(board)].second.get();
}

std::optional<PlayState> PlayAdvisor::Now() const {
  if (!base_) return std::nullopt;
  return CurrentPlayState(*base_->model);
}

PlayAdvisor::Advice PlayAdvisor::Hint() {
  const int step = BoardNow();
  const LevelModel* model = ModelNow();
  std::optional<PlayState> now = Now();
  // The hero come to rest with the budget spent: no swipe is left to hint.
  if (StandingNow() == AttemptStanding::outOfMoves) return Advice{Verdict::noMovesLeft, std::nullopt, 0};
  if (!model || !now) return {};
  const auto key = std::make_pair(step, PositionKey(*now));
  if (auto it = advice_.find(key); it != advice_.end()) return it->second;
  Advice a;
  ++searches_;
  const SearchResult r = HintSearch(*model, *now);
  if (r.capped) {
    a.verdict = Verdict::notKnown;
  } else if (r.won && !r.solution.empty()) {
    a.verdict = Verdict::win;
    a.swipe = r.solution.front();
    a.swipesToWin = static_cast<int>(r.solution.size());
    line_ = Line{step, key.second, r.solution};
  } else {
    // Undo gives no move back: a win from the start must fit in the moves now left.
    PlayState start = base_->model->Start();
    start.movesLeft = now->movesLeft;
    // Undo moves the characters back, not the chaser's step nor his freeze.
    start.step = now->step;
    start.frozen = now->frozen;
    start.revertCount = now->revertCount;
    for (int i = 0; i < now->revertCount; ++i) start.reverts[i] = now->reverts[i];
    const SearchResult fromStart = now->movesLeft > 0 ? HintSearch(*model, start) : SearchResult{};
    a.verdict = fromStart.capped ? Verdict::notKnown : fromStart.won ? Verdict::undoHelps : Verdict::restartOnly;
  }
  advice_[key] = a;
  return a;
}

bool PlayAdvisor::WinRemains() {
  const int step = BoardNow();
  const LevelModel* model = ModelNow();
  std::optional<PlayState> now = Now();
  if (!model || !now) return true;
  if (line_ && line_->step == step && line_->from == PositionKey(*now) && !line_->swipes.empty()) return true;
  // Not known counts as a win remaining: the notice says only what the game knows.
  const Verdict verdict = Hint().verdict;
  return verdict == Verdict::win || verdict == Verdict::notKnown;
}

void PlayAdvisor::Observe() {
  const int board = BoardNow();
  const LevelModel* model = ModelNow();
  std::optional<PlayState> now = Now();
  if (!model || !now) return;
  const auto here = std::make_pair(board, PositionKey(*now));
  if (lastRest_ == here) return;
  if (seedSolution_) {
    seedSolution_ = false;
    if (!lastRest_) line_ = Line{board, here.second, base_->level.solution};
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

PlayState PlayAdvisor::Granted(PlayState state, Rescue rescue, float freezeSeconds) {
  if (rescue == Rescue::slow) {
    // As SlowSpeedPowerUp::PerformAction: one cell less per swipe, never below none.
    if (state.step >= 1) state.step -= 1;
    return state;
  }
  // As FreezeEnemyPowerUp::PerformAction: static at once, walking again when the freeze's time is up.
  state.frozen = true;
  const int end = static_cast<int>(std::ceil(static_cast<double>(freezeSeconds) / engine::Time::kFixedDeltaTime - 1e-6));
  int* reverts = state.reverts;
  const int count = std::min(state.revertCount, PlayState::kMaxReverts);
  if (count < PlayState::kMaxReverts) {
    reverts[count] = end;
    state.revertCount = count + 1;
    std::sort(reverts, reverts + state.revertCount);
  }
  return state;
}

PlayAdvisor::RescueCheck PlayAdvisor::CheckRescue(Rescue rescue) {
  const LevelModel* model = ModelNow();
  const std::optional<PlayState> now = Now();
  // Mid-turn (the buttons are hidden then anyway): nothing to judge.
  if (!model || !now) return RescueCheck::noWinNow;
  // Only a win there is now can be taken away.
  const Advice advice = Hint();
  if (advice.verdict == Verdict::notKnown) return RescueCheck::notKnown;
  if (advice.verdict != Verdict::win) return RescueCheck::noWinNow;
  float freezeSeconds = 30;
  if (const auto* freeze = engine::FindObjectOfType<FreezeEnemyPowerUp>(true)) freezeSeconds = freeze->revertActionTime;
  ++searches_;
  const SearchResult after = HintSearch(*model, Granted(*now, rescue, freezeSeconds));
  if (after.capped) return RescueCheck::notKnown;
  return after.won ? RescueCheck::leavesAWin : RescueCheck::takesTheWinAway;
}

}  // namespace game
