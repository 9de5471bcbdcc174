// The level generator: the level set's targets, the distance between winning lines, the plan format,
// a climb that comes back the same from its seed and writes a file the checker agrees with, and the
// search and pick end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "support/TestScale.h"
#include "tools/levelcheck/Generate.h"

namespace game::levelcheck {
namespace {

using D = SwipeDirection;

// The figure is the fewest insertions, deletions and replacements left once one line has been
// turned or mirrored to fit the other best. In the last four-swipe pair, half a turn makes right
// forward left forward into left backward right backward: both backward swipes then match forward
// backward forward backward, and two replacements remain.
TEST(GenerateDistance, EditsAreCountedAfterTheBestRotationOrReflection) {
  struct Case {
    std::vector<D> a, b;
    int distance;
  };
  // Where the lengths differ, their difference is the least the answer can be: four swipes against
  // two need two deletions, and an empty line against three swipes needs three insertions.
  const Case cases[] = {
      {{D::forward, D::right, D::backward}, {D::forward, D::right, D::backward}, 0},
      // The same line a quarter turn round, and mirrored.
      {{D::forward, D::right, D::backward}, {D::right, D::backward, D::left}, 0},
      {{D::forward, D::right, D::backward}, {D::forward, D::left, D::backward}, 0},
      {{D::forward, D::right, D::forward}, {D::forward, D::right, D::forward, D::left}, 1},
      {{D::forward, D::right, D::forward, D::right}, {D::forward, D::right}, 2},
      {{D::forward, D::right, D::forward, D::right}, {D::forward, D::forward, D::forward, D::forward}, 2},
      {{D::forward, D::backward, D::forward, D::backward}, {D::right, D::forward, D::left, D::forward}, 2},
      {{}, {D::left, D::left, D::left}, 3},
  };
  for (const Case& c : cases) {
    // Both argument orders are checked, since the result must not depend on which of the two lines
    // is turned.
    EXPECT_EQ(SymmetricEditDistance(c.a, c.b), c.distance) << SwipesText(c.a) << " / " << SwipesText(c.b);
    EXPECT_EQ(SymmetricEditDistance(c.b, c.a), c.distance) << SwipesText(c.b) << " / " << SwipesText(c.a);
  }
}

// A board's figures as the targets read them: a won level with `par`, its budget par + `slack`, lines that
// meet every target, and players of the rank given (the players' shares are set below by each case).
BoardFigures Figures(int par, int freePar, int walk, double deadShare, bool walled = false, int waitPar = 0, int slack = 2) {
  BoardFigures f;
  f.states.won = true;
  f.states.par = par;
  f.states.budget = par + slack;
  f.states.solution.assign(static_cast<size_t>(par), D::forward);
  f.states.wonWithWaits = true;
  f.states.parWithWaits = waitPar ? waitPar : par;
  f.states.restingStates = 100;
  f.states.deadEnds = static_cast<long>(deadShare * 100);
  f.states.chaserWalk = walk;
  f.freePar = freePar;
  f.walledIn = walled;
  f.lines.count = 1;
  f.lines.lines.resize(1);
  f.lines.mostForcedShare = 0.5;
  f.lines.fewestDeviations = 1;
  f.lines.mostStops = 2;
  f.lines.farthestNearest = 2;
  f.playerGames = 200;
  return f;
}

// The shares of the six players, in rank order.
PlayerShares Shares(double random, double look1, double look2, double look3, double aided, double look4) {
  PlayerShares p;
  p.share = {random, look1, look2, look3, aided, look4};
  return p;
}

TEST(GenerateTargets, EachTargetOfTheLevelSetIsCheckedWithItsKind) {
  LevelPlan plan;
  plan.parMin = 10;
  plan.parMax = 12;
  using K = TargetKind;
  struct Case {
    int level;
    std::function<void(BoardFigures&)> change;
    const char* miss;  // empty: the targets are met
    TargetKind kind;
  };
  const PlayerShares lookaheadWins = Shares(0, 0, 0.6, 0.7, 0.2, 0.9), deep = Shares(0, 0, 0.02, 0.05, 0.04, 0.4);
  auto players = [](PlayerShares p) { return [p](BoardFigures& f) { f.players = p; }; };
  const Case cases[] = {
      {12, players(lookaheadWins), "", K::rules},
      {27, players(deep), "", K::rules},
      {16, [](BoardFigures& f) { f.states.par = 9; }, "par 9 outside 10-12", K::length},
      {16, [](BoardFigures& f) { f.states.parWithWaits = 10; }, "a wait wins in 10", K::rules},
      {16, [](BoardFigures& f) { f.walledIn = true; }, "the chaser is walled in", K::rules},
      {16, [](BoardFigures& f) { f.states.chaserWalk = 5; }, "the chaser walks 5 cells in 11 swipes", K::rules},
      {16, [](BoardFigures& f) { f.states.deadEnds = 40; }, "dead ends 40% under half", K::rules},
      // Before level 15 the dead ends are not asked for.
      {14,
       [](BoardFigures& f) {
         f.states.deadEnds = 40;
         f.players = Shares(0, 0, 0, 0.5, 0, 0);
       },
       "", K::rules},
      // The ramp: lookahead players win levels 6-15, lose from 16 on; the aided player loses from 26 on.
      {15, players(Shares(0, 0.3, 0.45, 0.49, 1, 1)), "no 1-3 look player wins half its games (best 49%)", K::ramp},
      {16, players(Shares(0, 0, 0.06, 0, 1, 1)), "a 1-3 look player wins 6%", K::ramp},
      {25, players(Shares(0, 0, 0, 0.05, 0.9, 1)), "", K::rules},
      {26, players(Shares(0, 0, 0, 0, 0.06, 1)), "the aided player wins 6%", K::ramp},
      // No learning by heart.
      {8, [](BoardFigures& f) { f.lines.longestHeroLoop = 2; }, "a line walks a loop of 2 rests twice", K::heart},
      {8, [](BoardFigures& f) { f.lines.mostStops = 3; }, "a line stops 3 times on one cell", K::heart},
      {8, [](BoardFigures& f) { f.lines.count = 65; }, "65 shortest lines, more than the 1 measured", K::heart},
      {19,
       [](BoardFigures& f) {
         f.lines.mostForcedShare = 0.9;
         f.lines.fewestDeviations = 0;
       },
       "", K::rules},
      {20, [](BoardFigures& f) { f.lines.mostForcedShare = 0.61; }, "a line is 61% forced", K::heart},
      {20, [](BoardFigures& f) { f.lines.mostForcedShare = 0.6; }, "", K::rules},
      {20, [](BoardFigures& f) { f.lines.fewestDeviations = 0; }, "a line has no swipe the 3-look player would not make",
       K::heart},
      // Room to recover.
      {19, [](BoardFigures& f) { f.states.budget = f.states.par; }, "", K::rules},
      {20, [](BoardFigures& f) { f.states.budget = f.states.par; }, "slack 0 outside 1-3", K::recover},
      {12, [](BoardFigures& f) { f.states.budget = f.states.par + 4; }, "slack 4 outside 0-3", K::recover},
      // Length, and Morvath near the hero.
      {35, [](BoardFigures& f) { f.states.par = 19; }, "the last level's par 19 outside 14-18", K::length},
      {8, [](BoardFigures& f) { f.lines.farthestNearest = 3; }, "on a line the chaser comes no nearer than 3 cells at rest",
       K::chaser},
  };
  for (const Case& c : cases) {
    plan.number = c.level;
    BoardFigures f = Figures(11, 4, 6, 0.6);
    f.players = c.level <= 15 ? lookaheadWins : deep;
    c.change(f);
    if (c.level == 35) plan.parMax = 20;
    TargetCheck t = LevelTargets(plan, f);
    plan.parMax = 12;
    SCOPED_TRACE("level " + std::to_string(c.level) + ": " + t.Text());
    if (std::string(c.miss).empty()) {
      EXPECT_TRUE(t.met);
      continue;
    }
    EXPECT_FALSE(t.met);
    bool found = false;
    for (const TargetMiss& m : t.misses) {
      if (m.why.find(c.miss) == std::string::npos) continue;
      found = true;
      EXPECT_EQ(TargetKindName(m.kind), TargetKindName(c.kind));
    }
    EXPECT_TRUE(found) << "expected: " << c.miss;
  }
}

TEST(GenerateTargets, NeighboursRiseByTwoRanksAndFallByOneAndParRisesByZeroToTwo) {
  struct Case {
    int rankBefore, rank, parBefore, par;
    bool rampMet, lengthMet;
  };
  const Case cases[] = {
      {1, 3, 8, 8, true, true},    {1, 4, 8, 9, false, true},   {3, 2, 8, 10, true, true},
      {3, 1, 8, 11, false, false}, {5, 6, 12, 11, true, false}, {6, 5, 12, 14, true, true},
  };
  for (const Case& c : cases) {
    TargetCheck t;
    TransitionTargets({20, c.parBefore, c.rankBefore}, {21, c.par, c.rank}, t);
    bool ramp = true, length = true;
    for (const TargetMiss& m : t.misses) {
      if (m.kind == TargetKind::ramp) ramp = false;
      if (m.kind == TargetKind::length) length = false;
    }
    EXPECT_EQ(ramp, c.rampMet) << c.rankBefore << " -> " << c.rank << ": " << t.Text();
    EXPECT_EQ(length, c.lengthMet) << c.parBefore << " -> " << c.par << ": " << t.Text();
  }
}

TEST(GenerateTargets, AMissWeighsMoreThanAnyNumberOfMissesOfLaterKinds) {
  const TargetKind order[] = {TargetKind::rules,   TargetKind::ramp,   TargetKind::heart,
                              TargetKind::recover, TargetKind::length, TargetKind::chaser};
  for (size_t k = 0; k + 1 < std::size(order); ++k) {
    TargetCheck one, many;
    one.Miss(order[k], "one");
    for (size_t later = k + 1; later < std::size(order); ++later)
      for (int i = 0; i < 9; ++i) many.Miss(order[later], "many");
    EXPECT_GT(one.Weight(), many.Weight()) << TargetKindName(order[k]);
  }
}

// The pick's walk keeps the ramp over the whole run of levels where taking each level's best board alone
// would break it, and counts the final levels no player wins.
TEST(GeneratePick, TheWalkOverTheLevelsKeepsTheRampWhereTheBestBoardsAloneWouldBreakIt) {
  std::vector<LevelPlan> plans(3);
  for (int i = 0; i < 3; ++i) plans[static_cast<size_t>(i)].number = 14 + i;
  auto option = [](int par, int rank, double score) {
    PickOption o;
    o.par = par;
    o.rank = rank;
    o.score = score;
    return o;
  };
  // Level 14's best board has rank random (0); level 15's only board ranks 3-look (3); level 16: none (6)
  // or aided (4). Rising from 0 to 3 breaks the ramp, so level 14 takes its second board (2-look); from
  // 3-look to none is a rise of three, so level 16 takes its second board too.
  const std::vector<std::vector<PickOption>> options{
      {option(9, 0, 100), option(9, 2, 50)},
      {option(10, 3, 80)},
      {option(12, kRankNone, 90), option(11, 4, 10)},
  };
  EXPECT_EQ(LayOutLevels(plans, options, {LevelStanding{13, 9, 1}}), (std::vector<int>{1, 0, 1}));
  // Alone, with nothing after it, level 14 takes its best board; the level before it counts: after a par of
  // 10 a par of 9 is a miss of the length, so that a board of par 10 is taken instead.
  const std::vector<LevelPlan> first{plans[0]};
  EXPECT_EQ(LayOutLevels(first, {options[0]}, {LevelStanding{13, 9, 1}}), (std::vector<int>{0}));
  EXPECT_EQ(LayOutLevels(first, {{option(9, 0, 100), option(10, 0, 50)}}, {LevelStanding{13, 10, 1}}),
            (std::vector<int>{1}));
  // So does a level not searched after it: a rise from random to 3-look breaks the ramp.
  EXPECT_EQ(LayOutLevels(first, {options[0]}, {LevelStanding{13, 9, 1}, LevelStanding{15, 10, 3}}), (std::vector<int>{1}));

  // The final levels: at least five of levels 26-35 won by no player.
  std::vector<LevelPlan> finals(10);
  std::vector<std::vector<PickOption>> finalOptions;
  for (int i = 0; i < 10; ++i) {
    finals[static_cast<size_t>(i)].number = 26 + i;
    finalOptions.push_back({option(15, 5, 100), option(15, kRankNone, 0)});
  }
  const std::vector<int> finalChosen = LayOutLevels(finals, finalOptions, {});
  EXPECT_EQ(std::count(finalChosen.begin(), finalChosen.end(), 1), kUnwonFinalLevels);
}

TEST(GeneratePlan, LinesAreReadAndFaultsNamed) {
  std::vector<LevelPlan> plans = ParsePlans("# n grid floor wall exit step par slack rank traps pups light title\n"
                                            "17 grid8_7 chess yellow stairs 3 10-12 2 aided 3 2 0.8,1,0.9 Crossroads\n"
                                            "\n"
                                            "35 grid9_9 chess yellow door 3 19 0 - 7 3 1,0.7,0.7 Morvath's lair.\n");
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].number, 17);
  EXPECT_EQ(plans[0].grid, GridType::grid8_7);
  EXPECT_EQ(plans[0].step, 3);
  EXPECT_EQ(plans[0].parMin, 10);
  EXPECT_EQ(plans[0].parMax, 12);
  EXPECT_EQ(plans[0].powerUps, 2);
  EXPECT_EQ(plans[0].rank, static_cast<int>(PlayerKind::aided));
  EXPECT_EQ(plans[1].rank, -1);
  EXPECT_EQ(plans[0].title, "Level 17 - Crossroads.");
  EXPECT_EQ(plans[1].exitKind, EscapeKind::door);
  EXPECT_EQ(plans[1].parMin, 19);
  EXPECT_EQ(plans[1].parMax, 19);
  EXPECT_EQ(plans[1].title, "Level 35 - Morvath's lair.");
  for (const char* bad :
       {"6 grid5_5 chess yellow door 1 5-6 3 - 1 0 1,1,1 Title\n", "6 grid6_6 chess yellow door 1 6-5 3 - 1 0 1,1,1 Title\n",
        "6 grid6_6 chess yellow door 1 5-6 3 5-look 1 0 1,1,1 Title\n", "6 grid6_6 chess yellow door 1 5-6 3 - 1\n"}) {
    try {
      ParsePlans(std::string("# comment\n") + bad);
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("plan line 2"), std::string::npos) << e.what();
    }
  }
}

LevelPlan SmallPlan(int number) {
  return ParsePlans(std::to_string(number) + " grid6_6 wooden yellow door 1 4-6 2 - 1 1 0.9,0.95,1 Cornered\n").front();
}

// The seed gives the board back, and the file it writes says what the climb measured.
TEST(GenerateClimb, ASeedGivesTheSameBoardAndItsFileAgreesWithTheChecker) {
  const LevelPlan plan = SmallPlan(6);
  // Worked out once, because the climbs compared below must all have the same number of steps.
  const int steps = testing_support::Scaled(300);  // fewer under the sanitizers (support/TestScale.h)
  Candidate a = Climb(plan, 1234, steps);
  Candidate b = Climb(plan, 1234, steps);
  const std::string text = CandidateText(plan, a);
  EXPECT_EQ(text, CandidateText(plan, b));
  EXPECT_NE(text, CandidateText(plan, Climb(plan, 4321, steps)));
  ASSERT_TRUE(a.figures.states.won);
  LevelLoadResult r = LevelAsset::Parse(text, "6.txt");
  ASSERT_TRUE(r) << r.error.Message() << "\n" << text;
  const ParsedLevel& level = *r.level;
  EXPECT_EQ(level.data.par, a.figures.states.par);
  EXPECT_EQ(level.data.levelMoves, a.figures.states.par + plan.slack);
  // At least 12 units of time for each swipe of par: a par of 5 needs 60 or more.
  EXPECT_GE(level.data.timeToComplete, 12 * *level.data.par);
  EXPECT_EQ(level.ElementsOf(CellKind::powerUpPoint).size(), 1u);
  EXPECT_EQ(level.ElementsOf(CellKind::trap).size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks that the file
  // begins with the title line.
  EXPECT_EQ(text.rfind("# Level 6 - Cornered.\n", 0), 0u) << text;
  LevelFigures f = Analyse(level);
  EXPECT_TRUE(f.authoredWins) << f.authoredFault;
  EXPECT_EQ(f.par, a.figures.states.par);
  EXPECT_EQ(f.freePar, a.figures.freePar);
  // The parsed board is measured afresh with the plan's slack, so the state counts must survive
  // the trip through the text.
  const BoardFigures again = MeasureBoard(level, plan.slack, plan.parMax + 1);
  EXPECT_EQ(again.states.restingStates, a.figures.states.restingStates);
  EXPECT_EQ(again.states.deadEnds, a.figures.states.deadEnds);
}

// Two levels on a small board, three climbs each on two threads: what is picked keeps the game's rules,
// carries its misses as the targets find them, keeps the lines apart; a board the replay refuses is never
// written.
TEST(GenerateSearch, PicksKeepTheRulesAndTheirLinesApartAndARefusedReplayIsNeverWritten) {
  std::vector<LevelPlan> plans = ParsePlans("6 grid6_6 wooden yellow door 1 4-6 3 1-look 1 0 0.9,0.95,1 Cornered\n"
                                            "7 grid6_6 blue orange stairs 2 5-7 3 2-look 1 0 1,0.9,0.8 Two steps\n");
  SearchOptions options;
  options.seconds = 600;
  options.rounds = 3;  // a fixed amount of work, however busy the machine (and quick under the sanitizers)
  options.iterations = 150;
  options.threads = 2;
  options.progress = false;
  options.playerGames = 40;
  const std::vector<FixedLevel> fixed{{1, {D::forward, D::right}, 2, 1}};
  int asked = 0;
  std::vector<LevelPick> picks =
      SearchLevels(plans, fixed, options, {}, [&](const LevelPlan&, const std::string&) { return ++asked > 0; });
  ASSERT_EQ(picks.size(), 2u);
  for (const LevelPick& p : picks) {
    ASSERT_TRUE(p.chosen) << "level " << p.plan.number << ": " << p.check.Text();
    EXPECT_EQ(p.chosen->figures.playerGames, 40);
    // The pick's misses are the targets' own and those of the level before.
    TargetCheck expected = LevelTargets(p.plan, p.chosen->figures);
    for (const TargetMiss& m : expected.misses) EXPECT_NE(m.kind, TargetKind::rules) << m.why;
    EXPECT_NE(p.check.Text().find(expected.Text()), std::string::npos) << p.check.Text() << " / " << expected.Text();
    EXPECT_GE(SymmetricEditDistance(p.chosen->figures.states.solution, fixed[0].solution), 3);
    EXPECT_TRUE(LevelAsset::Parse(p.text, "picked"));
  }
  EXPECT_GE(SymmetricEditDistance(picks[0].chosen->figures.states.solution, picks[1].chosen->figures.states.solution), 3);
  EXPECT_EQ(asked, 2);

  std::vector<LevelPick> refused =
      SearchLevels({plans[0]}, {}, options, {}, [](const LevelPlan&, const std::string&) { return false; });
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_FALSE(refused[0].chosen);
  EXPECT_TRUE(refused[0].text.empty());
  EXPECT_NE(refused[0].check.Text().find("the replay in the game failed"), std::string::npos) << refused[0].check.Text();
}

}  // namespace
}  // namespace game::levelcheck
