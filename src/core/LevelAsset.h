// Level assets: the text files under assets/levels/ ("1.txt" … "35.txt") and their loader.
//
// A level file holds `key: value` lines for the level record and the board drawn as rows of characters,
// one character a cell (the format is described in docs/levels.md). Parse() reads such a text into a
// ParsedLevel — the LevelData record, the board's cells and the list of placed elements (blocks, traps,
// exit, start marks, tutorial marker, power-up points) with their cells, facings and world positions —
// or reports the first fault with the file, line and field it concerns. The authored solution, a list
// of swipe directions, is replayed as pure slides on the drawn board while parsing: that both proves
// the level can be left through its exit and gives the record its `playerPos` and `playerRotation`.
//
// The parser takes arbitrary bytes: every index is checked, numbers are read without exceptions and no
// input can make it crash or loop; a fault is always a LevelError.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"
#include "core/TurnRules.h"
#include "platform/Math.h"
#include "platform/pathfinding/GridIndex.h"

namespace game {

// What a drawn cell holds. Everything but floor is also a placed element.
enum class CellKind : int {
  floor,           // '.'
  block,           // '#'  solid, tagged "obstacle"
  trap,            // 'x'  trigger, tagged "trap"
  exit,            // 'E'  trigger, tagged "escapePoint"
  playerStart,     // 'P'  floor under the player's start mark
  chaserStart,     // 'C'  floor under the chaser's start mark
  tutorialMarker,  // 'T'  trigger, tagged "SwipeTutorialChange"
  powerUpPoint,    // 'o'  floor with a power-up point
};

std::string_view CellKindName(CellKind kind);  // "floor", "block", … for messages and logs

// Kind of exit, with the values of the exit component's own type.
enum class EscapeKind : int { stairs = 0, door = 1 };

// One element drawn on the board. `facing` is the start facing for the start marks, the way out for the
// exit, and forward for everything else; `position` is the cell centre and `rotation` the facing's.
struct PlacedElement {
  CellKind kind = CellKind::block;
  engine::GridIndex cell{};
  SwipeDirection facing = SwipeDirection::forward;
  engine::Vec3 position{};
  engine::Quat rotation{};
};

// How a slide on the drawn board ends.
enum class SlideEnd : int {
  wall,  // stopped against a block or the outer wall (possibly without moving at all)
  trap,  // ran into a trap: the attempt is over
  exit,  // entered the exit: the level is won
};

struct SlideResult {
  SlideEnd end = SlideEnd::wall;
  engine::GridIndex rest{};                 // resting cell, or the trap / exit cell
  std::vector<engine::GridIndex> passed;    // cells entered, in order; the last is `rest` (empty: no move)
};

// A level read from its file.
struct ParsedLevel {
  std::string sourceName;  // file name or the name given to Parse(); used in messages
  LevelData data;
  int columns = 0;
  int rows = 0;
  std::vector<CellKind> cells;          // columns × rows, index y * columns + x
  std::vector<PlacedElement> elements;  // drawing order: top row first, each row from the west
  engine::GridIndex playerCell{};
  engine::GridIndex chaserCell{};
  engine::GridIndex exitCell{};
  SwipeDirection playerFacing = SwipeDirection::forward;
  SwipeDirection chaserFacing = SwipeDirection::forward;
  EscapeKind exitKind = EscapeKind::stairs;
  SwipeDirection exitFacing = SwipeDirection::forward;  // the way out through the outer wall
  std::vector<SwipeDirection> solution;                 // the authored swipes
  std::vector<engine::GridIndex> solutionCells;         // resting cell after each swipe; the last is the exit

  bool OnBoard(engine::GridIndex cell) const;
  // Floor outside the board is reported as a block, so a slide treats it as the outer wall.
  CellKind At(engine::GridIndex cell) const;
  // The pure board slide the player makes when swiping `direction` from `from`: straight on until the
  // next cell is a block or off the board; entering a trap or the exit ends it there. Start marks,
  // the tutorial marker and power-up points are passed over.
  SlideResult Slide(engine::GridIndex from, SwipeDirection direction) const;
  // Elements of one kind, in drawing order.
  std::vector<PlacedElement> ElementsOf(CellKind kind) const;
};

// A fault in a level file.
struct LevelError {
  std::string file;   // source name
  int line = 0;       // 1-based; 0 when the fault belongs to no single line (missing file or field)
  std::string field;  // the key concerned ("board" for drawn rows); empty when none
  std::string reason;

  // "3.txt:12: levelMoves: expected a whole number from 1 to 999, got 'ten'"
  std::string Message() const;
};

// Either a level or the reason there is none.
struct LevelLoadResult {
  std::optional<ParsedLevel> level;
  LevelError error;  // meaningful only when `level` is empty

  explicit operator bool() const { return level.has_value(); }
};

class LevelAsset {
 public:
  // Largest level file accepted, in bytes; anything bigger is not a hand-written level.
  static constexpr size_t kMaxFileBytes = 64 * 1024;

  // The file name of a level: its number in decimal with ".txt" ("7.txt").
  static std::string FileName(int levelNumber);
  // Reads levelsDir/<levelNumber>.txt.
  static LevelLoadResult Load(const std::filesystem::path& levelsDir, int levelNumber);
  // Parses a level text; `sourceName` names it in messages.
  static LevelLoadResult Parse(std::string_view text, std::string_view sourceName);
};

}  // namespace game
