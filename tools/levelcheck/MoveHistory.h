// The move history and the undo as the game keeps and plays them (moves/MovesController), for the proof
// (Proof.h). The rules model (core/LevelModel.h) plays swipes only; the proof also plays the undo, so the
// checker models what the game does around it:
//
//   - The history: two stacks of placements (position and rotation). Entry 0 of each is the level start.
//     The hero's gains an entry when a slide stops against a wall or block (or a wait is reported against
//     the wall it pushes into), unless an undo's repositioning is still to be confirmed: that stop only
//     ends the repositioning. The chaser's gains one when the answer to his last request of a turn comes
//     with his cells spent (the turn's budget counted down to nothing, and the board found a path from
//     the cell counted last to the player's cell); a walk ended by re-entering the cell counted last, or
//     a request that found no path, leaves it as it was.
//   - The undo: both characters go back to the entry before their last (entry 0 stays), through their
//     Euler angles; the board's player cell becomes the cell under the hero; both direction texts become
//     "null" (the next swipe counts whichever way it goes). The hero's stack drops its last entry when it
//     has two or more, the chaser's only then and when it too has two or more. Nothing else changes:
//     no move is given back, the chaser keeps his unspent cells, his step and the cell he counted last.
//     The repositioning starts, unless the hero is back on his start entry, and ends with the next physics
//     step, its contact come or not (and the hero reads no swipe until then).
//   - The next physics step: the volumes put in new places raise the events of the pairs that begin
//     there, in the physics world's order. The hero's box against the chaser's detection box, then the
//     walls and blocks (the repositioning contact: it ends the repositioning and is not recorded), then
//     the cells; the hero's sensor against the detection box and the cells; the chaser's body against
//     the cells (a cell other than the one counted last is learnt, and counted with cells unspent; the
//     one counted last entered again ends his walk and his unspent cells).
//
// The volumes are the ones level start builds (core/TurnSizes.h), placed as the model places them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/LevelModel.h"
#include "platform/physics/BoxGeometry.h"

namespace game::levelcheck {

struct Placement {
  engine::Vec3 position{};
  engine::Quat rotation{};
  bool operator==(const Placement& o) const;
};

struct MoveHistory {
  std::vector<Placement> hero, chaser;
  bool repositioning = false;  // the game's isPlayerReposition
  bool operator==(const MoveHistory& o) const;
};

struct UndoResult {
  TurnEnd end = TurnEnd::rest;  // rest, or caught (the put-back volumes met the chaser's reach)
  PlayState after;
  // The chaser learnt a cell with cells unspent: he walks again after the undo, which the checker does
  // not play (the result is then not predicted).
  bool chaserWalks = false;
};

class MoveHistoryModel {
 public:
  explicit MoveHistoryModel(const LevelModel& model);

  // The history level start writes: both start placements.
  MoveHistory Start() const;
  // What the game's history does in the swipe `direction` from `before` that the model played as `turn`.
  // True when the hero's turn on the spot brings his box against a solid while a repositioning is still
  // to be confirmed (the game would take that contact for the stop, and the swipe count for nothing; the
  // repositioning now ends with the step after the undo, so this no longer happens).
  bool AfterSwipe(MoveHistory& history, const PlayState& before, SwipeDirection direction, const TurnResult& turn) const;
  // The undo from the resting state `now` with `history` (changed as the game changes it).
  UndoResult Undo(const PlayState& now, MoveHistory& history) const;

  // The cell whose square holds a point, as the board names it (TileManager::CellUnder).
  std::optional<engine::GridIndex> CellUnder(engine::Vec3 p) const;

 private:
  struct Solid {
    engine::OrientedBox box;
    engine::Bounds bounds;
  };
  engine::OrientedBox HeroBox(engine::Vec3 p, engine::Quat r) const;
  engine::OrientedBox SensorBox(engine::Vec3 p, engine::Quat r) const;
  engine::OrientedBox BodyBox(engine::Vec3 p, engine::Quat r) const;
  engine::OrientedBox DetectionBox(engine::Vec3 p, engine::Quat r) const;
  std::vector<int> CellsMet(const engine::OrientedBox& box) const;  // cell indices, in creation order
  bool TouchesSolid(const engine::OrientedBox& box, size_t solid) const;
  bool BlockBetween(engine::GridIndex a, engine::GridIndex b) const;
  bool PathFound(engine::GridIndex from, engine::GridIndex goal) const;

  const LevelModel& model_;
  const ParsedLevel& level_;
  float spacing_ = 1;
  engine::Vec3 boardPos_{};
  turn::CharacterBoxes boxes_{};
  std::vector<Solid> solids_;               // blocks in drawing order, then the four walls
  std::vector<engine::OrientedBox> cells_;  // per cell, index y * columns + x
  std::vector<engine::Bounds> cellBounds_;
  std::vector<int> cellOrder_;  // cell indices in creation order (column by column)
};

}  // namespace game::levelcheck
