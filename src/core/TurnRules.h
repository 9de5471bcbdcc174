// TurnRules: the rules of one turn, written once. The scene's components (PlayerController, EnemyBehavior,
// DetectPlayerAndAttack) play them, and the rules model (core/LevelModel.h) plays the same functions and
// constants, so the two cannot drift apart; what the model still mirrors (its light replay of the physics)
// is listed in docs/architecture.md with the test that pins each part.
//
// [SECTION] directions: the one table of the four swipe directions — the enum, the hero's texts, the
//           screen words, the headings, the cell steps and the quarter a heading falls in
// [SECTION] timings: the trap's stop and the door's wait, in fixed steps
// [SECTION] the commit: what a counted swipe spends and grants
// [SECTION] the chaser's walk: a cell entered is learnt, counted, or ends the walk
// [SECTION] the catch's clear line, the slide's "no headway" stop
// [SECTION] outcomes: their order in one step, and what ends a turn
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Math.h"
#include "platform/pathfinding/GridIndex.h"

namespace game {

// [SECTION] directions

// The four swipe directions, with the player's direction texts as names.
enum class SwipeDirection : int { forward = 0, left = 1, backward = 2, right = 3 };

struct DirectionInfo {
  SwipeDirection swipe;
  std::string_view text;    // the hero's direction text: "forward", "left", "backward", "right"
  std::string_view screen;  // the way the finger moves on the screen: "up", "left", "down", "right"
  float heading;            // degrees about the vertical axis: 0 (+z), −90 (−x), 180 (−z), 90 (+x)
  engine::GridIndex step;   // one cell in board coordinates
};

// The table, in the enum's order.
const DirectionInfo& DirectionOf(SwipeDirection direction);
std::string_view SwipeDirectionName(SwipeDirection direction);  // "forward", "left", "backward", "right"
std::optional<SwipeDirection> ParseSwipeDirection(std::string_view text);
std::string_view ScreenWordOf(SwipeDirection direction);  // "up", "left", "down", "right"
std::optional<SwipeDirection> ParseScreenWord(std::string_view word);
float SwipeHeading(SwipeDirection direction);
engine::GridIndex SwipeStep(SwipeDirection direction);
// The rotation of a character facing `direction` (a pure heading).
engine::Quat SwipeRotation(SwipeDirection direction);
// The direction whose heading is nearest `yaw` (degrees, −180..180): a quarter of the circle each.
SwipeDirection QuarterOf(float yaw);
// The side a direction text names, as the model keeps the last stop: the direction's number, −1 for
// "null" (or any other text).
int SideOf(std::string_view text);

namespace rules {

// [SECTION] timings

// After running into a trap the hero slides on, without his box, for this many fixed steps, then stops
// over the pit.
inline constexpr int kTrapStopSteps = 10;
// At a door exit the hero waits this many fixed steps while the door opens, then runs out.
inline constexpr int kDoorWaitSteps = 150;
// A timing in fixed steps as the simulation seconds a scheduled call is given (exactly that many steps).
float SecondsOf(int steps);

// [SECTION] the commit

struct Commit {
  bool counted = false;   // a move is spent and the hero slides
  int moves = 0;          // the moves left after it
  int chaserBudget = 0;   // ENEMY_MOVE after it
  bool asksPath = false;  // the chaser asks for a path from his counted cell
};
// A swipe committed with `movesLeft` moves, towards the side of the last stop or not: it counts when it
// points elsewhere and a move is left; a counted swipe spends one and grants the chaser his step, unless
// he is frozen; he asks for a path when he is not frozen and his step is at least 1.
Commit CommitSwipe(bool towardsLastStop, int movesLeft, int chaserBudget, int chaserStep, bool frozen);

// [SECTION] the chaser's walk

enum class CellEntry {
  learnt,    // a new cell with no budget left: it becomes his cell, nothing is spent
  counted,   // a new cell: one cell of his budget spent, and a new path asked from it
  walkEnds,  // back in the cell counted last: his walk of this turn ends and the unspent cells are lost
};
struct ChaserStep {
  CellEntry entry;
  int budget;  // ENEMY_MOVE after it
};
ChaserStep EnterCell(bool sameAsCounted, int budget);
// He walks while he is allowed to and has a budget; with none left he stops where he stands.
inline bool ChaserKeepsWalking(int budget) { return budget != 0; }

// [SECTION] the catch's clear line, the slide's "no headway" stop

// A block stands strictly between two cells of one row or column (cells in neither share no line, and
// nothing stands between them). The catch needs a clear line between the cells the two characters stand
// in.
template <class Blocked>
bool BlockBetween(engine::GridIndex a, engine::GridIndex b, Blocked&& blocked) {
  if (a.x != b.x && a.y != b.y) return false;
  const int dx = (b.x > a.x) - (b.x < a.x);
  const int dy = (b.y > a.y) - (b.y < a.y);
  for (engine::GridIndex c(a.x + dx, a.y + dy); c != b; c = engine::GridIndex(c.x + dx, c.y + dy))
    if (blocked(c)) return true;
  return false;
}

// A slide step that moved the hero less than a quarter of what it asked made no headway. Two such steps
// in a row, with no contact between them, mean the hero pushes into a solid his box already touches (an
// undo put him back against it): the slide reports that solid itself and stops.
struct Headway {
  bool blocked = false;  // this step made no headway (the next step's `blockedLastStep`, while sliding)
  bool stop = false;     // report the solid ahead
};
Headway SlideHeadway(engine::Vec3 asked, engine::Vec3 moved, bool blockedLastStep);

// [SECTION] outcomes

enum class Outcome { none, won, trapped, caught, outOfMoves, timeUp };
std::string_view OutcomeName(Outcome outcome);  // "none", "won", "trapped", "caught", "out of moves", "time up"

// One outcome per attempt until a rescue: once one is reached no other is detected. Within one fixed step
// an exit or a trap the hero's box meets wins over a catch in the same step (his box is off once he
// escapes or falls), and a catch wins over a stop with no moves left.
inline bool OutcomeOpen(Outcome reached) { return reached == Outcome::none; }
// The chaser may catch the hero: no outcome yet, the hero's box takes part, and it is not entering an exit
// or a trap in this same step.
inline bool CatchAllowed(Outcome reached, bool heroBoxTakesPart, bool heroBoxMeetsExitOrTrap) {
  return OutcomeOpen(reached) && heroBoxTakesPart && !heroBoxMeetsExitOrTrap;
}
// A slide that comes to rest with no move left ends the attempt.
inline bool OutOfMoves(int movesLeft) { return movesLeft <= 0; }

// The turn is over: the hero is not sliding with his box on, the chaser is not walking, and no path answer
// is on its way.
inline bool TurnOver(bool heroSlidingWithBox, bool chaserWalking, bool pathsPending) {
  return !heroSlidingWithBox && !chaserWalking && !pathsPending;
}

}  // namespace rules
}  // namespace game
