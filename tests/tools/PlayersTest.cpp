// The simulated players and the shortest lines (Players.h, Lines.h) against plain re-computations of
// their definitions on the model itself, without the graph of resting states: the lookahead's choices,
// every game replayed to its recorded end, the random player's draw, the count of shortest lines and
// their forced swipes, runs of rests met again, and the rank.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <set>
#include <string>
#include <tuple>

#include "tools/levelcheck/Lines.h"
#include "tools/levelcheck/MoveHistory.h"
#include "tools/levelcheck/Players.h"
#include "tools/levelcheck/Proof.h"
#include "ui/PlayAdvisor.h"

namespace game::levelcheck {
namespace {

using D = SwipeDirection;

// Levels 1-5 (drawn by hand, never searched again), or 0: the fixture with two shortest lines.
ParsedLevel LoadShipped(int n) {
  LevelLoadResult r = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", n);
  if (n == 0) {
    std::ifstream in(std::string(MORVATH_TEST_DATA_DIR) + "/levelcheck/two-ways.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    r = LevelAsset::Parse(text.str(), "two-ways.txt");
  }
  EXPECT_TRUE(r) << r.error.Message();
  return r ? *r.level : ParsedLevel{};
}

// The lookahead's definition played on the model directly: the nearest to the exit a line of `depth` more
// swipes from `s` can end (0 for a win), or kLoses when every one loses.
constexpr int kLoses = 1 << 28;
int BruteBest(const LevelModel& model, const PlayState& s, int depth) {
  if (depth == 0) return model.SlidesToExit(s.hero);
  int best = kLoses;
  for (int d = 0; d < 4; ++d) {
    const TurnResult t = model.Swipe(s, static_cast<D>(d));
    if (t.end == TurnEnd::won) return 0;
    if (t.end != TurnEnd::rest) continue;  // free, lost, or out of moves
    best = std::min(best, BruteBest(model, t.after, depth - 1));
  }
  return best;
}

uint8_t BruteChoices(const LevelModel& model, const PlayState& s, int horizon) {
  for (int h = horizon; h >= 1; --h) {
    int best = kLoses;
    uint8_t mask = 0;
    for (int d = 0; d < 4; ++d) {
      const TurnResult t = model.Swipe(s, static_cast<D>(d));
      int value = kLoses;
      if (t.end == TurnEnd::won) value = 0;
      else if (t.end == TurnEnd::rest) value = BruteBest(model, t.after, h - 1);
      if (value >= kLoses) continue;
      if (value < best) best = value, mask = 0;
      if (value == best) mask |= static_cast<uint8_t>(1u << d);
    }
    if (mask) return mask;
  }
  uint8_t counted = 0;
  for (int d = 0; d < 4; ++d)
    if (model.Swipe(s, static_cast<D>(d)).end != TurnEnd::free) counted |= static_cast<uint8_t>(1u << d);
  return counted;
}

// The resting states within `depth` swipes of the start, with their moves left.
std::vector<PlayState> StatesNear(const LevelModel& model, int depth) {
  std::vector<PlayState> out{model.Start()};
  std::set<std::pair<uint64_t, int>> seen{{model.Start().Key(), model.Start().movesLeft}};
  for (size_t i = 0; i < out.size(); ++i) {
    if (model.level().data.levelMoves - out[i].movesLeft >= depth) continue;
    for (int d = 0; d < 4; ++d) {
      const TurnResult t = model.Swipe(out[i], static_cast<D>(d));
      if (t.end != TurnEnd::rest) continue;
      if (seen.insert({t.after.Key(), t.after.movesLeft}).second) out.push_back(t.after);
    }
  }
  return out;
}

TEST(PlayersLookahead, ChoicesAreTheBestLinesOfTheHorizonFoundOnTheModelItself) {
  for (int n : {2, 3, 4, 5}) {
    SCOPED_TRACE("level " + std::to_string(n));
    const ParsedLevel level = LoadShipped(n);
    const LevelModel model(level);
    std::unique_ptr<Exploration> e = Explore(model, level.data.levelMoves);
    Lookahead look(e->graph);
    int compared = 0;
    for (const PlayState& s : StatesNear(model, 3)) {
      const int32_t node = e->graph.Add(s);
      for (int h = 1; h <= 4; ++h) {
        EXPECT_EQ(look.Choices(node, s.movesLeft, h), BruteChoices(model, s, h))
            << "horizon " << h << ", hero " << s.hero.x << "," << s.hero.y << ", " << s.movesLeft << " moves left";
        ++compared;
      }
    }
    EXPECT_GT(compared, 12);
  }
}

TEST(PlayersGames, EveryGamePlaysInTheModelToItsRecordedEndAndASeedGivesTheSameGames) {
  for (int n : {2, 4, 5}) {
    SCOPED_TRACE("level " + std::to_string(n));
    const ParsedLevel level = LoadShipped(n);
    const LevelModel model(level);
    std::unique_ptr<Exploration> e = Explore(model, level.data.levelMoves);
    Lookahead look(e->graph);
    PlayersOptions options;
    options.games = 60;
    options.keepGames = true;
    for (PlayerKind kind : kPlayerKinds) {
      if (kind == PlayerKind::aided) continue;  // its games have undos (PlayersAided)
      SCOPED_TRACE(std::string(PlayerName(kind)));
      const PlayerResult r = PlayGames(*e, look, kind, level.data.levelMoves, options);
      ASSERT_EQ(r.games, 60);
      ASSERT_EQ(r.played.size(), 60u);
      int wins = 0;
      for (const PlayedGame& g : r.played) {
        PlayState s = model.Start();
        TurnEnd end = TurnEnd::rest;
        for (size_t i = 0; i < g.actions.size(); ++i) {
          ASSERT_NE(g.actions[i], PlayerAction::undo);
          const TurnResult t = model.Swipe(s, static_cast<D>(g.actions[i]));
          ASSERT_NE(t.end, TurnEnd::free) << "a free swipe is never recorded";
          end = t.end;
          if (t.end != TurnEnd::rest) {
            EXPECT_EQ(i + 1, g.actions.size()) << "the game goes on after its end";
            break;
          }
          s = t.after;
        }
        EXPECT_EQ(TurnEndName(end), TurnEndName(g.end)) << PlayerActionsText(g.actions);
        wins += g.end == TurnEnd::won ? 1 : 0;
      }
      EXPECT_EQ(wins, r.wins);
      const PlayerResult again = PlayGames(*e, look, kind, level.data.levelMoves, options);
      PlayersOptions other = options;
      other.seed = 2;
      const PlayerResult otherSeed = PlayGames(*e, look, kind, level.data.levelMoves, other);
      bool same = true, differs = false;
      for (size_t g = 0; g < r.played.size(); ++g) {
        same = same && again.played[g].actions == r.played[g].actions;
        differs = differs || otherSeed.played[g].actions != r.played[g].actions;
      }
      EXPECT_TRUE(same);
      // Lookahead players without ties play one game only; the random player never does.
      if (kind == PlayerKind::random) {
        EXPECT_TRUE(differs);
      }
    }
  }
}

TEST(PlayersGames, TheRandomPlayerDrawsEveryCountedSwipeAlike) {
  // Level 2's start: the hero stands in the open, so every direction counts.
  const ParsedLevel level = LoadShipped(2);
  const LevelModel model(level);
  std::unique_ptr<Exploration> e = Explore(model, level.data.levelMoves);
  Lookahead look(e->graph);
  PlayersOptions options;
  options.games = 400;
  options.keepGames = true;
  const PlayerResult r = PlayGames(*e, look, PlayerKind::random, level.data.levelMoves, options);
  std::array<int, 4> first{};
  for (const PlayedGame& g : r.played) ++first[static_cast<size_t>(g.actions.front())];
  for (int d = 0; d < 4; ++d) {
    const bool counted = model.Swipe(model.Start(), static_cast<D>(d)).end != TurnEnd::free;
    if (counted) {
      EXPECT_GT(first[static_cast<size_t>(d)], 60) << SwipeDirectionName(static_cast<D>(d));
    } else {
      EXPECT_EQ(first[static_cast<size_t>(d)], 0) << SwipeDirectionName(static_cast<D>(d));
    }
  }
}

// The players' pick is the same on every standard library: every pick in range, the first picks of one
// seed pinned, and, where the standard library is libstdc++ (the native builds), the very numbers its
// uniform_int_distribution gives, which the documented figures were first measured with.
TEST(PlayersGames, ThePickIsTheSameOnEveryStandardLibrary) {
  std::mt19937 pinned(7);
  std::array<int, 12> first{};
  for (int& p : first) p = UniformPick(pinned, 3);
  EXPECT_EQ(first, (std::array<int, 12>{0, 0, 2, 0, 1, 2, 2, 1, 2, 0, 1, 0}));
  for (const int count : {1, 2, 3, 4, 5, 7, 1000, 1 << 30}) {
    std::mt19937 ours(static_cast<uint32_t>(count)), theirs(static_cast<uint32_t>(count));
    for (int i = 0; i < 2000; ++i) {
      const int pick = UniformPick(ours, count);
      ASSERT_GE(pick, 0);
      ASSERT_LT(pick, count);
#ifdef __GLIBCXX__
      ASSERT_EQ(pick, std::uniform_int_distribution<int>(0, count - 1)(theirs)) << count << " draw " << i;
#endif
    }
  }
}

TEST(PlayersRank, TheWeakestPlayerWinningHalfItsGames) {
  struct Case {
    std::array<double, 6> shares;
    int rank;
  };
  const Case cases[] = {
      {{0.5, 0, 0, 0, 0, 0}, 0},   {{0.495, 0.5, 1, 1, 1, 1}, 1}, {{0, 0, 0, 0.7, 0, 0}, 3},
      {{0, 0, 0, 0, 0.5, 0.2}, 4}, {{0, 0, 0, 0.2, 0.3, 0.9}, 5}, {{0, 0, 0, 0, 0, 0.495}, kRankNone},
  };
  for (const Case& c : cases) {
    PlayerShares p;
    p.share = c.shares;
    EXPECT_EQ(p.Rank(), c.rank);
  }
  EXPECT_EQ(RankName(kRankNone), "none");
  EXPECT_EQ(RankName(4), "aided");
  EXPECT_EQ(ShareText(0.495), "49.5%");
  EXPECT_EQ(ShareText(1), "100%");
}

// The aided player's games played again action by action with the game's move history and undo: every
// swipe is one the preview shows as safe and not undone there before, every undo comes when the dead-end
// notice shows — as the game's own advisor finds it — or when every safe swipe has been undone there, and
// each game ends as recorded.
TEST(PlayersAided, EveryGameFollowsThePreviewAndTheDeadEndNoticeAndNeverRepeatsAnUndoneSwipe) {
  for (int n : {0, 2, 3, 4, 5}) {
    SCOPED_TRACE("level " + std::to_string(n));
    const ParsedLevel level = LoadShipped(n);
    const LevelModel model(level);
    ModelSettings waits;
    waits.allowWaits = true;
    const LevelModel advisorModel(level, waits);  // as the game's advisor builds it
    const MoveHistoryModel history(model);
    const int budget = level.data.levelMoves;
    std::unique_ptr<Exploration> e = Explore(model, budget);
    Lookahead look(e->graph);
    PlayersOptions options;
    options.games = 60;
    options.keepGames = true;
    const PlayerResult r = PlayGames(*e, look, PlayerKind::aided, budget, options);
    ASSERT_EQ(r.played.size(), 60u);
    int wins = 0, undos = 0, notices = 0;
    for (const PlayedGame& g : r.played) {
      SCOPED_TRACE(PlayerActionsText(g.actions));
      ProofPosition at{model.Start(), history.Start()};
      at.state.movesLeft = budget;
      std::set<std::tuple<int, int, int, int, int>> undone;
      std::vector<std::tuple<int, int, int, int, int>> made;  // per history entry after the start
      TurnEnd end = TurnEnd::rest;
      for (size_t i = 0; i < g.actions.size(); ++i) {
        const bool notice = !HintSearch(advisorModel, at.state).won;
        notices += notice ? 1 : 0;
        uint8_t safe = 0, allowed = 0;
        for (int d = 0; d < 4; ++d) {
          if (at.state.lastStop == d) continue;
          const TurnEnd preview = model.Swipe(at.state, static_cast<D>(d)).end;
          if (preview != TurnEnd::rest && preview != TurnEnd::won) continue;
          safe |= static_cast<uint8_t>(1u << d);
          if (!undone.count({at.state.hero.x, at.state.hero.y, at.state.chaser.x, at.state.chaser.y, d}))
            allowed |= static_cast<uint8_t>(1u << d);
        }
        const bool canUndo = at.history.hero.size() >= 2;
        const PlayerAction a = g.actions[i];
        if (a == PlayerAction::undo) {
          ++undos;
          EXPECT_TRUE(canUndo);
          EXPECT_TRUE(notice || !allowed) << "an undo with a win left and a safe swipe not undone yet, action " << i + 1;
          ASSERT_FALSE(made.empty());
          undone.insert(made.back());
          made.pop_back();
        } else {
          EXPECT_FALSE(canUndo && (notice || !allowed)) << "a swipe where the notice asks for an undo, action " << i + 1;
          const uint8_t bit = static_cast<uint8_t>(1u << static_cast<int>(a));
          if (allowed) {
            EXPECT_TRUE(allowed & bit) << "a swipe the preview shows losing, or one undone here before, action " << i + 1;
          } else if (safe) {
            EXPECT_TRUE(safe & bit) << "a swipe the preview shows losing, action " << i + 1;
          }
        }
        const size_t entries = at.history.hero.size();
        const ProofOutcome o = PlayAction(model, history, at, static_cast<ProofAction>(a));
        ASSERT_TRUE(o.predicted);
        if (a != PlayerAction::undo && o.next.history.hero.size() > entries)
          made.emplace_back(at.state.hero.x, at.state.hero.y, at.state.chaser.x, at.state.chaser.y, static_cast<int>(a));
        end = o.end;
        if (o.end != TurnEnd::rest && o.end != TurnEnd::free) {
          EXPECT_EQ(i + 1, g.actions.size()) << "the game goes on after its end";
          break;
        }
        at = o.next;
      }
      EXPECT_EQ(TurnEndName(end), TurnEndName(g.end));
      wins += g.end == TurnEnd::won ? 1 : 0;
    }
    EXPECT_EQ(wins, r.wins);
    EXPECT_EQ(r.unplayed, 0);
    EXPECT_GT(undos, 0);
    EXPECT_GT(notices, 0);
  }
}

// Whether a win remains from `s` within its moves left (waits included), on the model itself.
bool BruteWinRemains(const LevelModel& model, const PlayState& s) {
  if (s.movesLeft <= 0) return false;
  for (int d = 0; d < 4; ++d) {
    const TurnResult t = model.Swipe(s, static_cast<D>(d));
    if (t.end == TurnEnd::won) return true;
    if (t.end == TurnEnd::rest && BruteWinRemains(model, t.after)) return true;
  }
  return false;
}

// Every winning sequence of `par` slides (no waits) from `s`.
void BruteLines(const LevelModel& model, const PlayState& s, int left, std::vector<D>& line,
                std::vector<std::vector<D>>& out) {
  if (left == 0) return;
  for (int d = 0; d < 4; ++d) {
    const D dir = static_cast<D>(d);
    if (!model.SlideOf(s.hero, dir).moves) continue;
    const TurnResult t = model.Swipe(s, dir);
    line.push_back(dir);
    if (t.end == TurnEnd::won && left == 1) out.push_back(line);
    if (t.end == TurnEnd::rest) BruteLines(model, t.after, left - 1, line, out);
    line.pop_back();
  }
}

TEST(LinesFigures, EveryShortestLineAndItsForcedSwipesAsAnEnumerationFindsThem) {
  for (int n : {0, 2, 3, 4, 5}) {
    SCOPED_TRACE("level " + std::to_string(n));
    const ParsedLevel level = LoadShipped(n);
    const LevelModel model(level);
    const int budget = level.data.levelMoves;
    std::unique_ptr<Exploration> e = Explore(model, budget);
    Lookahead look(e->graph);
    const LinesFigures lines = MeasureLines(*e, look, budget);
    std::vector<std::vector<D>> brute;
    std::vector<D> line;
    BruteLines(model, model.Start(), e->figures.par, line, brute);
    ASSERT_EQ(lines.count, static_cast<int64_t>(brute.size()));
    if (n == 0) {
      EXPECT_EQ(lines.count, 2);
    }
    ASSERT_EQ(lines.lines.size(), brute.size());
    std::set<std::string> expected, found;
    for (const auto& b : brute) expected.insert(SwipesText(b));
    for (const LineFigures& l : lines.lines) found.insert(SwipesText(l.swipes));
    EXPECT_EQ(found, expected);
    for (const LineFigures& l : lines.lines) {
      PlayState s = model.Start();
      int forced = 0, deviations = 0, nearest = 1000;
      std::map<std::pair<int, int>, int> stops;
      int mostStops = 0;
      for (size_t i = 0; i < l.swipes.size(); ++i) {
        int keeping = 0;
        for (int d = 0; d < 4; ++d) {
          const TurnResult t = model.Swipe(s, static_cast<D>(d));
          if (t.end == TurnEnd::won || (t.end == TurnEnd::rest && BruteWinRemains(model, t.after))) ++keeping;
        }
        forced += keeping == 1 ? 1 : 0;
        deviations += BruteChoices(model, s, 3) >> static_cast<int>(l.swipes[i]) & 1u ? 0 : 1;
        mostStops = std::max(mostStops, ++stops[{s.hero.x, s.hero.y}]);
        if (i > 0) nearest = std::min(nearest, std::abs(s.hero.x - s.chaser.x) + std::abs(s.hero.y - s.chaser.y));
        s = model.Swipe(s, l.swipes[i]).after;
      }
      EXPECT_EQ(l.forced, forced) << SwipesText(l.swipes);
      EXPECT_EQ(l.deviations, deviations) << SwipesText(l.swipes);
      EXPECT_EQ(l.mostStops, mostStops) << SwipesText(l.swipes);
      EXPECT_EQ(l.nearest, nearest) << SwipesText(l.swipes);
    }
  }
}

TEST(LinesFigures, ARunOfRestsMetAgainIsALoop) {
  struct Case {
    std::vector<int> rests;
    int run;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, 0},          {{1, 2, 1, 3}, 0}, {{1, 2, 1, 2}, 2},    {{1, 2, 3, 1, 2, 3, 4}, 3},
      {{5, 1, 2, 6, 7, 1, 2}, 2}, {{1, 1, 1, 1}, 2}, {{1, 2, 3, 2, 3}, 2}, {{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LongestRepeatedRun(c.rests), c.run);
}

}  // namespace
}  // namespace game::levelcheck
