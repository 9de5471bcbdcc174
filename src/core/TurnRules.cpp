/*
 * Turns swipe directions into texts, headings and cell steps, and decides what a swipe, a chaser's
 * cell entry or a slide step leads to. Direction look-ups all read one constant table. The rule
 * functions keep no state: the caller stores the moves, budget or blocked flag from one result and
 * passes it to the next call, so the budget CommitSwipe grants is what EnterCell later spends.
 */
#include "core/TurnRules.h"

#include <array>

#include "platform/Time.h"

namespace game {

namespace {

// Rows must stay in enum order, because DirectionOf and SwipeDirectionName index by the enum's
// number.
constexpr std::array<DirectionInfo, 4> kDirections{{
    {SwipeDirection::forward, "forward", "up", 0.0f, {0, 1}},
    {SwipeDirection::left, "left", "left", -90.0f, {-1, 0}},
    {SwipeDirection::backward, "backward", "down", 180.0f, {0, -1}},
    {SwipeDirection::right, "right", "right", 90.0f, {1, 0}},
}};

}  // namespace

const DirectionInfo& DirectionOf(SwipeDirection direction) {
  // A negative value becomes huge as size_t, so the single bound check catches it too;
  // out-of-range values answer the forward row.
  const auto i = static_cast<size_t>(direction);
  return i < kDirections.size() ? kDirections[i] : kDirections[0];
}

std::string_view SwipeDirectionName(SwipeDirection direction) {
  const auto i = static_cast<size_t>(direction);
  return i < kDirections.size() ? kDirections[i].text : "?";
}

std::optional<SwipeDirection> ParseSwipeDirection(std::string_view text) {
  for (const DirectionInfo& d : kDirections)
    if (d.text == text) return d.swipe;
  return std::nullopt;
}

std::string_view ScreenWordOf(SwipeDirection direction) { return DirectionOf(direction).screen; }

std::optional<SwipeDirection> ParseScreenWord(std::string_view word) {
  for (const DirectionInfo& d : kDirections)
    if (d.screen == word) return d.swipe;
  return std::nullopt;
}

float SwipeHeading(SwipeDirection direction) { return DirectionOf(direction).heading; }

engine::GridIndex SwipeStep(SwipeDirection direction) { return DirectionOf(direction).step; }

engine::Quat SwipeRotation(SwipeDirection direction) { return engine::Quat::Euler(0.0f, SwipeHeading(direction), 0.0f); }

// Each quarter includes its upper edge: 45 is forward, −45 is left, −135 is backward. Whatever
// fails the three tests, 180 included, is backward.
SwipeDirection QuarterOf(float yaw) {
  if (yaw > -45 && yaw <= 45) return SwipeDirection::forward;
  if (yaw > 45 && yaw <= 135) return SwipeDirection::right;
  if (yaw > -135 && yaw <= -45) return SwipeDirection::left;
  return SwipeDirection::backward;
}

int SideOf(std::string_view text) {
  const std::optional<SwipeDirection> d = ParseSwipeDirection(text);
  return d ? static_cast<int>(*d) : -1;
}

namespace rules {

float SecondsOf(int steps) { return static_cast<float>(steps) * engine::Time::kFixedDeltaTime; }

Commit CommitSwipe(bool towardsLastStop, int movesLeft, int chaserBudget, int chaserStep, bool frozen) {
  Commit c;
  c.moves = movesLeft;
  c.chaserBudget = chaserBudget;
  if (towardsLastStop || movesLeft < 1) return c;
  c.counted = true;
  c.moves = movesLeft - 1;
  // Adds to any unspent budget: 1 left plus a step of 2 gives 3.
  if (!frozen) c.chaserBudget = chaserBudget + chaserStep;
  c.asksPath = !frozen && chaserStep >= 1;
  return c;
}

ChaserStep EnterCell(bool sameAsCounted, int budget) {
  if (sameAsCounted) return {CellEntry::walkEnds, 0};
  if (budget <= 0) return {CellEntry::learnt, budget};
  return {CellEntry::counted, budget - 1};
}

Headway SlideHeadway(engine::Vec3 asked, engine::Vec3 moved, bool blockedLastStep) {
  Headway h;
  // With 0.08 asked, moving 0.01 is blocked, while exactly 0.02 is headway. A zero request never
  // counts as blocked.
  h.blocked = asked.Length() > 0 && moved.Length() < 0.25f * asked.Length();
  h.stop = h.blocked && blockedLastStep;
  return h;
}

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::none: return "none";
    case Outcome::won: return "won";
    case Outcome::trapped: return "trapped";
    case Outcome::caught: return "caught";
    case Outcome::outOfMoves: return "out of moves";
    case Outcome::timeUp: return "time up";
  }
  return "?";
}

}  // namespace rules
}  // namespace game
