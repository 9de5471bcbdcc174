// The turn rules both the scene and the rules model call, with fixed expected values: the direction
// table, the trap's and the door's timings, the commit, the chaser's cells, the catch's clear line, the
// slide's "no headway" stop, the order of outcomes and the end of a turn. (That the scene and the model
// play them alike is proven by `levelcheck --prove` and tests/scenes/ModelInGameTest.cpp.)
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/TurnRules.h"
#include "platform/Time.h"

namespace game {
namespace {

// Each row is checked from the direction to its names, heading and step, and back again from the
// words and the heading, so a change to one side of the table alone fails here.
TEST(TurnRulesTest, OneTableNamesEachDirectionEveryWay) {
  struct Case {
    SwipeDirection d;
    const char* text;
    const char* screen;
    float heading;
    engine::GridIndex step;
  };
  const Case cases[] = {{SwipeDirection::forward, "forward", "up", 0, {0, 1}},
                        {SwipeDirection::left, "left", "left", -90, {-1, 0}},
                        {SwipeDirection::backward, "backward", "down", 180, {0, -1}},
                        {SwipeDirection::right, "right", "right", 90, {1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SwipeDirectionName(c.d), c.text);
    EXPECT_EQ(ScreenWordOf(c.d), c.screen);
    EXPECT_EQ(SwipeHeading(c.d), c.heading);
    EXPECT_EQ(SwipeStep(c.d), c.step);
    EXPECT_EQ(ParseSwipeDirection(c.text), c.d);
    EXPECT_EQ(ParseScreenWord(c.screen), c.d);
    // The side number is the enum's own value, so reordering the enum changes the sides too.
    EXPECT_EQ(SideOf(c.text), static_cast<int>(c.d));
    EXPECT_EQ(QuarterOf(c.heading), c.d);
    EXPECT_EQ(QuarterOf(SwipeRotation(c.d).Yaw()), c.d);
  }
  // Board words and screen words are separate vocabularies that share only left and right. Each
  // parser refuses the other's words for the remaining two directions.
  EXPECT_FALSE(ParseSwipeDirection("up"));
  EXPECT_FALSE(ParseScreenWord("forward"));
  EXPECT_EQ(SideOf("null"), -1);
  // A quarter of the circle each: the upper bound belongs to the quarter, the lower one to the next.
  const std::pair<float, SwipeDirection> quarters[] = {
      {45, SwipeDirection::forward},    {45.01f, SwipeDirection::right},  {135, SwipeDirection::right},
      {135.01f, SwipeDirection::backward}, {-180, SwipeDirection::backward}, {-135, SwipeDirection::backward},
      {-134.99f, SwipeDirection::left},  {-45, SwipeDirection::left},    {-44.99f, SwipeDirection::forward}};
  // The backward quarter crosses the seam of the circle: it runs from just above 135 through 180,
  // which is also -180, up to and including -135. Both signs must therefore give the same answer.
  for (auto [yaw, d] : quarters) EXPECT_EQ(QuarterOf(yaw), d) << yaw;
}

TEST(TurnRulesTest, TheTrapStopsAfterTenStepsAndTheDoorWaitsAHundredAndFifty) {
  EXPECT_EQ(rules::kTrapStopSteps, 10);
  EXPECT_EQ(rules::kDoorWaitSteps, 150);
  // Steps turned into seconds and back must give the same count; a conversion that rounded down
  // could lose a step and end the wait early. With 10 steps making 0.2 s, one step is 0.02 s.
  for (int steps : {rules::kTrapStopSteps, rules::kDoorWaitSteps}) EXPECT_EQ(engine::Time::StepsOf(rules::SecondsOf(steps)), steps);
  EXPECT_FLOAT_EQ(rules::SecondsOf(rules::kTrapStopSteps), 0.2f);
  EXPECT_FLOAT_EQ(rules::SecondsOf(rules::kDoorWaitSteps), 3.0f);
}

TEST(TurnRulesTest, ACountedSwipeSpendsAMoveAndGrantsTheStepUnlessFrozen) {
  struct Case {
    bool towardsLastStop;
    int moves, budget, step;
    bool frozen;
    bool counted;
    int movesAfter, budgetAfter;
    bool asksPath;
  };
  // The step is added to what the chaser has left: a budget of 1 and a step of 3 give 4. While he
  // is frozen the swipe still costs a move, 5 to 4, but adds nothing and asks for no path, and a
  // step of 0 does the same. A swipe towards the last stop, or one with no moves left, changes
  // nothing. The last move still counts and leaves 0.
  const Case cases[] = {
      {false, 5, 0, 2, false, true, 4, 2, true},   {false, 5, 1, 3, false, true, 4, 4, true},
      {false, 5, 0, 2, true, true, 4, 0, false},   {false, 5, 0, 0, false, true, 4, 0, false},
      {true, 5, 0, 2, false, false, 5, 0, false},  {false, 0, 0, 2, false, false, 0, 0, false},
      {false, 1, 0, 2, false, true, 0, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "towards last stop " << c.towardsLastStop << ", moves " << c.moves << ", budget "
                                    << c.budget << ", step " << c.step << ", frozen " << c.frozen);
    const rules::Commit commit = rules::CommitSwipe(c.towardsLastStop, c.moves, c.budget, c.step, c.frozen);
    EXPECT_EQ(commit.counted, c.counted);
    EXPECT_EQ(commit.moves, c.movesAfter);
    EXPECT_EQ(commit.chaserBudget, c.budgetAfter);
    EXPECT_EQ(commit.asksPath, c.asksPath);
  }
}

TEST(TurnRulesTest, ACellIsLearntCountedOrEndsTheWalk) {
  struct Case {
    bool same;
    int budget;
    rules::CellEntry entry;
    int after;
  };
  // A positive budget pays for the cell, so 2 becomes 1 and 1 becomes 0. At 0 or below the cell is
  // only learnt and the budget stays as it was, even at -99. When the first value is true the walk
  // ends and whatever is left is dropped, so 3 becomes 0.
  const Case cases[] = {{false, 2, rules::CellEntry::counted, 1}, {false, 1, rules::CellEntry::counted, 0},
                        {false, 0, rules::CellEntry::learnt, 0},  {false, -99, rules::CellEntry::learnt, -99},
                        {true, 3, rules::CellEntry::walkEnds, 0}, {true, 0, rules::CellEntry::walkEnds, 0}};
  for (const Case& c : cases) {
    const rules::ChaserStep s = rules::EnterCell(c.same, c.budget);
    EXPECT_EQ(s.entry, c.entry) << c.same << " " << c.budget;
    EXPECT_EQ(s.budget, c.after) << c.same << " " << c.budget;
  }
  EXPECT_TRUE(rules::ChaserKeepsWalking(1));
  EXPECT_TRUE(rules::ChaserKeepsWalking(-99));  // crying: his walk is stopped elsewhere
  // Only a budget of exactly 0 stops him here. Testing for a budget above zero instead would also
  // stop him at -99.
  EXPECT_FALSE(rules::ChaserKeepsWalking(0));
}

TEST(TurnRulesTest, ABlockStrictlyBetweenInARowOrColumnHidesTheHero) {
  const std::set<std::pair<int, int>> blocks = {{2, 0}, {4, 3}};
  auto blocked = [&](engine::GridIndex c) { return blocks.count({c.x, c.y}) > 0; };
  struct Case {
    engine::GridIndex a, b;
    bool between;
  };
  // From (0,0) to (4,0) the block at (2,0) lies between, whichever end comes first. From (0,0) to
  // (2,0) the block is the end cell itself and does not count. Cells that share neither row nor
  // column, such as (0,0) and (4,3), are never hidden from each other by this rule, and neither
  // are neighbours or a cell and itself.
  const Case cases[] = {{{0, 0}, {4, 0}, true},  {{4, 0}, {0, 0}, true},  {{0, 0}, {1, 0}, false}, {{0, 0}, {2, 0}, false},
                        {{4, 0}, {4, 5}, true},  {{4, 5}, {4, 4}, false}, {{0, 0}, {4, 3}, false}, {{3, 3}, {3, 3}, false},
                        {{3, 0}, {5, 0}, false}};
  for (const Case& c : cases) EXPECT_EQ(rules::BlockBetween(c.a, c.b, blocked), c.between) << c.a << " " << c.b;
}

TEST(TurnRulesTest, TwoStepsWithoutHeadwayStopTheSlide) {
  const engine::Vec3 asked{0, 0, 0.08f};
  struct Case {
    engine::Vec3 moved;
    bool blockedLastStep;
    bool blocked, stop;
  };
  // The limit is a quarter of the distance asked: of 0.08, moving 0.02 is still headway and 0.0199
  // is not. One blocked step only sets the flag, which the caller passes in with the next step; a
  // second in a row stops the slide. A step with headway clears it, as the second case shows.
  const Case cases[] = {{{0, 0, 0.08f}, false, false, false}, {{0, 0, 0.08f}, true, false, false},
                        {{0, 0, 0.02f}, false, false, false}, {{0, 0, 0.0199f}, false, true, false},
                        {{0, 0, 0}, false, true, false},      {{0, 0, 0}, true, true, true}};
  for (const Case& c : cases) {
    const rules::Headway h = rules::SlideHeadway(asked, c.moved, c.blockedLastStep);
    EXPECT_EQ(h.blocked, c.blocked) << c.moved.z << " " << c.blockedLastStep;
    EXPECT_EQ(h.stop, c.stop) << c.moved.z << " " << c.blockedLastStep;
  }
  // With nothing asked, no movement is the expected result. Counting it as blocked would stop a
  // slide here, as the previous step is given as blocked.
  EXPECT_FALSE(rules::SlideHeadway({}, {}, true).blocked) << "a step asking nothing is not blocked";
}

TEST(TurnRulesTest, OneOutcomeAnExitOrATrapBeforeTheCatchAndTheEndOfATurn) {
  using rules::Outcome;
  EXPECT_TRUE(rules::OutcomeOpen(Outcome::none));
  for (Outcome o : {Outcome::won, Outcome::trapped, Outcome::caught, Outcome::outOfMoves, Outcome::timeUp}) {
    EXPECT_FALSE(rules::OutcomeOpen(o));
    // The other two arguments are the ones that allow a catch when no outcome is set, so the
    // refusal here is due to the outcome alone. The first outcome of a turn therefore stands.
    EXPECT_FALSE(rules::CatchAllowed(o, true, false)) << rules::OutcomeName(o);
  }
  EXPECT_TRUE(rules::CatchAllowed(Outcome::none, true, false));
  EXPECT_FALSE(rules::CatchAllowed(Outcome::none, false, false)) << "his box is off: escaped or fallen";
  EXPECT_FALSE(rules::CatchAllowed(Outcome::none, true, true)) << "an exit or a trap in the same step wins";
  EXPECT_TRUE(rules::OutOfMoves(0));
  EXPECT_FALSE(rules::OutOfMoves(1));
  // The turn is over only when none of the three conditions holds. Each is then set by itself, to
  // show that any one of them keeps the turn open.
  EXPECT_TRUE(rules::TurnOver(false, false, false));
  EXPECT_FALSE(rules::TurnOver(true, false, false));
  EXPECT_FALSE(rules::TurnOver(false, true, false));
  EXPECT_FALSE(rules::TurnOver(false, false, true));
  EXPECT_EQ(rules::OutcomeName(Outcome::outOfMoves), "out of moves");
}

}  // namespace
}  // namespace game
