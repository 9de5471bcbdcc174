// ReplayCode: a won attempt written as a short text a player can paste — "MM2-" and groups of four
// letters and digits — and read back.
//
// What it carries: the level number; a fingerprint of that level's board (BoardFingerprint: size, cells,
// start facings, exit, budget, step, time limit and power-up points, folded to 20 bits), so a code made on
// a board that has since changed is refused rather than played wrong; the attempt's random seed (the
// power-up spawner draws from it); and the attempt's events — the four swipes, undo, and the freeze,
// slow, revive and extra-moves grants — each with the fixed step it took effect at, counted from the
// level's start. The game is decided on the fixed steps alone, so the same events at the same steps play
// the very same game at any frame rate.
//
// Layout, as a bit stream read most significant bit first: version (3 bits, 2), level (8), board (20),
// seed (32), event count (8), then per event its kind (4) and the fixed steps since the previous event:
// a 2-bit size class (0..3 for 4, 8, 12 or 16 bits) followed by that many bits. The stream is padded with
// zero bits to whole 5-bit symbols, written in Crockford's base 32 (0-9 and A-Z without I, L, O, U),
// followed by one check symbol: the CRC-5 (polynomial x^5 + x^2 + 1) of the payload's bits, which catches
// every single wrong symbol. Reading is forgiving about case, spaces and dashes, and takes I and L for 1
// and O for 0, as Crockford's alphabet intends; anything else that is wrong is a ReplayError with a
// message a player can act on.
//
// Codes of version 1 ("MM1-") timed their events in ticks of 1/20 s of simulation time, which is not a
// whole number of fixed steps. They still play: their times are read as the nearest fixed step, and
// such a replay (exactSteps false) waits at a swipe for the hero's input gate to open, as they always
// did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/LevelAsset.h"

namespace game {

enum class ReplayEventKind : uint8_t {
  swipeForward = 0,
  swipeLeft = 1,
  swipeBackward = 2,
  swipeRight = 3,
  undo = 4,
  freeze = 5,
  slow = 6,
  revive = 7,
  extraMoves = 8,
};

std::string_view ReplayEventName(ReplayEventKind kind);  // "forward" … "right", "undo", "freeze", …

struct ReplayEvent {
  ReplayEventKind kind = ReplayEventKind::swipeForward;
  uint32_t step = 0;  // the fixed step it took effect at, counted from the level's start

  bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
  int level = 0;
  uint32_t board = 0;  // BoardFingerprint of the level
  uint32_t seed = 0;
  std::vector<ReplayEvent> events;
  // The steps are the ones recorded (false for a version 1 code, whose times are rounded to a step).
  bool exactSteps = true;

  bool operator==(const Replay&) const = default;
};

struct ReplayError {
  std::string message;
};

class ReplayCode {
 public:
  static constexpr int kMaxLevel = 255;
  static constexpr size_t kMaxEvents = 255;
  static constexpr uint32_t kMaxGap = 0xFFFF;  // a longer pause is written as this (about 22 minutes)
  static constexpr uint32_t kVersion = 2;
  // A version 1 code's tick (1/20 s of simulation time) as the nearest fixed step (1/50 s).
  static uint32_t StepOfTick(uint32_t tick) { return (tick * 5u + 1u) / 2u; }

  // A 20-bit fingerprint of what decides how a level plays.
  static uint32_t BoardFingerprint(const ParsedLevel& level);
  // The code of `replay`. Levels above kMaxLevel or more than kMaxEvents events cannot be written:
  // nullopt then.
  static std::optional<std::string> Encode(const Replay& replay);
  static std::variant<Replay, ReplayError> Decode(std::string_view code);
};

}  // namespace game
