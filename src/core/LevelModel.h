// The rules model: one turn of the game played as a light simulation of the game's own fixed step, so
// that it predicts exactly where the hero comes to rest, where the chaser stands, what the turn costs
// and how it ends. The level checker searches it, and the game uses it for par, hints and the preview.
//
// A turn is simulated with the game's arithmetic and in the game's order. The hero turns (his box turns
// with him, which may already meet the chaser's detection volume), then the swipe is committed: a move
// is spent, the chaser earns `enemyMoveStep` cells and asks for a path. Then, fixed step after fixed
// step (0.02 s of simulation time): the answers to the path requests made before the step are handed
// out (the board does so at the start of a fixed step, in request order, in every path-finding mode);
// the hero slides `playerSpeed` × 0.02 along his facing, swept against the blocks and walls exactly as
// the physics moves a kinematic body (engine::SweepDistance, stopping a skin short); the chaser walks
// `moveSpeed` × 0.02 towards the centre of his next cell (Vec3::MoveTowards); then the volumes that
// began to overlap or touch in this step raise their events in the physics world's order (lower
// creation number first): the hero's box against the detection box (the catch, unless a block lies
// strictly between the two characters' cells in their row or column), walls and blocks (the stop),
// traps and the exit, the cells' small volumes (the player's cell); the hero's sensor band against the
// detection box and the cells; the chaser's body against cells (a cell counted and a new path asked
// from it, or the walk ended on re-entering the cell counted last). A volume that has not moved since the
// last step keeps its pairs with the still volumes untested, only nearby cells are looked at, and what
// the hero meets at a place (and where his next step of sliding takes him) is kept per place for the
// model's life: all only save work, the same pairs are found. Paths come from engine::PathGrid
// with the same search and tie-breaking as the board's. Overlap tests are the engine's own
// (engine::Separation on engine::OrientedBox), with the volumes the scenes author (core/TurnSizes.h).
//
// The state between turns (PlayState) holds what the next turn depends on, exactly: both characters'
// positions and headings (the chaser may come to rest off a cell's centre line, or facing askew after
// cutting a corner towards a new answer), the cell he counted last, the player's cell, his unspent
// cells, the side of the last stop, the moves left, the chaser's step per swipe (a slow lowers it) and
// his freeze: whether he is static and when each freeze scheduled so far ends.
//
// Pick-ups lying on the board are part of the model (they stay where they are: a freeze or slow potion
// acts each time the hero's box enters it). A freeze pick-up makes him static at once and schedules its
// end `revertTime` seconds later; the first end to come sets him walking again (and a later one ends
// any freeze running then), as the game's scheduled calls do. The model counts the freeze in fixed
// steps of the turns it plays and of the pause before each swipe (ModelSettings::pauseSteps): a player
// who pauses longer uses up a freeze the model would still count on (the game asks the model again from
// the position then).
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/LevelAsset.h"
#include "core/TurnSizes.h"
#include "platform/Math.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/physics/BoxGeometry.h"

namespace game {

struct ModelSettings {
  bool ignoreChaser = false;  // play as if the chaser were not there (for "does the chaser matter")
  bool allowWaits = false;    // let the search swipe into an adjacent wall (costs a move, does not move)
  // Fixed steps of simulation time that pass between one turn's end and the next swipe (what counts is
  // a freeze running out meanwhile). 0 for a swipe at once; the game's own hints count the quickest
  // swipe a player makes, a key press.
  int pauseSteps = 0;
};

// A freeze or slow potion lying on the board.
enum class PickUpKind { freeze, slow };
struct PickUp {
  PickUpKind kind = PickUpKind::freeze;
  engine::Vec3 position{};  // where it stands (its object's position; upright, not turned)
  float revertTime = 30;    // a freeze's length, seconds of simulation time (revertActionTime)
};

// Everything the next turn depends on.
struct PlayState {
  static constexpr int kMaxReverts = 8;  // the soonest are kept
  engine::GridIndex hero{};  // the cell the hero stands in (nearest centre)
  int lastStop = -1;         // SwipeDirection of the last stop against a wall; −1 for none ("null")
  engine::GridIndex chaser{};  // the cell the chaser stands in (nearest centre)
  SwipeDirection chaserFacing = SwipeDirection::backward;  // his heading, to the nearest quarter
  int chaserBudget = 0;  // cells granted and not yet walked (ENEMY_MOVE between turns)
  int movesLeft = 0;
  // Exactly where they stand and face.
  engine::Vec3 heroPos{};
  engine::Quat heroRot{};
  engine::Vec3 chaserPos{};
  engine::Quat chaserRot{};
  engine::GridIndex chaserIndex{};  // the cell the chaser counted last (his path requests start there)
  engine::GridIndex playerIndex{};  // the board's player cell (the goal of his requests)
  // Where his last path answer pointed (he walks there when a freeze ends with cells unspent).
  engine::Vec3 chaserTarget{};
  bool chaserHasTarget = false;
  int step = 0;         // cells per swipe now (ENEMY_MOVE_STEP)
  bool frozen = false;  // static: swipes grant him no cells and he asks for no paths
  // Fixed steps until each scheduled end of a freeze, soonest first (0: due before the next swipe).
  int revertCount = 0;
  int reverts[kMaxReverts] = {};

  // A key of everything but movesLeft: two states with the same key play every turn alike. Positions
  // and headings enter it to a ten-thousandth of a unit (a degree's hundredth), far finer than anything
  // that changes a turn, and the whole is hashed to 64 bits.
  uint64_t Key() const;
  // The key with the freeze's clock left out (whether he is frozen and how many ends are scheduled stay
  // in): the same for every frame of one rest while a freeze runs down.
  uint64_t RestKey() const;
};

enum class TurnEnd {
  free,        // the swipe points where the last slide ended: nothing is spent, nothing moves
  rest,        // the hero came to rest with moves left
  won,         // the hero entered the exit
  trap,        // the hero ran into a trap
  caught,      // the chaser's detection box reached the hero
  outOfMoves,  // the hero came to rest with no moves left
};

std::string_view TurnEndName(TurnEnd end);

struct TurnResult {
  TurnEnd end = TurnEnd::rest;
  PlayState after;                            // the state when the turn is over (meaningful for rest)
  std::vector<engine::GridIndex> heroPath;    // the player's cells, in the order they were entered
  std::vector<engine::GridIndex> chaserPath;  // the cells the chaser counted, in order
  engine::GridIndex caughtHero{};             // for caught: where the hero stood
  engine::GridIndex caughtChaser{};           // and where the chaser stood
  // Where the characters stand when the turn is over, as the game names a place: the cell whose centre
  // is nearest. The hero's is meaningful at rest, out of moves and caught (an exit or a trap carries
  // him on); the chaser's always.
  engine::GridIndex heroCell{};
  engine::GridIndex chaserCell{};
  // Where the hero's slide ended: the cell he came to rest in, the trap or the exit he ran into, or where
  // the chaser caught him (what the aiming preview shows).
  engine::GridIndex heroStop{};
  int steps = 0;  // fixed steps simulated
};

class LevelModel {
 public:
  explicit LevelModel(const ParsedLevel& level, ModelSettings settings = {}, std::vector<PickUp> pickUps = {});

  const ParsedLevel& level() const { return level_; }
  const ModelSettings& settings() const { return settings_; }
  const std::vector<PickUp>& pickUps() const { return pickUps_; }
  PlayState Start() const;
  // The start is already lost: the hero stands in the chaser's reach when the level begins.
  bool CaughtAtStart() const;
  // One swipe from `state` (which must be a resting state).
  TurnResult Swipe(const PlayState& state, SwipeDirection direction) const;

  // The cell whose centre is nearest to a world point (empty off the board), as the game names places.
  std::optional<engine::GridIndex> NearestCell(engine::Vec3 p) const;

  // The drawn board's own slides (ParsedLevel::Slide), worked out once: the walls and blocks never move.
  // How a slide from each cell ends, and the fewest slides from each cell to the exit, the chaser left
  // out (kNoWay where there is none): a lower bound on the swipes any win from that cell needs.
  struct BoardSlide {
    engine::GridIndex rest{};  // the resting cell, or the trap or exit cell
    SlideEnd end = SlideEnd::wall;
    bool moves = false;  // false: the swipe points into an adjacent wall or block
  };
  static constexpr int kNoWay = 1 << 20;
  const BoardSlide& SlideOf(engine::GridIndex from, SwipeDirection direction) const {
    return slides_[static_cast<size_t>(from.y * level_.columns + from.x) * 4 + static_cast<size_t>(direction)];
  }
  int SlidesToExit(engine::GridIndex from) const {
    return level_.OnBoard(from) ? slidesToExit_[static_cast<size_t>(from.y * level_.columns + from.x)] : kNoWay;
  }

 private:
  friend struct TurnSimulation;
  struct Volume {
    engine::OrientedBox box;
    engine::Bounds bounds;
    int sequence = 0;  // creation order among the level's volumes
  };
  enum class VolumeKind { block, wall, trap, exit, marker };
  struct LevelVolume {
    VolumeKind kind;
    Volume v;
    engine::GridIndex cell;  // the drawn element's cell (walls: none)
  };

  // The constructor's parts.
  void BuildVolumes();
  void BuildPathGrid();
  void WorkOutSlides();

  engine::Vec3 Centre(engine::GridIndex c) const;
  std::optional<engine::GridIndex> CellUnder(engine::Vec3 p) const;
  bool BlockBetween(engine::GridIndex a, engine::GridIndex b) const;
  bool Blocked(engine::GridIndex c) const;  // a block stands in the cell
  std::optional<engine::GridIndex> NextStep(engine::GridIndex from, engine::GridIndex goal) const;

  const ParsedLevel& level_;
  ModelSettings settings_;
  float spacing_ = 1;
  engine::Vec3 boardPos_{};
  turn::CharacterBoxes boxes_{};
  std::vector<LevelVolume> solids_;    // blocks and walls, in creation order
  std::vector<LevelVolume> triggers_;  // traps, the exit, the tutorial marker
  std::vector<Volume> cells_;          // per cell, index y * columns + x
  std::vector<PickUp> pickUps_;
  std::vector<Volume> pickUpVolumes_;  // per pick-up, created after the cells
  std::vector<uint8_t> blocked_;       // per cell: a block stands there
  std::vector<int> solidAt_;           // per cell: its block's place in solids_, or −1
  size_t wallsFrom_ = 0;               // the walls' place in solids_
  float cellExtent_ = 0, blockExtent_ = 0;  // the widest half of a cell's volume and of a block
  engine::PathGrid grid_;
  // What the hero's volumes meet standing at one place (position and heading, to the bit), and where
  // his next fixed step of sliding takes him from there: the walls, blocks, traps, exit, cells and
  // potions never move, so a search that brings him to the same place again (with the chaser elsewhere)
  // looks it up instead of sweeping and testing again.
  struct HeroKey {
    uint32_t bits[8];
    bool operator==(const HeroKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
  };
  struct HeroKeyHash {
    size_t operator()(const HeroKey& k) const {
      uint64_t h = 0xcbf29ce484222325ull;
      for (uint32_t b : k.bits) h = (h ^ b) * 0x100000001b3ull;
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  struct HeroPlace {
    bool pairsKnown = false, moveKnown = false;
    engine::OrientedBox box{}, sensor{};
    engine::Bounds boxBounds{}, sensorBounds{};
    std::vector<int> solids, triggers, cells, sensorCells, pickUps;
    engine::Vec3 moved{};
  };
  mutable std::unordered_map<HeroKey, HeroPlace, HeroKeyHash> heroPlaces_;
  std::vector<BoardSlide> slides_;  // per cell and direction, index (y * columns + x) * 4 + direction
  std::vector<int> slidesToExit_;   // per cell
  mutable std::vector<int32_t> stepCache_;  // (from, goal) → packed next cell; −1 unknown, −2 none
};

// The outcome of a search.
struct SearchResult {
  bool won = false;
  std::vector<SwipeDirection> solution;  // a shortest win when `won`
  long statesVisited = 0;                // model turns played (LevelModel::Swipe calls)
  bool capped = false;                   // it stopped at its cap of turns: whether a win remains is not known
};

// The most model turns any one search the game runs for a player may play (the hint, the dead-end
// notice, the rescue check, a level's par, a replay's check): past it the answer is "not known". Counted
// in turns, not time, so that an answer never depends on the machine (a turn is some 2 µs natively, so
// the cap is a tenth of a second). The shipped levels' hints take at most some 500 turns, except with
// freeze potions lying about: with one on each power-up point of level 27, one position in a hundred
// takes more than the cap (up to 750,000 turns, seconds of search); a forged replay code can ask for
// endless ones.
inline constexpr long kPlayerSearchTurns = 50000;
inline constexpr long kNoTurnCap = std::numeric_limits<long>::max();

// Breadth-first over resting states: a shortest winning sequence of counted swipes using at most
// `state.movesLeft` moves, or proof that there is none (or, past `maxTurns`, capped). The first swipe of
// the answer is a hint.
SearchResult ShortestWin(const LevelModel& model, const PlayState& state, long maxTurns = kNoTurnCap);

// Plays `swipes` from the start. Answers the index of the swipe that ended the attempt and how; a
// sequence that never reaches an end answers its size with TurnEnd::rest.
struct PlayOutcome {
  size_t swipe = 0;
  TurnResult result;
};
PlayOutcome Play(const LevelModel& model, const std::vector<SwipeDirection>& swipes);

std::string SwipesText(const std::vector<SwipeDirection>& swipes);  // "forward right backward"

}  // namespace game
