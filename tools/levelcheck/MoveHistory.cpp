// The game's move history and undo for the proof (MoveHistory.h): the stacks kept turn by turn, the
// undo, and the volumes it puts down in new places.
#include "tools/levelcheck/MoveHistory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "core/TurnRules.h"
#include "platform/physics/PhysicsWorld.h"

namespace game::levelcheck {

namespace {

using engine::Bounds;
using engine::GridIndex;
using engine::OrientedBox;
using engine::Quat;
using engine::Vec3;

bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// A collider's world box on an upright object (BoxCollider::WorldBox, scale 1), as the model places it.
OrientedBox UprightBox(Vec3 position, Quat rotation, Vec3 size, Vec3 center) {
  OrientedBox box = OrientedBox::FromYaw({}, size, rotation.Yaw());
  box.center = position + box.axisX * center.x + Vec3{0, center.y, 0} + box.axisZ * center.z;
  return box;
}

// A cell's volume: the cell object lies turned a quarter about x.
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
bool Overlap(const OrientedBox& a, const OrientedBox& b) {
  return a.WorldBounds().Intersects(b.WorldBounds()) && engine::Separation(a, b) < -engine::kBoxOverlapEpsilon;
}

// SetEulerAngles(rotation.EulerAngles()), as the history puts a character back.
Quat ThroughEuler(Quat q) { return Quat::Euler(q.EulerAngles()).Normalized(); }

}  // namespace

bool Placement::operator==(const Placement& o) const {
  return SameBits(&position, &o.position, sizeof position) && SameBits(&rotation, &o.rotation, sizeof rotation);
}

bool MoveHistory::operator==(const MoveHistory& o) const {
  return repositioning == o.repositioning && hero == o.hero && chaser == o.chaser;
}

MoveHistoryModel::MoveHistoryModel(const LevelModel& model) : model_(model), level_(model.level()) {
  const GridType type = level_.data.selectGridType;
  const std::optional<BoardLayout> layout = BoardLayoutOf(type);
  spacing_ = layout ? layout->spacing : 1.0f;
  boardPos_ = layout ? layout->position : Vec3{};
  if (!turn::CharacterBoxesOf(type, boxes_)) boxes_ = {{1, 1, 1}, {}, {1, 1, 1}, {}};
  const float s = spacing_;
  // The blocks in drawing order (the top row first, each row from the west), then the outer walls.
  for (int y = level_.rows - 1; y >= 0; --y)
    for (int x = 0; x < level_.columns; ++x)
      if (level_.At({x, y}) == CellKind::block) {
        const OrientedBox b =
            UprightBox(CellCentre(type, x, y), SwipeRotation(SwipeDirection::forward).Normalized(), {s, 1, s}, {0, 0.5f, 0});
        solids_.push_back({b, b.WorldBounds()});
      }
  const Vec3 lo = CellCentre(type, 0, 0) - Vec3{s / 2, 0, s / 2};
  const Vec3 hi = CellCentre(type, level_.columns - 1, level_.rows - 1) + Vec3{s / 2, 0, s / 2};
  const float t = s, w = hi.x - lo.x, d = hi.z - lo.z;
  const Vec3 walls[4][2] = {{{(lo.x + hi.x) / 2, 0, hi.z + t / 2}, {w + 2 * t, 1, t}},
                            {{(lo.x + hi.x) / 2, 0, lo.z - t / 2}, {w + 2 * t, 1, t}},
                            {{hi.x + t / 2, 0, (lo.z + hi.z) / 2}, {t, 1, d}},
                            {{lo.x - t / 2, 0, (lo.z + hi.z) / 2}, {t, 1, d}}};
  for (const auto& wall : walls) {
    const OrientedBox b = UprightBox(wall[0], Quat::Identity(), wall[1], {0, wall[1].y / 2, 0});
    solids_.push_back({b, b.WorldBounds()});
  }
  // The cells, column by column as the board generates them.
  const size_t count = static_cast<size_t>(level_.columns * level_.rows);
  cells_.resize(count);
  cellBounds_.resize(count);
  const float side = turn::kCellVolumeShare * s;
  for (int i = 0; i < level_.columns; ++i)
    for (int j = 0; j < level_.rows; ++j) {
      const int column = i - level_.columns / 2, row = j - level_.rows / 2;
      const Vec3 centre = boardPos_ + Vec3{spacing_ * static_cast<float>(column), 0, spacing_ * static_cast<float>(row)};
      const size_t c = static_cast<size_t>(j * level_.columns + i);
      cells_[c] = CellBox(centre, {side, side, 2.0f});
      cellBounds_[c] = cells_[c].WorldBounds();
      cellOrder_.push_back(static_cast<int>(c));
    }
}

std::optional<GridIndex> MoveHistoryModel::CellUnder(Vec3 p) const {
  const Vec3 local = p - boardPos_;
  const auto axis = [this](float offset, int count) {
    return static_cast<long>(std::floor(offset / spacing_ + 0.5f)) + count / 2;
  };
  const long i = axis(local.x, level_.columns);
  const long j = axis(local.z, level_.rows);
  if (i < 0 || j < 0 || i >= level_.columns || j >= level_.rows) return std::nullopt;
  return GridIndex(static_cast<int>(i), static_cast<int>(j));
}

OrientedBox MoveHistoryModel::HeroBox(Vec3 p, Quat r) const {
  return UprightBox(p, r, boxes_.playerSize, boxes_.playerCenter);
}
OrientedBox MoveHistoryModel::SensorBox(Vec3 p, Quat r) const {
  return UprightBox(p, r, turn::kCellSensorSize, turn::kCellSensorCenter);
}
OrientedBox MoveHistoryModel::BodyBox(Vec3 p, Quat r) const {
  return UprightBox(p, r, {turn::kChaserBodySide, turn::kChaserBodyHeight, turn::kChaserBodySide},
                    {0, turn::kChaserBodyHeight / 2, 0});
}
OrientedBox MoveHistoryModel::DetectionBox(Vec3 p, Quat r) const {
  return UprightBox(p, r, boxes_.detectionSize, boxes_.detectionCenter);
}

std::vector<int> MoveHistoryModel::CellsMet(const OrientedBox& box) const {
  std::vector<int> met;
  const Bounds b = box.WorldBounds();
  for (int c : cellOrder_) {
    const size_t i = static_cast<size_t>(c);
    if (b.Intersects(cellBounds_[i]) && engine::Separation(box, cells_[i]) < -engine::kBoxOverlapEpsilon) met.push_back(c);
  }
  return met;
}

bool MoveHistoryModel::TouchesSolid(const OrientedBox& box, size_t solid) const {
  constexpr float kOffset = engine::PhysicsWorld::kContactOffset;
  const Solid& o = solids_[solid];
  return box.WorldBounds().Grown(kOffset).Intersects(o.bounds) && engine::Separation(box, o.box) < kOffset;
}

bool MoveHistoryModel::BlockBetween(GridIndex a, GridIndex b) const {
  return rules::BlockBetween(a, b, [this](GridIndex c) { return level_.OnBoard(c) && level_.At(c) == CellKind::block; });
}

bool MoveHistoryModel::PathFound(GridIndex from, GridIndex goal) const {
  // The board's search answers a path of two cells or more exactly when the goal is another walkable
  // cell reachable four-way over walkable cells (blocks and traps are not).
  const auto walkable = [this](GridIndex c) {
    if (!level_.OnBoard(c)) return false;
    const CellKind k = level_.At(c);
    return k != CellKind::block && k != CellKind::trap;
  };
  if (!level_.OnBoard(from) || from == goal || !walkable(goal)) return false;
  std::vector<uint8_t> seen(static_cast<size_t>(level_.columns * level_.rows), 0);
  std::deque<GridIndex> open{from};
  seen[static_cast<size_t>(from.y * level_.columns + from.x)] = 1;
  while (!open.empty()) {
    const GridIndex c = open.front();
    open.pop_front();
    if (c == goal) return true;
    for (const GridIndex n :
         {GridIndex(c.x + 1, c.y), GridIndex(c.x - 1, c.y), GridIndex(c.x, c.y + 1), GridIndex(c.x, c.y - 1)}) {
      if (!walkable(n)) continue;
      uint8_t& s = seen[static_cast<size_t>(n.y * level_.columns + n.x)];
      if (!s) s = 1, open.push_back(n);
    }
  }
  return false;
}

MoveHistory MoveHistoryModel::Start() const {
  const PlayState s = model_.Start();
  MoveHistory h;
  h.hero.push_back({s.heroPos, s.heroRot});
  h.chaser.push_back({s.chaserPos, s.chaserRot});
  return h;
}

bool MoveHistoryModel::AfterSwipe(MoveHistory& h, const PlayState& before, SwipeDirection direction,
                                  const TurnResult& turn) const {
  if (turn.end == TurnEnd::free) return false;
  // The aim turns the hero on the spot. A contact at rest counts only while a repositioning waits for
  // its contact: it ends the repositioning, sets the side of the stop to the swipe's, and the commit
  // that follows finds the swipe pointing at that side.
  if (h.repositioning) {
    const Vec3 euler = before.heroRot.EulerAngles();
    const Quat aimed = Quat::Euler(euler.x, SwipeHeading(direction), euler.z).Normalized();
    const OrientedBox was = HeroBox(before.heroPos, before.heroRot), now = HeroBox(before.heroPos, aimed);
    for (size_t i = 0; i < solids_.size(); ++i) {
      if (TouchesSolid(now, i) && !TouchesSolid(was, i)) {
        h.repositioning = false;
        return true;
      }
    }
  }
  if (turn.end != TurnEnd::rest) return false;  // the attempt is over: the history no longer matters
  // The stop that ends the slide.
  if (h.repositioning) {
    h.repositioning = false;
  } else {
    h.hero.push_back({turn.after.heroPos, turn.after.heroRot});
  }
  // The chaser's entry: the answer to the request he made on counting his last cell comes with his cells
  // spent. Counting them all means the budget ran out (a walk ended by re-entering the cell counted last
  // stops short of it); the request is answered with a path when the goal is another cell he can reach.
  if (!model_.settings().ignoreChaser) {
    const int available = before.chaserBudget + (before.frozen ? 0 : before.step);
    if (available > 0 && static_cast<int>(turn.chaserPath.size()) == available &&
        PathFound(turn.chaserPath.back(), turn.after.playerIndex))
      h.chaser.push_back({turn.after.chaserPos, turn.after.chaserRot});
  }
  return false;
}

UndoResult MoveHistoryModel::Undo(const PlayState& now, MoveHistory& h) const {
  UndoResult r;
  r.after = now;
  PlayState& s = r.after;
  if (h.hero.empty() || h.chaser.empty()) {
    // Level start always writes both stacks; with none there is nothing to go back to.
    h.repositioning = false;
    return r;
  }
  h.repositioning = true;
  const size_t p = h.hero.size(), e = h.chaser.size();
  const Placement hero = h.hero[p >= 2 ? p - 2 : 0];
  const Placement chaser = h.chaser[e >= 2 ? e - 2 : 0];
  s.heroPos = hero.position;
  s.heroRot = ThroughEuler(hero.rotation);
  if (const auto cell = CellUnder(s.heroPos)) s.playerIndex = *cell;
  s.lastStop = -1;
  s.chaserPos = chaser.position;
  s.chaserRot = ThroughEuler(chaser.rotation);
  if (p >= 2) {
    h.hero.pop_back();
    if (e >= 2) h.chaser.pop_back();
  }
  if (h.hero.size() == 1) h.repositioning = false;

  // The next physics step: the pairs that begin at the new places, in the physics world's order (the
  // hero's box, his sensor, the chaser's body; each against the detection box first, then the level's
  // volumes by creation number: the blocks and walls before the cells).
  const bool chaserOn = !model_.settings().ignoreChaser;
  const OrientedBox heroWas = HeroBox(now.heroPos, now.heroRot), heroNow = HeroBox(s.heroPos, s.heroRot);
  const OrientedBox sensorWas = SensorBox(now.heroPos, now.heroRot), sensorNow = SensorBox(s.heroPos, s.heroRot);
  const OrientedBox reachWas = DetectionBox(now.chaserPos, now.chaserRot), reachNow = DetectionBox(s.chaserPos, s.chaserRot);
  bool caught = false;
  const auto detect = [&] {
    const auto chaserCell = CellUnder(s.chaserPos), heroCell = CellUnder(s.heroPos);
    if (chaserCell && heroCell && BlockBetween(*chaserCell, *heroCell)) return;
    caught = true;
  };
  const auto began = [](const std::vector<int>& before, int c) {
    return std::find(before.begin(), before.end(), c) == before.end();
  };
  const auto playerCell = [&](int c) { s.playerIndex = GridIndex(c % level_.columns, c / level_.columns); };

  if (chaserOn && Overlap(heroNow, reachNow) && !Overlap(heroWas, reachWas)) detect();
  for (size_t i = 0; i < solids_.size(); ++i) {
    if (!TouchesSolid(heroNow, i) || TouchesSolid(heroWas, i)) continue;
    // PlayerController::StopAgainst at rest: only a repositioning takes the contact; the direction
    // texts are "null", so the side of the stop stays unset.
    if (h.repositioning) h.repositioning = false;
    break;
  }
  const std::vector<int> heroCellsWas = CellsMet(heroWas);
  for (int c : CellsMet(heroNow))
    if (began(heroCellsWas, c)) playerCell(c);
  if (chaserOn && Overlap(sensorNow, reachNow) && !Overlap(sensorWas, reachWas)) detect();
  const std::vector<int> sensorCellsWas = CellsMet(sensorWas);
  for (int c : CellsMet(sensorNow))
    if (began(sensorCellsWas, c)) playerCell(c);
  if (chaserOn && !caught) {
    const std::vector<int> bodyWas = CellsMet(BodyBox(now.chaserPos, now.chaserRot));
    for (int c : CellsMet(BodyBox(s.chaserPos, s.chaserRot))) {
      if (!began(bodyWas, c)) continue;
      const GridIndex index(c % level_.columns, c / level_.columns);
      const rules::ChaserStep entered = rules::EnterCell(index == s.chaserIndex, s.chaserBudget);
      if (entered.entry != rules::CellEntry::walkEnds) s.chaserIndex = index;
      s.chaserBudget = entered.budget;
      // A cell counted: he asks for a path and walks on.
      if (entered.entry == rules::CellEntry::counted) r.chaserWalks = true;
    }
  }
  // The repositioning ends with that step, its contact come or not.
  h.repositioning = false;
  if (caught) r.end = TurnEnd::caught;
  s.hero = model_.NearestCell(s.heroPos).value_or(s.hero);
  s.chaser = model_.NearestCell(s.chaserPos).value_or(s.chaser);
  s.chaserFacing = QuarterOf(s.chaserRot.Yaw());
  return r;
}

}  // namespace game::levelcheck
