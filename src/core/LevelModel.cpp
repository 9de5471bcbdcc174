// The rules model's turn simulation (LevelModel.h): the level's volumes built as the level start builds
// them, one turn stepped as the game steps it, and the breadth-first search over resting states.
//
// [SECTION] the level's volumes   [SECTION] one turn   [SECTION] search and play
#include "core/LevelModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {

using engine::Bounds;
using engine::GridIndex;
using engine::OrientedBox;
using engine::Quat;
using engine::Vec3;

constexpr float kFixedStep = engine::Time::kFixedDeltaTime;            // seconds of simulation time
constexpr float kContactOffset = engine::PhysicsWorld::kContactOffset;  // solids touch within this gap
constexpr float kSkin = engine::Rigidbody::kSkin;                        // a mover stops this short of a face
constexpr int kStepLimit = 20000;    // a turn that has not settled by then is stuck

// The world box of a collider on an upright object (BoxCollider::WorldBox, scale 1).
OrientedBox UprightBox(Vec3 position, Quat rotation, Vec3 size, Vec3 center) {
  OrientedBox box = OrientedBox::FromYaw({}, size, rotation.Yaw());
  box.center = position + box.axisX * center.x + Vec3{0, center.y, 0} + box.axisZ * center.z;
  return box;
}

// The world box of a cell's volume: the cell object lies turned a quarter about x (BoxCollider::WorldBox,
// tilted case).
OrientedBox CellBox(Vec3 position, Vec3 size) {
  const Quat rotation = Quat::Euler(90, 0, 0);
  const Vec3 up = rotation * Vec3{0, 1, 0};
  const Vec3 half = size * 0.5f;
  const Vec3 ax = rotation * Vec3{1, 0, 0}, az = rotation * Vec3{0, 0, 1};
  const Vec3 extent{std::fabs(ax.x) * half.x + std::fabs(up.x) * half.y + std::fabs(az.x) * half.z,
                    std::fabs(ax.y) * half.x + std::fabs(up.y) * half.y + std::fabs(az.y) * half.z,
                    std::fabs(ax.z) * half.x + std::fabs(up.z) * half.y + std::fabs(az.z) * half.z};
  return OrientedBox::FromYaw(position + rotation * Vec3{}, extent * 2.0f, 0);
}

// The physics world's tests: triggers overlap beyond a rounding hair, solids touch within the offset.
bool Overlap(const OrientedBox& a, const Bounds& ab, const OrientedBox& b, const Bounds& bb) {
  return ab.Intersects(bb) && engine::Separation(a, b) < -engine::kBoxOverlapEpsilon;
}
bool Touch(const OrientedBox& a, const Bounds& ab, const OrientedBox& b, const Bounds& bb) {
  return ab.Grown(kContactOffset).Intersects(bb) && engine::Separation(a, b) < kContactOffset;
}


// std::lround for the board's small values, without the library call: the integer part, one further
// when the fraction (exact in floating point) reaches a half.
int RoundHalfAway(float v) {
  int t = static_cast<int>(v);
  const float fraction = v - static_cast<float>(t);
  if (fraction >= 0.5f) ++t;
  else if (fraction <= -0.5f) --t;
  return t;
}
int FloorOf(float v) {
  const int t = static_cast<int>(v);
  return static_cast<float>(t) > v ? t - 1 : t;
}
int CeilOf(float v) {
  const int t = static_cast<int>(v);
  return static_cast<float>(t) < v ? t + 1 : t;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

uint64_t Quantised(float v, float unit) { return static_cast<uint64_t>(static_cast<int64_t>(RoundHalfAway(v / unit))); }

}  // namespace

uint64_t PlayState::Key() const {
  uint64_t h = 0x243f6a8885a308d3ull;
  h = Mix(h, hero.Packed());
  h = Mix(h, static_cast<uint64_t>(lastStop + 1));
  h = Mix(h, chaser.Packed());
  h = Mix(h, static_cast<uint64_t>(chaserBudget));
  h = Mix(h, chaserIndex.Packed());
  h = Mix(h, playerIndex.Packed());
  h = Mix(h, Quantised(heroPos.x, 1e-4f));
  h = Mix(h, Quantised(heroPos.z, 1e-4f));
  h = Mix(h, Quantised(heroRot.Yaw(), 1e-2f));
  h = Mix(h, Quantised(chaserPos.x, 1e-4f));
  h = Mix(h, Quantised(chaserPos.z, 1e-4f));
  h = Mix(h, Quantised(chaserRot.Yaw(), 1e-2f));
  h = Mix(h, static_cast<uint64_t>(step));
  h = Mix(h, frozen ? 1u : 0u);
  h = Mix(h, static_cast<uint64_t>(revertCount));
  for (int i = 0; i < revertCount && i < kMaxReverts; ++i) h = Mix(h, static_cast<uint64_t>(reverts[i]));
  // Where his last answer pointed matters only when a freeze's end sets him walking with cells unspent.
  if (frozen && chaserBudget > 0 && chaserHasTarget) {
    h = Mix(h, Quantised(chaserTarget.x, 1e-4f));
    h = Mix(h, Quantised(chaserTarget.z, 1e-4f));
  }
  return h;
}

uint64_t PlayState::RestKey() const {
  PlayState s = *this;
  for (int& r : s.reverts) r = 0;
  return s.Key();
}

std::string_view TurnEndName(TurnEnd end) {
  switch (end) {
    case TurnEnd::free: return "free";
    case TurnEnd::rest: return "rest";
    case TurnEnd::won: return "won";
    case TurnEnd::trap: return "trap";
    case TurnEnd::caught: return "caught";
    case TurnEnd::outOfMoves: return "out of moves";
  }
  return "?";
}

// [SECTION] the level's volumes

LevelModel::LevelModel(const ParsedLevel& level, ModelSettings settings, std::vector<PickUp> pickUps)
    : level_(level), settings_(settings), pickUps_(std::move(pickUps)),
      grid_(engine::PathGridSettings{engine::PathThreading::Immediate, 1, engine::DiagonalMode::NoDiagonal, 1}) {
  const GridType type = level.data.selectGridType;
  const std::optional<BoardLayout> layout = BoardLayoutOf(type);
  spacing_ = layout ? layout->spacing : 1.0f;
  boardPos_ = layout ? layout->position : Vec3{};
  if (!turn::CharacterBoxesOf(type, boxes_)) boxes_ = {{1, 1, 1}, {}, {1, 1, 1}, {}};
  BuildVolumes();
  BuildPathGrid();
  WorkOutSlides();
}

// The level's volumes with the creation numbers the scene gives them: level start builds the drawn
// elements first (in drawing order), then the outer walls, then the cells; pick-ups are made during play.
void LevelModel::BuildVolumes() {
  const ParsedLevel& level = level_;
  const GridType type = level.data.selectGridType;
  const float s = spacing_;
  int sequence = 0;
  auto volume = [&](Vec3 position, Quat rotation, Vec3 size) {
    Volume v;
    v.box = UprightBox(position, rotation, size, {0, size.y / 2, 0});
    v.bounds = v.box.WorldBounds();
    v.sequence = ++sequence;
    return v;
  };
  blocked_.assign(static_cast<size_t>(level.columns * level.rows), 0);
  solidAt_.assign(static_cast<size_t>(level.columns * level.rows), -1);
  // The drawn elements in drawing order (the top row first, each row from the west), placed as the
  // loader places them; read from the cells so that a board drawn in memory (the generator's) is built
  // exactly as its file will be.
  for (int y = level.rows - 1; y >= 0; --y) {
    for (int x = 0; x < level.columns; ++x) {
      const GridIndex cell(x, y);
      const Vec3 at = CellCentre(type, x, y);
      switch (level.At(cell)) {
        case CellKind::block:
          solidAt_[static_cast<size_t>(y * level.columns + x)] = static_cast<int>(solids_.size());
          solids_.push_back({VolumeKind::block, volume(at, SwipeRotation(SwipeDirection::forward).Normalized(), {s, 1, s}), cell});
          blocked_[static_cast<size_t>(y * level.columns + x)] = 1;
          break;
        case CellKind::trap:
          triggers_.push_back(
              {VolumeKind::trap, volume(at, SwipeRotation(SwipeDirection::forward).Normalized(), {0.6f * s, 0.2f, 0.6f * s}), cell});
          break;
        case CellKind::exit:
          triggers_.push_back({VolumeKind::exit, volume(at, SwipeRotation(level.exitFacing).Normalized(), {0.8f * s, 1, 0.8f * s}), cell});
          break;
        case CellKind::tutorialMarker:
          triggers_.push_back(
              {VolumeKind::marker, volume(at, SwipeRotation(SwipeDirection::forward).Normalized(), {0.8f * s, 1, 0.8f * s}), cell});
          break;
        default: break;
      }
    }
  }
  const Vec3 lo = CellCentre(type, 0, 0) - Vec3{s / 2, 0, s / 2};
  const Vec3 hi = CellCentre(type, level.columns - 1, level.rows - 1) + Vec3{s / 2, 0, s / 2};
  const float t = s, w = hi.x - lo.x, d = hi.z - lo.z;
  const Vec3 walls[4][2] = {{{(lo.x + hi.x) / 2, 0, hi.z + t / 2}, {w + 2 * t, 1, t}},
                            {{(lo.x + hi.x) / 2, 0, lo.z - t / 2}, {w + 2 * t, 1, t}},
                            {{hi.x + t / 2, 0, (lo.z + hi.z) / 2}, {t, 1, d}},
                            {{lo.x - t / 2, 0, (lo.z + hi.z) / 2}, {t, 1, d}}};
  wallsFrom_ = solids_.size();
  for (const auto& wall : walls) solids_.push_back({VolumeKind::wall, volume(wall[0], Quat::Identity(), wall[1]), {}});

  // The cells, column by column as the board generates them; their creation numbers come last.
  cells_.resize(static_cast<size_t>(level.columns * level.rows));
  const float side = turn::kCellVolumeShare * s;
  for (int i = 0; i < level.columns; ++i) {
    for (int j = 0; j < level.rows; ++j) {
      Volume v;
      v.box = CellBox(Centre({i, j}), {side, side, 2.0f});
      v.bounds = v.box.WorldBounds();
      v.sequence = ++sequence;
      cells_[static_cast<size_t>(j * level.columns + i)] = v;
    }
  }

  // Pick-ups are made during play, after the board: their creation numbers follow the cells'.
  for (const PickUp& p : pickUps_) {
    Volume v;
    v.box = UprightBox(p.position, Quat::Identity(), {turn::kPickUpShare * s, turn::kPickUpHeight, turn::kPickUpShare * s},
                       {0, turn::kPickUpHeight / 2, 0});
    v.bounds = v.box.WorldBounds();
    v.sequence = ++sequence;
    pickUpVolumes_.push_back(v);
  }

  // The widest half of a cell's volume and of a block: how far off the near-cell searches look.
  for (const Volume& v : cells_) cellExtent_ = std::max({cellExtent_, (v.bounds.max.x - v.bounds.min.x) / 2, (v.bounds.max.z - v.bounds.min.z) / 2});
  for (size_t i = 0; i < wallsFrom_; ++i) {
    const Bounds& b = solids_[i].v.bounds;
    blockExtent_ = std::max({blockExtent_, (b.max.x - b.min.x) / 2, (b.max.z - b.min.z) / 2});
  }
}

// The chase's path grid, as the board builds it: blocks and traps are not walkable.
void LevelModel::BuildPathGrid() {
  const ParsedLevel& level = level_;
  grid_.SetSize(level.columns, level.rows);
  for (int y = 0; y < level.rows; ++y) {
    for (int x = 0; x < level.columns; ++x) {
      CellKind kind = level.At({x, y});
      if (kind == CellKind::block || kind == CellKind::trap) grid_.SetWalkable({x, y}, false);
    }
  }
  const size_t cells = static_cast<size_t>(level.columns) * static_cast<size_t>(level.rows);
  stepCache_.assign(cells * cells, -1);
}

// The board's own slides from every cell, and the fewest slides from each cell to the exit.
void LevelModel::WorkOutSlides() {
  const ParsedLevel& level = level_;
  const size_t cells = static_cast<size_t>(level.columns) * static_cast<size_t>(level.rows);
  slides_.resize(cells * 4);
  for (int y = 0; y < level.rows; ++y)
    for (int x = 0; x < level.columns; ++x)
      for (int k = 0; k < 4; ++k) {
        const SlideResult r = level.Slide({x, y}, static_cast<SwipeDirection>(k));
        slides_[static_cast<size_t>(y * level.columns + x) * 4 + static_cast<size_t>(k)] = {r.rest, r.end, !r.passed.empty()};
      }
  // Relaxed until nothing changes (a board has at most 81 cells).
  slidesToExit_.assign(cells, kNoWay);
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t c = 0; c < cells; ++c)
      for (size_t k = 0; k < 4; ++k) {
        const BoardSlide& b = slides_[c * 4 + k];
        int via = kNoWay;
        if (b.end == SlideEnd::exit) via = 1;
        else if (b.end == SlideEnd::wall && level.OnBoard(b.rest))
          via = std::min(kNoWay, slidesToExit_[static_cast<size_t>(b.rest.y * level.columns + b.rest.x)] + 1);
        if (via < slidesToExit_[c]) slidesToExit_[c] = via, changed = true;
      }
  }
}

Vec3 LevelModel::Centre(GridIndex c) const {
  // A cell's world position: the board's position plus its place on the lattice (TileManager).
  const int column = c.x - level_.columns / 2, row = c.y - level_.rows / 2;  // whole cells, as TileManager
  return boardPos_ + Vec3{spacing_ * static_cast<float>(column), 0, spacing_ * static_cast<float>(row)};
}

std::optional<GridIndex> LevelModel::CellUnder(Vec3 p) const {
  // TileManager::CellUnder: the cell whose square holds the point.
  const Vec3 local = p - boardPos_;
  const auto axis = [this](float offset, int count) {
    return static_cast<long>(std::floor(offset / spacing_ + 0.5f)) + count / 2;
  };
  const long i = axis(local.x, level_.columns);
  const long j = axis(local.z, level_.rows);
  if (i < 0 || j < 0 || i >= level_.columns || j >= level_.rows) return std::nullopt;
  return GridIndex(static_cast<int>(i), static_cast<int>(j));
}

std::optional<GridIndex> LevelModel::NearestCell(Vec3 p) const {
  // As the driver names a place: the nearest centre by |dx| + |dz|, the first of equals column by column.
  // The two distances are independent, so the nearest lies within one cell of the rounded one (clamped
  // to the board): only those are compared, in the same order.
  const Vec3 local = p - boardPos_;
  const int ci = std::clamp(RoundHalfAway(local.x / spacing_) + level_.columns / 2, 0, level_.columns - 1);
  const int cj = std::clamp(RoundHalfAway(local.z / spacing_) + level_.rows / 2, 0, level_.rows - 1);
  std::optional<GridIndex> best;
  float bestDistance = 0;
  for (int i = std::max(0, ci - 1); i <= std::min(level_.columns - 1, ci + 1); ++i) {
    for (int j = std::max(0, cj - 1); j <= std::min(level_.rows - 1, cj + 1); ++j) {
      const Vec3 c = Centre({i, j});
      const float d = std::fabs(c.x - p.x) + std::fabs(c.z - p.z);
      if (!best || d < bestDistance) best = GridIndex(i, j), bestDistance = d;
    }
  }
  if (!best || bestDistance > spacing_) return std::nullopt;
  return best;
}

bool LevelModel::Blocked(GridIndex c) const {
  if (!level_.OnBoard(c)) return false;
  return blocked_[static_cast<size_t>(c.y * level_.columns + c.x)] != 0;
}

bool LevelModel::BlockBetween(GridIndex a, GridIndex b) const {
  return rules::BlockBetween(a, b, [this](GridIndex c) { return Blocked(c); });
}

std::optional<GridIndex> LevelModel::NextStep(GridIndex from, GridIndex goal) const {
  if (!level_.OnBoard(from) || !level_.OnBoard(goal)) return std::nullopt;
  const size_t n = static_cast<size_t>(level_.columns) * static_cast<size_t>(level_.rows);
  const size_t a = static_cast<size_t>(from.y) * static_cast<size_t>(level_.columns) + static_cast<size_t>(from.x);
  const size_t b = static_cast<size_t>(goal.y) * static_cast<size_t>(level_.columns) + static_cast<size_t>(goal.x);
  int32_t& cached = stepCache_[a * n + b];
  if (cached == -1) {
    engine::PathResult r = grid_.FindPathSync(from, goal, engine::DiagonalMode::NoDiagonal);
    if (r.status == engine::PathStatus::Found && r.path && r.path->NodeCount() >= 2) {
      cached = static_cast<int32_t>(r.path->Index(1).Packed());
    } else {
      cached = -2;
    }
  }
  if (cached < 0) return std::nullopt;
  return GridIndex::FromPacked(static_cast<uint32_t>(cached));
}

PlayState LevelModel::Start() const {
  PlayState s;
  // Where level start puts the characters: their start cells' centres, facing as drawn. (An object keeps
  // every rotation it is given normalised, so the model does too.)
  const GridType type = level_.data.selectGridType;
  s.heroPos = CellCentre(type, level_.playerCell.x, level_.playerCell.y);
  s.heroRot = SwipeRotation(level_.playerFacing).Normalized();
  s.chaserPos = CellCentre(type, level_.chaserCell.x, level_.chaserCell.y);
  s.chaserRot = SwipeRotation(level_.chaserFacing).Normalized();
  s.hero = NearestCell(s.heroPos).value_or(level_.playerCell);
  s.chaser = NearestCell(s.chaserPos).value_or(level_.chaserCell);
  s.chaserFacing = QuarterOf(s.chaserRot.Yaw());
  s.chaserIndex = level_.chaserCell;
  s.playerIndex = level_.playerCell;
  s.movesLeft = level_.data.levelMoves;
  s.step = level_.data.enemyMoveStep;
  return s;
}

// [SECTION] one turn

// The game's objects that take part in a turn, and the physics world's pairs between them.
struct TurnSimulation {
  const LevelModel& m;
  const bool chaserOn;

  // The hero (PlayerController): position, rotation, movement flags, his box.
  Vec3 heroPos;
  Quat heroRot;
  bool isMove = false, isAlive = true, heroBoxOn = true, blockedLastStep = false;
  int lastStop = -1;
  int stopTimer = -1;   // steps until StopPlayer after a trap
  int doorTimer = -1;   // steps until AllowPlayerToMove after a door exit
  // The chaser (EnemyBehavior) and the shared counters.
  Vec3 chaserPos, targetPos;
  Quat chaserRot;
  GridIndex currentIndex, playerIndex;
  bool allowToMove = false, chaserEnabled = true, bodyOn = true;
  bool hasTarget = false;  // an answer found a path (before that he has nowhere to walk)
  int enemyMove = 0;
  int moves = 0;
  int step = 0;          // ENEMY_MOVE_STEP
  bool frozen = false;   // EnemyType STATIC
  int revertCount = 0;   // the freezes' scheduled ends, fixed steps from now, soonest first
  int reverts[PlayState::kMaxReverts] = {};
  std::vector<GridIndex> pending;  // path requests not answered yet (their start cells)
  std::vector<GridIndex> goals;
  // Outcomes.
  bool caught = false, trapped = false, escaped = false, defeated = false;
  rules::Outcome outcome = rules::Outcome::none;
  GridIndex caughtHero{}, caughtChaser{};
  std::optional<GridIndex> heroStop;  // where the slide ended, once it has
  std::vector<GridIndex> heroPath, chaserPath;

  // Pairs alive after the last physics step, per moving volume.
  std::vector<int> heroSolids, heroTriggers, heroCells, sensorCells, bodyCells, heroPickUps;
  bool heroDetect = false, sensorDetect = false;
  // Where the moving volumes stood at the last physics step (their pairs above belong there).
  bool heroSeen = false, chaserSeen = false, seenHeroBoxOn = false, seenBodyOn = false;
  Vec3 seenHeroPos{}, seenChaserPos{};
  Quat seenHeroRot{}, seenChaserRot{};
  OrientedBox heroNow{}, sensorNow{}, detectionNow{};  // placed at the last physics step
  Bounds heroNowBounds{}, sensorNowBounds{}, detectionNowBounds{};

  TurnSimulation(const LevelModel& model, const PlayState& s)
      : m(model), chaserOn(!model.settings_.ignoreChaser), heroPos(s.heroPos), heroRot(s.heroRot),
        lastStop(s.lastStop), chaserPos(s.chaserPos), targetPos(s.chaserPos), chaserRot(s.chaserRot),
        currentIndex(s.chaserIndex), playerIndex(s.playerIndex), bodyOn(chaserOn), enemyMove(s.chaserBudget),
        moves(s.movesLeft), step(s.step), frozen(s.frozen), revertCount(std::min(s.revertCount, PlayState::kMaxReverts)) {
    if (!chaserOn) chaserEnabled = false;
    for (int i = 0; i < revertCount; ++i) reverts[i] = s.reverts[i];
    if (s.chaserHasTarget) targetPos = s.chaserTarget, hasTarget = true;
  }

  // A volume's box turned by its object's heading, built once per heading (the headings change only on
  // an aim, an answer or the exit) and moved to the object's position each time.
  struct Placed {
    Quat rotation{};
    OrientedBox box{};
    bool built = false;
    OrientedBox At(Vec3 position, Quat r, Vec3 size, Vec3 center) {
      if (!built || !(r == rotation)) {
        box = OrientedBox::FromYaw({}, size, r.Yaw());
        rotation = r;
        built = true;
      }
      OrientedBox b = box;
      b.center = position + b.axisX * center.x + Vec3{0, center.y, 0} + b.axisZ * center.z;
      return b;
    }
  };
  Placed heroBox_, sensorBox_, bodyBox_, detectionBox_;

  OrientedBox HeroBox() { return heroBox_.At(heroPos, heroRot, m.boxes_.playerSize, m.boxes_.playerCenter); }
  OrientedBox SensorBox() { return sensorBox_.At(heroPos, heroRot, turn::kCellSensorSize, turn::kCellSensorCenter); }
  OrientedBox BodyBox() {
    return bodyBox_.At(chaserPos, chaserRot, {turn::kChaserBodySide, turn::kChaserBodyHeight, turn::kChaserBodySide},
                       {0, turn::kChaserBodyHeight / 2, 0});
  }
  OrientedBox DetectionBox() {
    return detectionBox_.At(chaserPos, chaserRot, m.boxes_.detectionSize, m.boxes_.detectionCenter);
  }

  LevelModel::HeroPlace& Place() const {
    LevelModel::HeroKey key{};
    const float v[7] = {heroPos.x, heroPos.y, heroPos.z, heroRot.x, heroRot.y, heroRot.z, heroRot.w};
    std::memcpy(key.bits, v, sizeof v);
    key.bits[7] = heroBoxOn ? 1u : 0u;
    return m.heroPlaces_[key];
  }

  // Cells within one of the cell holding `p` (the moving volumes never reach further) whose volumes,
  // `extent` wide either side of their centres, can meet `reach`. Every caller tests the bounds again,
  // so this only saves looking at cells too far off; it never changes what is found.
  template <class Fn>
  void NearCells(Vec3 p, const Bounds& reach, float extent, Fn&& fn) const {
    const Vec3 local = p - m.boardPos_;
    const int columns = m.level_.columns, rows = m.level_.rows;
    const int ci = RoundHalfAway(local.x / m.spacing_) + columns / 2;
    const int cj = RoundHalfAway(local.z / m.spacing_) + rows / 2;
    const float margin = extent + kContactOffset + 1e-3f;
    const int iLo = std::max({0, ci - 1, FloorOf((reach.min.x - margin - m.boardPos_.x) / m.spacing_) + columns / 2});
    const int iHi = std::min({columns - 1, ci + 1, CeilOf((reach.max.x + margin - m.boardPos_.x) / m.spacing_) + columns / 2});
    const int jLo = std::max({0, cj - 1, FloorOf((reach.min.z - margin - m.boardPos_.z) / m.spacing_) + rows / 2});
    const int jHi = std::min({rows - 1, cj + 1, CeilOf((reach.max.z + margin - m.boardPos_.z) / m.spacing_) + rows / 2});
    for (int i = iLo; i <= iHi; ++i)
      for (int j = jLo; j <= jHi; ++j) fn(j * columns + i);
  }

  // The solids the hero's box can reach within a step: the blocks of the cells around him and the walls
  // (a block further off lies more than half a spacing beyond his box).
  template <class Fn>
  void NearSolids(Vec3 p, const Bounds& reach, Fn&& fn) const {
    NearCells(p, reach, m.blockExtent_, [&](int c) {
      const int i = m.solidAt_[static_cast<size_t>(c)];
      if (i >= 0) fn(m.solids_[static_cast<size_t>(i)]);
    });
    for (size_t i = m.wallsFrom_; i < m.solids_.size(); ++i) fn(m.solids_[i]);
  }

  // --- path requests (EnemyBehavior::FindPath, TileManager::FindPath, PathRequestCallback)
  void FindPath() {
    if (!chaserOn || frozen || step < 1) return;
    // The goal is read now; the answer waits for the start of the next fixed step.
    pending.push_back(currentIndex);
    goals.push_back(playerIndex);
  }
  void Answer(GridIndex from, GridIndex goal) {
    std::optional<GridIndex> next = m.NextStep(from, goal);
    if (!next) return;  // no path, or a path of the chaser's own cell: nothing changes
    targetPos = m.Centre(*next);
    hasTarget = true;
    if (enemyMove >= 1) {
      const Vec3 toward = targetPos - chaserPos;
      if (toward.Length() > 0) chaserRot = Quat::LookRotation(toward).Normalized();
    }
    allowToMove = true;
  }
  void DeliverAnswers() {
    for (size_t i = 0; i < pending.size(); ++i) Answer(pending[i], goals[i]);
    pending.clear();
    goals.clear();
  }

  // --- the outcomes (PlayerController, DetectPlayerAndAttack, EnemyBehavior)
  void PlayerEscape() {
    enemyMove = -99;
    allowToMove = false;
  }
  // The first outcome reached is the attempt's; no other is detected after it.
  bool Reach(rules::Outcome o) {
    if (!rules::OutcomeOpen(outcome)) return false;
    outcome = o;
    return true;
  }
  void StopAgainst() {
    if (!isMove) return;  // a turn on the spot that brings the box against a wall is not a stop
    isMove = false;
    lastStop = currentDirection;
    if (!heroStop) heroStop = m.NearestCell(heroPos);
    if (rules::OutOfMoves(moves) && Reach(rules::Outcome::outOfMoves)) {
      isAlive = false;
      defeated = true;
      PlayerEscape();
      enemyMove = 0;
      allowToMove = false;
    }
  }
  void EnterTrap(GridIndex cell) {
    if (!Reach(rules::Outcome::trapped)) return;
    if (!heroStop) heroStop = cell;
    heroBoxOn = false;
    ForgetHeroBoxPairs();
    stopTimer = rules::kTrapStopSteps;
    PlayerEscape();
    enemyMove = 0;
    trapped = true;
  }
  void Escape() {
    if (!Reach(rules::Outcome::won)) return;
    if (!heroStop) heroStop = m.level_.exitCell;
    heroBoxOn = false;
    ForgetHeroBoxPairs();
    PlayerEscape();
    enemyMove = 0;
    escaped = true;
    // The hero is put on the exit, facing the way out.
    heroPos = CellCentre(m.level_.data.selectGridType, m.level_.exitCell.x, m.level_.exitCell.y);
    heroRot = SwipeRotation(m.level_.exitFacing).Normalized();
    if (m.level_.exitKind == EscapeKind::door) {
      isMove = false;
      isAlive = false;
      doorTimer = rules::kDoorWaitSteps;
    }
  }
  // --- the power-ups (FreezeEnemyPowerUp, SlowSpeedPowerUp)
  void Freeze(float revertTime) {
    if (!chaserOn) return;
    frozen = true;
    allowToMove = false;
    // The end is scheduled in simulation time; the model counts it in fixed steps.
    const int due = static_cast<int>(std::lround(revertTime / kFixedStep));
    // Kept soonest first; when all places are taken the latest goes (it ends only a later freeze).
    if (revertCount == PlayState::kMaxReverts) {
      if (reverts[revertCount - 1] <= due) return;
      --revertCount;
    }
    int i = revertCount++;
    for (; i > 0 && reverts[i - 1] > due; --i) reverts[i] = reverts[i - 1];
    reverts[i] = due;
  }
  void Slow() {
    if (step >= 1) step -= 1;
  }
  void RevertFreeze() {
    frozen = false;
    allowToMove = true;
  }
  // A fixed step begins: the scheduled ends come a step nearer. (Those that come due run at the end of
  // the step, as the game's scheduled calls do: RevertDue.)
  void TickReverts() {
    for (int i = 0; i < revertCount; ++i) --reverts[i];
  }
  void RevertDue() {
    int kept = 0;
    bool due = false;
    for (int i = 0; i < revertCount; ++i) {
      if (reverts[i] <= 0) due = true;
      else reverts[kept++] = reverts[i];
    }
    revertCount = kept;
    if (due) RevertFreeze();
  }
  void EnterPickUp(int index) {
    const PickUp& p = m.pickUps_[static_cast<size_t>(index)];
    if (p.kind == PickUpKind::freeze) Freeze(p.revertTime);
    else Slow();
  }

  // The hero's box overlaps an exit or a trap now: met in this very step (earlier, and his box would be
  // off), so that outcome wins over a catch in the same step.
  bool HeroBoxMeetsExitOrTrap() const {
    if (!heroBoxOn) return false;
    for (int id : heroTriggers)
      for (const auto& t : m.triggers_)
        if (t.v.sequence == id && (t.kind == LevelModel::VolumeKind::trap || t.kind == LevelModel::VolumeKind::exit))
          return true;
    return false;
  }
  void Detect(Vec3 heroObjectPos) {
    if (!rules::CatchAllowed(outcome, heroBoxOn, HeroBoxMeetsExitOrTrap())) return;
    // A catch needs a clear line between the cells the two stand in.
    const std::optional<GridIndex> chaserCell = m.CellUnder(chaserPos);
    const std::optional<GridIndex> heroCell = m.CellUnder(heroObjectPos);
    if (chaserCell && heroCell && m.BlockBetween(*chaserCell, *heroCell)) return;
    Reach(rules::Outcome::caught);
    if (!heroStop) heroStop = m.NearestCell(heroPos);
    caughtHero = m.NearestCell(heroPos).value_or(GridIndex{});
    caughtChaser = m.NearestCell(chaserPos).value_or(GridIndex{});
    caught = true;
    bodyOn = false;
    bodyCells.clear();
    chaserSeen = false;
    chaserEnabled = false;
    allowToMove = false;
    enemyMove = 0;
    isMove = false;
    isAlive = false;
  }
  void ChaserEntersCell(int cell) {
    if (!chaserEnabled) return;
    const GridIndex index(cell % m.level_.columns, cell / m.level_.columns);
    const rules::ChaserStep walk = rules::EnterCell(index == currentIndex, enemyMove);
    enemyMove = walk.budget;
    switch (walk.entry) {
      case rules::CellEntry::learnt: currentIndex = index; break;
      case rules::CellEntry::counted:
        currentIndex = index;
        chaserPath.push_back(index);
        FindPath();
        break;
      case rules::CellEntry::walkEnds: allowToMove = false; break;
    }
  }
  void PlayerCell(int cell) {
    const GridIndex index(cell % m.level_.columns, cell / m.level_.columns);
    if (playerIndex != index) {
      playerIndex = index;
      heroPath.push_back(index);
    }
  }
  void ForgetHeroBoxPairs() {
    heroSeen = false;
    heroPickUps.clear();
    heroSolids.clear();
    heroTriggers.clear();
    heroCells.clear();
    heroDetect = false;
  }

  int currentDirection = -1;

  // --- the fixed step's movers
  Vec3 MoveHero(Vec3 delta) {
    // Rigidbody::Move: axis by axis (x, z, y), each swept against the solids, stopping a skin short.
    if (!heroBoxOn) {
      heroPos = heroPos + delta;
      return delta;
    }
    LevelModel::HeroPlace& place = Place();
    if (place.moveKnown) {
      heroPos = heroPos + place.moved;
      return place.moved;
    }
    const OrientedBox own = HeroBox();
    Vec3 moved{};
    const float along[3] = {delta.x, delta.z, delta.y};
    const Vec3 units[3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    for (int axis = 0; axis < 3; ++axis) {
      const float distance = std::fabs(along[axis]);
      if (distance == 0) continue;
      const Vec3 dir = units[axis] * (along[axis] < 0 ? -1.0f : 1.0f);
      float allowed = distance;
      const OrientedBox here = own.Translated(moved);
      const Bounds from = here.WorldBounds();
      const Bounds to = here.Translated(dir * distance).WorldBounds();
      Bounds swept{{std::min(from.min.x, to.min.x), std::min(from.min.y, to.min.y), std::min(from.min.z, to.min.z)},
                   {std::max(from.max.x, to.max.x), std::max(from.max.y, to.max.y), std::max(from.max.z, to.max.z)}};
      swept = swept.Grown(kSkin);
      NearSolids(heroPos, swept, [&](const LevelModel::LevelVolume& o) {
        if (!swept.Intersects(o.v.bounds)) return;
        if (auto hit = engine::SweepDistance(here, dir, distance + kSkin, o.v.box, kSkin))
          allowed = std::min(allowed, std::max(0.0f, *hit - kSkin));
      });
      moved += dir * allowed;
    }
    heroPos = heroPos + moved;
    place.moved = moved;
    place.moveKnown = true;
    return moved;
  }

  void HeroFixedStep() {
    if (stopTimer >= 0 && stopTimer-- == 0) {
      isMove = false;
      isAlive = false;
    }
    if (doorTimer >= 0 && doorTimer-- == 0) {
      isMove = true;
      isAlive = true;
    }
    if (!(isMove && isAlive)) {
      blockedLastStep = false;
      return;
    }
    lastStop = -1;
    const Vec3 forward = heroRot * Vec3{0, 0, 1};
    const Vec3 delta = forward * turn::kPlayerSpeed * kFixedStep;
    const Vec3 moved = MoveHero(delta);
    const rules::Headway headway = rules::SlideHeadway(delta, moved, blockedLastStep);
    if (headway.stop) ReportPushedContact(delta);
    blockedLastStep = headway.blocked && isMove;
  }

  void ReportPushedContact(Vec3 delta) {
    // A push into a solid the box already touches raises no contact: the slide reports it itself.
    if (!heroBoxOn) return;
    const Vec3 ahead = delta.Normalized() * (2 * kContactOffset);
    const OrientedBox wanted = HeroBox().Translated(ahead);
    for (const auto& o : m.solids_) {
      if (engine::Separation(wanted, o.v.box) >= 0) continue;
      StopAgainst();
      return;
    }
  }

  void ChaserFixedStep() {
    if (!chaserEnabled) return;
    if (!rules::ChaserKeepsWalking(enemyMove)) allowToMove = false;
    if (allowToMove && hasTarget) chaserPos = Vec3::MoveTowards(chaserPos, targetPos, turn::kChaserSpeed * kFixedStep);
    // Arrived where the last path pointed with no answer on its way (no path came): he waits there and
    // keeps his cells.
    const bool arrived = !hasTarget || chaserPos == targetPos;
    if (allowToMove && arrived && pending.empty()) allowToMove = false;
  }

  // --- the physics step: pairs that began raise their events, lower creation numbers first
  enum class Kind { heroDetect, heroSolid, heroTrigger, heroCell, heroPickUp, sensorDetect, sensorCell, bodyCell };
  struct Event {
    int lo, hi;
    Kind kind;
    int payload;
  };

  std::vector<Event> events;
  std::vector<int> solids, triggers, hCells, sCells, bCells, hPickUps;  // this step's pairs (scratch)

  // Creation numbers: the hero's box 1, his sensor 2, the chaser's body 3, the detection box 4, then
  // the level's volumes.
  static constexpr int kHeroBox = 1, kSensor = 2, kBody = 3, kDetection = 4, kLevel = 100;
  static bool Began(const std::vector<int>& before, int id) {
    return std::find(before.begin(), before.end(), id) == before.end();
  }

  // One physics step: the boxes placed, the pairs each moving volume is in, the pairs that began raising
  // their events (when `dispatch`), in the physics world's order.
  void Physics(bool dispatch) {
    events.clear();
    solids.clear();
    triggers.clear();
    hCells.clear();
    sCells.clear();
    bCells.clear();
    hPickUps.clear();

    // A volume that has not moved since the last step meets the same still volumes as then: its pairs
    // are kept, not tested again (the chaser's walk leaves the hero standing for most of a turn, and the
    // hero's slide the chaser). Only the detection box, carried by the chaser, is tested whenever either
    // moved.
    const bool heroStill = heroSeen && heroPos == seenHeroPos && heroRot == seenHeroRot && heroBoxOn == seenHeroBoxOn;
    const bool chaserStill = chaserSeen && chaserPos == seenChaserPos && chaserRot == seenChaserRot && bodyOn == seenBodyOn;
    LevelModel::HeroPlace* place = PlaceHero(heroStill);
    bool hDetect = heroDetect, sDetect = sensorDetect;
    DetectionPairs(heroStill, chaserStill, hDetect, sDetect);
    HeroPairs(place);
    if (!chaserStill && bodyOn) BodyPairs();
    heroSeen = true, seenHeroPos = heroPos, seenHeroRot = heroRot, seenHeroBoxOn = heroBoxOn;
    chaserSeen = true, seenChaserPos = chaserPos, seenChaserRot = chaserRot, seenBodyOn = bodyOn;
    if (dispatch) CollectEvents(heroStill, chaserStill, hDetect, sDetect);
    if (!heroStill) {
      heroSolids.swap(solids);
      heroTriggers.swap(triggers);
      heroCells.swap(hCells);
      sensorCells.swap(sCells);
      heroPickUps.swap(hPickUps);
    }
    if (!chaserStill) bodyCells.swap(bCells);
    heroDetect = hDetect;
    sensorDetect = sDetect;
    DispatchEvents();
  }

  // The hero's boxes, placed once a step and kept while he stands still; what they meet is looked up by
  // his place.
  LevelModel::HeroPlace* PlaceHero(bool heroStill) {
    LevelModel::HeroPlace* place = nullptr;
    if (!heroStill) {
      place = &Place();
      if (!place->pairsKnown) {
        place->box = HeroBox(), place->boxBounds = place->box.WorldBounds();
        place->sensor = SensorBox(), place->sensorBounds = place->sensor.WorldBounds();
      }
      heroNow = place->box, heroNowBounds = place->boxBounds;
      sensorNow = place->sensor, sensorNowBounds = place->sensorBounds;
    }
    return place;
  }

  // The hero's box and sensor against the detection box, whenever either character moved.
  void DetectionPairs(bool heroStill, bool chaserStill, bool& hDetect, bool& sDetect) {
    if (!(heroStill && chaserStill)) {
      if (!chaserStill) detectionNow = DetectionBox(), detectionNowBounds = detectionNow.WorldBounds();
      hDetect = heroBoxOn && chaserOn && Overlap(heroNow, heroNowBounds, detectionNow, detectionNowBounds);
      sDetect = chaserOn && Overlap(sensorNow, sensorNowBounds, detectionNow, detectionNowBounds);
    }
  }

  // What the hero's box and sensor meet at his place: known from an earlier visit, or tested now.
  void HeroPairs(LevelModel::HeroPlace* place) {
    if (place && place->pairsKnown) {
      solids = place->solids;
      triggers = place->triggers;
      hCells = place->cells;
      sCells = place->sensorCells;
      hPickUps = place->pickUps;
    } else if (place) {
      if (heroBoxOn) {
        const OrientedBox& hero = heroNow;
        const Bounds& hb = heroNowBounds;
        NearSolids(heroPos, hb, [&](const LevelModel::LevelVolume& o) {
          if (Touch(hero, hb, o.v.box, o.v.bounds)) solids.push_back(o.v.sequence);
        });
        for (const auto& o : m.triggers_)
          if (Overlap(hero, hb, o.v.box, o.v.bounds)) triggers.push_back(o.v.sequence);
        NearCells(heroPos, hb, m.cellExtent_, [&](int c) {
          const auto& v = m.cells_[static_cast<size_t>(c)];
          if (Overlap(hero, hb, v.box, v.bounds)) hCells.push_back(c);
        });
        for (size_t k = 0; k < m.pickUpVolumes_.size(); ++k) {
          const auto& v = m.pickUpVolumes_[k];
          if (Overlap(hero, hb, v.box, v.bounds)) hPickUps.push_back(static_cast<int>(k));
        }
      }
      const OrientedBox& sensor = sensorNow;
      const Bounds& sb = sensorNowBounds;
      NearCells(heroPos, sb, m.cellExtent_, [&](int c) {
        const auto& v = m.cells_[static_cast<size_t>(c)];
        if (Overlap(sensor, sb, v.box, v.bounds)) sCells.push_back(c);
      });
      place->solids = solids;
      place->triggers = triggers;
      place->cells = hCells;
      place->sensorCells = sCells;
      place->pickUps = hPickUps;
      place->pairsKnown = true;
    }
  }

  // The cells the chaser's body is in.
  void BodyPairs() {
    const OrientedBox body = BodyBox();
    const Bounds bb = body.WorldBounds();
    NearCells(chaserPos, bb, m.cellExtent_, [&](int c) {
      const auto& v = m.cells_[static_cast<size_t>(c)];
      if (Overlap(body, bb, v.box, v.bounds)) bCells.push_back(c);
    });
  }

  // The pairs that began in this step, each an event.
  void CollectEvents(bool heroStill, bool chaserStill, bool hDetect, bool sDetect) {
    if (hDetect && !heroDetect) events.push_back({kHeroBox, kDetection, Kind::heroDetect, 0});
    if (!heroStill) {
      for (int id : solids)
        if (Began(heroSolids, id)) events.push_back({kHeroBox, kLevel + id, Kind::heroSolid, id});
      for (int id : triggers)
        if (Began(heroTriggers, id)) events.push_back({kHeroBox, kLevel + id, Kind::heroTrigger, id});
      for (int c : hCells)
        if (Began(heroCells, c)) events.push_back({kHeroBox, kLevel + m.cells_[static_cast<size_t>(c)].sequence, Kind::heroCell, c});
      for (int k : hPickUps)
        if (Began(heroPickUps, k))
          events.push_back({kHeroBox, kLevel + m.pickUpVolumes_[static_cast<size_t>(k)].sequence, Kind::heroPickUp, k});
    }
    if (sDetect && !sensorDetect) events.push_back({kSensor, kDetection, Kind::sensorDetect, 0});
    if (!heroStill) {
      for (int c : sCells)
        if (Began(sensorCells, c)) events.push_back({kSensor, kLevel + m.cells_[static_cast<size_t>(c)].sequence, Kind::sensorCell, c});
    }
    if (!chaserStill) {
      for (int c : bCells)
        if (Began(bodyCells, c)) events.push_back({kBody, kLevel + m.cells_[static_cast<size_t>(c)].sequence, Kind::bodyCell, c});
    }
  }

  // The events of the step in the physics world's order: lower creation numbers first.
  void DispatchEvents() {
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi; });
    for (const Event& e : events) {
      switch (e.kind) {
        case Kind::heroDetect:
          // The hero's box must still take part: an exit or a trap earlier in this step took it away.
          if (heroBoxOn) Detect(heroPos);
          break;
        case Kind::heroSolid:
          if (heroBoxOn) StopAgainst();
          break;
        case Kind::heroTrigger: {
          if (!heroBoxOn) break;
          for (const auto& t : m.triggers_) {
            if (t.v.sequence != e.payload) continue;
            if (t.kind == LevelModel::VolumeKind::trap) EnterTrap(t.cell);
            if (t.kind == LevelModel::VolumeKind::exit) Escape();
          }
          break;
        }
        case Kind::heroCell: PlayerCell(e.payload); break;
        case Kind::heroPickUp: EnterPickUp(e.payload); break;
        case Kind::sensorDetect: Detect(heroPos); break;
        case Kind::sensorCell: PlayerCell(e.payload); break;
        case Kind::bodyCell:
          if (bodyOn) ChaserEntersCell(e.payload);
          break;
      }
    }
  }

  void Step() {
    TickReverts();
    DeliverAnswers();
    HeroFixedStep();
    ChaserFixedStep();
    Physics(true);
    RevertDue();
  }

  bool Settled() const {
    return rules::TurnOver(isMove && heroBoxOn && isAlive, chaserEnabled && allowToMove, !pending.empty());
  }
  // Settled, and the trap's stop and the door's wait have run. (After an exit or a trap the hero may run
  // on without his box, but nothing can catch him any more: the attempt has its outcome.)
  bool Quiet() const {
    if (!Settled()) return false;
    return stopTimer < 0 && doorTimer < 0;
  }
};

TurnResult LevelModel::Swipe(const PlayState& state, SwipeDirection direction) const {
  TurnResult r;
  r.after = state;
  r.heroCell = state.hero;
  r.chaserCell = state.chaser;
  if (state.lastStop == static_cast<int>(direction)) {
    r.end = TurnEnd::free;
    return r;
  }
  if (heroPlaces_.size() > (1u << 14)) heroPlaces_.clear();  // a few hints' worth (a few MB): start afresh
  TurnSimulation sim(*this, state);
  sim.Physics(false);  // the pairs of the resting state
  // A freeze whose end comes due while the hero stands still (before the swipe, or in the pause before
  // it) is over before the swipe; a chaser frozen in mid-walk with cells unspent walks them before the
  // hero may swipe (his input waits for him).
  for (int i = 0; i < sim.revertCount; ++i) sim.reverts[i] -= settings_.pauseSteps;
  sim.RevertDue();
  for (int wait = 0; sim.chaserEnabled && sim.allowToMove && !sim.Settled() && wait < kStepLimit; ++wait) sim.Step();
  if (sim.caught) {
    r.end = TurnEnd::caught;
    r.caughtHero = sim.caughtHero;
    r.caughtChaser = sim.caughtChaser;
    r.heroStop = state.hero;
    return r;
  }
  // Aiming turns the hero on the spot; the next physics step sees his box turned, before the commit.
  const engine::Vec3 euler = sim.heroRot.EulerAngles();
  sim.heroRot = Quat::Euler(euler.x, SwipeHeading(direction), euler.z).Normalized();
  sim.currentDirection = static_cast<int>(direction);
  sim.TickReverts();
  sim.HeroFixedStep();
  sim.ChaserFixedStep();
  sim.Physics(true);
  sim.RevertDue();
  if (sim.isAlive) {
    // A frozen chaser (static) earns nothing for this swipe (nor one the model leaves out).
    const rules::Commit commit = rules::CommitSwipe(false, sim.moves, sim.enemyMove, sim.step, !sim.chaserOn || sim.frozen);
    if (commit.counted) {
      sim.moves = commit.moves;
      sim.enemyMove = commit.chaserBudget;
      if (commit.asksPath) sim.FindPath();
      sim.isMove = true;
    }
  }
  int steps = 0;
  while (!sim.Quiet() && steps < kStepLimit) {
    // A door keeps the hero waiting 3 s while nothing else moves: skip the wait.
    if (sim.doorTimer > 0 && sim.Settled() && !sim.isMove) sim.doorTimer = 0;
    sim.Step();
    ++steps;
  }
  r.steps = steps;

  PlayState& next = r.after;
  next.heroPos = sim.heroPos;
  next.heroRot = sim.heroRot;
  next.chaserPos = sim.chaserPos;
  next.chaserRot = sim.chaserRot;
  next.chaserIndex = sim.currentIndex;
  next.playerIndex = sim.playerIndex;
  next.chaserBudget = std::max(0, sim.enemyMove);
  next.movesLeft = sim.moves;
  next.lastStop = sim.lastStop;
  next.step = sim.step;
  next.frozen = sim.frozen;
  next.revertCount = sim.revertCount;
  for (int i = 0; i < sim.revertCount; ++i) next.reverts[i] = sim.reverts[i];
  next.chaserTarget = sim.hasTarget ? sim.targetPos : Vec3{};
  next.chaserHasTarget = sim.hasTarget;
  next.hero = NearestCell(sim.heroPos).value_or(state.hero);
  next.chaser = NearestCell(sim.chaserPos).value_or(state.chaser);
  next.chaserFacing = QuarterOf(sim.chaserRot.Yaw());
  r.heroPath = std::move(sim.heroPath);
  r.chaserPath = std::move(sim.chaserPath);
  r.heroCell = next.hero;
  r.chaserCell = next.chaser;
  r.caughtHero = sim.caughtHero;
  r.caughtChaser = sim.caughtChaser;
  r.heroStop = sim.heroStop.value_or(next.hero);
  // The turn's one outcome: the first reached.
  switch (sim.outcome) {
    case rules::Outcome::won: r.end = TurnEnd::won; break;
    case rules::Outcome::trapped: r.end = TurnEnd::trap; break;
    case rules::Outcome::caught: r.end = TurnEnd::caught; break;
    case rules::Outcome::outOfMoves: r.end = TurnEnd::outOfMoves; break;
    case rules::Outcome::none:
    case rules::Outcome::timeUp: r.end = TurnEnd::rest; break;
  }
  return r;
}

bool LevelModel::CaughtAtStart() const {
  if (settings_.ignoreChaser) return false;
  TurnSimulation sim(*this, Start());
  sim.heroDetect = sim.sensorDetect = false;
  sim.Physics(true);
  return sim.caught;
}

// [SECTION] search and play

SearchResult ShortestWin(const LevelModel& model, const PlayState& start, long maxTurns) {
  SearchResult out;
  struct Node {
    PlayState state;
    int parent;
    SwipeDirection via;
  };
  std::vector<Node> nodes;
  nodes.push_back({start, -1, SwipeDirection::forward});
  std::unordered_set<uint64_t> seen{start.Key()};
  constexpr SwipeDirection kOrder[] = {SwipeDirection::forward, SwipeDirection::right, SwipeDirection::backward,
                                       SwipeDirection::left};
  auto trace = [&](int index, SwipeDirection last) {
    std::vector<SwipeDirection> swipes{last};
    for (int i = index; nodes[static_cast<size_t>(i)].parent >= 0; i = nodes[static_cast<size_t>(i)].parent)
      swipes.push_back(nodes[static_cast<size_t>(i)].via);
    std::reverse(swipes.begin(), swipes.end());
    return swipes;
  };
  // Nodes are appended in order of moves spent, so one pass over the list is breadth-first.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const PlayState s = nodes[i].state;
    if (s.movesLeft <= 0) continue;
    for (SwipeDirection d : kOrder) {
      if (s.lastStop == static_cast<int>(d)) continue;
      if (!model.settings().allowWaits && model.level().Slide(s.hero, d).passed.empty()) continue;
      if (out.statesVisited >= maxTurns) {
        out.capped = true;
        return out;
      }
      TurnResult t = model.Swipe(s, d);
      ++out.statesVisited;
      if (t.end == TurnEnd::won) {
        out.won = true;
        out.solution = trace(static_cast<int>(i), d);
        return out;
      }
      if (t.end != TurnEnd::rest) continue;
      if (!seen.insert(t.after.Key()).second) continue;
      nodes.push_back({t.after, static_cast<int>(i), d});
    }
  }
  return out;
}

PlayOutcome Play(const LevelModel& model, const std::vector<SwipeDirection>& swipes) {
  PlayOutcome out;
  PlayState s = model.Start();
  for (size_t i = 0; i < swipes.size(); ++i) {
    out.swipe = i;
    out.result = model.Swipe(s, swipes[i]);
    if (out.result.end != TurnEnd::rest && out.result.end != TurnEnd::free) return out;
    s = out.result.after;
  }
  out.swipe = swipes.size();
  out.result.end = TurnEnd::rest;
  out.result.after = s;
  return out;
}

std::string SwipesText(const std::vector<SwipeDirection>& swipes) {
  std::string text;
  for (SwipeDirection d : swipes) {
    if (!text.empty()) text += ' ';
    text += SwipeDirectionName(d);
  }
  return text;
}

}  // namespace game
