// The level generator: the level set's targets, the distance between winning lines, the plan format,
// a climb that comes back the same from its seed and writes a file the checker agrees with, and the
// search and pick end to end.
#include <gtest/gtest.h>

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

// Builds the figures of a won board by hand, so that the targets can be tested without a search.
// The solution is filler of the right length, par times forward, and a waitPar of 0 means that
// waiting gains nothing: parWithWaits then equals par.
BoardFigures Figures(int par, int freePar, int walk, double deadShare, bool walled = false, int waitPar = 0) {
  BoardFigures f;
  f.states.won = true;
  f.states.par = par;
  f.states.solution.assign(static_cast<size_t>(par), D::forward);
  f.states.wonWithWaits = true;
  f.states.parWithWaits = waitPar ? waitPar : par;
  // With 100 resting states the dead-end count reads as a percentage, 0.6 giving 60. The cast cuts
  // off fractions, so a share such as 0.29, whose product falls just below 29, would give 28.
  f.states.restingStates = 100;
  f.states.deadEnds = static_cast<long>(deadShare * 100);
  f.states.chaserWalk = walk;
  f.freePar = freePar;
  f.walledIn = walled;
  return f;
}

TEST(GenerateTargets, EachRuleOfTheLevelSetIsChecked) {
  LevelPlan plan;
  plan.parMin = 10;
  plan.parMax = 12;
  plan.slack = 1;
  struct Case {
    int level;
    BoardFigures figures;
    const char* miss;  // empty: the targets are met
  };
  // Each failing row departs from the first one in the figure it tests. The walk is judged against
  // the length of the win: 6 cells in 11 swipes pass and 5 do not, which is why the row with par
  // 13 walks 7.
  const Case cases[] = {
      {16, Figures(11, 4, 6, 0.6), ""},
      {16, Figures(9, 4, 6, 0.6), "par 9 outside 10-12"},
      {16, Figures(13, 4, 7, 0.6), "par 13 outside 10-12"},
      {16, Figures(11, 4, 6, 0.6, false, 10), "a wait wins in 10"},
      {16, Figures(11, 4, 6, 0.6, true), "the chaser is walled in"},
      {16, Figures(11, 4, 5, 0.6), "the chaser walks 5 cells in 11 swipes"},
      {16, Figures(11, 4, 6, 0.4), "dead ends 40% under half"},
      // Before level 15 the dead ends are not asked for.
      {14, Figures(11, 4, 6, 0.4), ""},
  };
  for (const Case& c : cases) {
    plan.number = c.level;
    TargetCheck t = LevelTargets(plan, c.figures);
    std::string all;
    // A board can miss several targets at once, so the misses are joined and the expected one is
    // looked for anywhere among them.
    for (const std::string& m : t.misses) all += m + "; ";
    if (std::string(c.miss).empty()) {
      EXPECT_TRUE(t.met) << all;
    } else {
      EXPECT_FALSE(t.met);
      EXPECT_NE(all.find(c.miss), std::string::npos) << all;
    }
  }
  // The plan is shared with the table above, so it is changed only after the last case. The same
  // figures met the targets at level 16 with slack 1.
  plan.number = 22;
  plan.slack = 3;
  EXPECT_FALSE(LevelTargets(plan, Figures(11, 4, 6, 0.6)).met) << "slack 3 from level 20 on";
}

TEST(GeneratePlan, LinesAreReadAndFaultsNamed) {
  // Comment and blank lines yield no plan. A single par such as 19 sets both ends of the range,
  // and the title runs to the end of the line, spaces included. It gains the level number and a
  // closing full stop, which is not doubled when the plan already has one.
  std::vector<LevelPlan> plans = ParsePlans(
      "# n grid floor wall exit step par slack traps pups light title\n"
      "17 grid8_7 chess yellow stairs 3 10-12 2 3 2 0.8,1,0.9 Crossroads\n"
      "\n"
      "35 grid9_9 chess yellow door 3 19 0 7 3 1,0.7,0.7 Morvath's lair.\n");
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].number, 17);
  EXPECT_EQ(plans[0].grid, GridType::grid8_7);
  EXPECT_EQ(plans[0].step, 3);
  EXPECT_EQ(plans[0].parMin, 10);
  EXPECT_EQ(plans[0].parMax, 12);
  EXPECT_EQ(plans[0].powerUps, 2);
  EXPECT_EQ(plans[0].title, "Level 17 - Crossroads.");
  EXPECT_EQ(plans[1].exitKind, EscapeKind::door);
  EXPECT_EQ(plans[1].parMin, 19);
  EXPECT_EQ(plans[1].parMax, 19);
  EXPECT_EQ(plans[1].title, "Level 35 - Morvath's lair.");
  // In turn: a grid name that is refused, a par range running backwards, and a line that stops
  // before its last fields.
  for (const char* bad : {"6 grid5_5 chess yellow door 1 5-6 3 1 0 1,1,1 Title\n",
                          "6 grid6_6 chess yellow door 1 6-5 3 1 0 1,1,1 Title\n",
                          "6 grid6_6 chess yellow door 1 5-6 3 1\n"}) {
    try {
      ParsePlans(std::string("# comment\n") + bad);
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("plan line 2"), std::string::npos) << e.what();
    }
  }
}

// One plan with par 4 to 6, slack 2, one trap and one power-up; the climb test relies on those
// counts. Returning by value copies the plan out before the temporary vector is destroyed.
LevelPlan SmallPlan(int number) {
  return ParsePlans(std::to_string(number) + " grid6_6 wooden yellow door 1 4-6 2 1 1 0.9,0.95,1 Cornered\n").front();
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

// Two levels on a small board, three climbs each on two threads: what is picked meets the targets, keeps the
// ramp and the distance between lines; a board the replay refuses is never written.
TEST(GenerateSearch, PicksMeetTheTargetsAndARefusedReplayIsNeverWritten) {
  std::vector<LevelPlan> plans = ParsePlans(
      "6 grid6_6 wooden yellow door 1 4-6 3 1 0 0.9,0.95,1 Cornered\n"
      "7 grid6_6 blue orange stairs 2 5-7 3 1 0 1,0.9,0.8 Two steps\n");
  SearchOptions options;
  options.seconds = 600;
  options.rounds = 3;  // a fixed amount of work, however busy the machine (and quick under the sanitizers)
  options.iterations = 150;
  options.threads = 2;
  options.progress = false;
  // Picks must lie at least 3 edits from this two-swipe line. A par of 5 or more ensures that by
  // length alone; a par of 4 does only if the swipes differ enough as well.
  const std::vector<FixedLevel> fixed{{1, {D::forward, D::right}}};
  int asked = 0;
  // The callback accepts every board and counts its calls; the count checked below shows one
  // replay for each of the two picks.
  std::vector<LevelPick> picks =
      SearchLevels(plans, fixed, options, {}, [&](const LevelPlan&, const std::string&) { return ++asked > 0; });
  ASSERT_EQ(picks.size(), 2u);
  for (const LevelPick& p : picks) {
    // Stops the test before an empty choice is dereferenced; the message looks at the misses only
    // when there are some.
    ASSERT_TRUE(p.chosen) << "level " << p.plan.number << ": " << (p.misses.empty() ? "" : p.misses.front());
    EXPECT_TRUE(LevelTargets(p.plan, p.chosen->figures).met);
    EXPECT_GE(SymmetricEditDistance(p.chosen->figures.states.solution, fixed[0].solution), 3);
    EXPECT_TRUE(LevelAsset::Parse(p.text, "picked"));
  }
  // Par may fall by one from a level to the next, as from 6 to 5, but no further.
  EXPECT_GE(picks[1].chosen->figures.states.par, picks[0].chosen->figures.states.par - 1);
  EXPECT_GE(SymmetricEditDistance(picks[0].chosen->figures.states.solution, picks[1].chosen->figures.states.solution), 3);
  EXPECT_EQ(asked, 2);

  // The same first plan, now with every replay refused: the pick is still returned, but without a
  // board or text and with the refusal as its first miss.
  std::vector<LevelPick> refused =
      SearchLevels({plans[0]}, {}, options, {}, [](const LevelPlan&, const std::string&) { return false; });
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_FALSE(refused[0].chosen);
  EXPECT_TRUE(refused[0].text.empty());
  ASSERT_FALSE(refused[0].misses.empty());
  EXPECT_EQ(refused[0].misses.front(), "the replay in the game failed");
}

}  // namespace
}  // namespace game::levelcheck
