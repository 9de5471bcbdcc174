/*
 * Plays a level turn by turn on its cells and searches those turns for wins. Swipe is the core: it
 * puts the hero's slide and the chaser's walk on one clock and looks for the first moment at which
 * the chaser's zone covers the hero. ShortestWin explores the states that Swipe returns, Play
 * feeds it a fixed list of swipes, and Analyse combines both into the figures of a level. A model
 * refers to its level without copying it, so the level must outlive the model. Its const methods
 * fill a shared cache of path steps as they go.
 */
#include "tools/levelcheck/LevelModel.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_set>

namespace game::levelcheck {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kChaserPad = 0.2;  // the chaser's own volume and the frame a path answer takes

// The chaser's detection box per board, as the collider sizing sets it: its length along the facing,
// the centre's distance ahead of the chaser, and its width across.
struct DetectionBox {
  double length, centre, width;
};

// A type outside the listed ones gets the same box as grid6_6.
DetectionBox DetectionBoxOf(GridType type) {
  switch (type) {
    case GridType::grid6_6: return {2.4, 0.34, 1};
    case GridType::grid7_6: return {2.5, 0.5, 1};
    case GridType::grid7_7: return {2.2, 0.45, 1};
    case GridType::grid8_7: return {2.2, 0.3, 1};
    case GridType::grid8_8: return {2.0, 0.3, 1};
    case GridType::grid9_9: return {1.6, 0.3, 1};
  }
  return {2.4, 0.34, 1};
}

// Meant for neighbouring cells, which differ along one axis. The x axis is tested first, and equal
// cells would answer backward.
SwipeDirection DirectionOf(engine::GridIndex from, engine::GridIndex to) {
  if (to.x > from.x) return SwipeDirection::right;
  if (to.x < from.x) return SwipeDirection::left;
  if (to.y > from.y) return SwipeDirection::forward;
  return SwipeDirection::backward;
}

// A span of time during which a character stands in (or reaches over) a set of cells.
struct Span {
  double from, to;
};

}  // namespace

// Keeps each offset whose cell overlaps the box, the length having grown by a sixth of a cell at
// both ends. For grid6_6 at a spacing of 1 the box reaches from about -1.03 to 1.71 ahead, which
// gives the offsets -1 to 2, and from -0.5 to 0.5 across, which gives side 0 alone.
std::vector<ZoneOffset> CatchZone(GridType type) {
  const std::optional<BoardLayout> layout = BoardLayoutOf(type);
  const double s = layout ? layout->spacing : 1.0;
  const DetectionBox box = DetectionBoxOf(type);
  const double slack = s / 6;
  const double aheadMin = box.centre - box.length / 2 - slack;
  const double aheadMax = box.centre + box.length / 2 + slack;
  const double half = box.width / 2;
  // Keeps a cell that merely touches the edge of the box out of the zone, whatever the rounding:
  // at a spacing of 1, side 1 begins exactly where a box of width 1 ends.
  constexpr double eps = 1e-6;
  std::vector<ZoneOffset> zone;
  for (int ahead = -3; ahead <= 3; ++ahead) {
    if (!((ahead + 0.5) * s > aheadMin + eps && (ahead - 0.5) * s < aheadMax - eps)) continue;
    for (int side = -3; side <= 3; ++side) {
      if ((side + 0.5) * s > -half + eps && (side - 0.5) * s < half - eps) zone.push_back({ahead, side});
    }
  }
  return zone;
}

// movesLeft can be left out because ShortestWin meets states in order of moves spent, so the first
// one with a given key has the most moves left. lastStop is shifted up by one so that -1 becomes 0
// instead of setting all the high bits, and the budget is capped to fit eight bits.
uint64_t PlayState::Key() const {
  return static_cast<uint64_t>(hero.Packed()) ^ (static_cast<uint64_t>(chaser.Packed()) << 20) ^
         (static_cast<uint64_t>(lastStop + 1) << 44) ^ (static_cast<uint64_t>(chaserFacing) << 48) ^
         (static_cast<uint64_t>(std::min(chaserBudget, 255)) << 52);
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

// Blocks and traps are closed to the chaser's path-finder. The step cache has one entry for each
// pair of cells, so a board of 36 cells takes 1296, and -1 marks a pair not asked for yet.
LevelModel::LevelModel(const ParsedLevel& level, ModelSettings settings)
    : level_(level), settings_(settings), zone_(CatchZone(level.data.selectGridType)),
      grid_(engine::PathGridSettings{engine::PathThreading::Immediate, 1, engine::DiagonalMode::NoDiagonal, 1}) {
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

PlayState LevelModel::Start() const {
  PlayState s;
  s.hero = level_.playerCell;
  s.chaser = level_.chaserCell;
  s.chaserFacing = level_.chaserFacing;
  s.movesLeft = level_.data.levelMoves;
  return s;
}

bool LevelModel::Covers(engine::GridIndex chaser, SwipeDirection facing, engine::GridIndex hero) const {
  const engine::GridIndex f = SwipeStep(facing);
  // The facing turned by a quarter, so one set of offsets serves all four facings. For a facing of
  // (0, 1) the side is (1, 0), and the offset 2 ahead, 0 across from chaser (3, 1) is cell (3, 3).
  const engine::GridIndex side{f.y, -f.x};
  for (const ZoneOffset& z : zone_) {
    if (chaser.x + f.x * z.ahead + side.x * z.side == hero.x && chaser.y + f.y * z.ahead + side.y * z.side == hero.y)
      return true;
  }
  return false;
}

bool LevelModel::CaughtAtStart() const {
  return !settings_.ignoreChaser && Covers(level_.chaserCell, level_.chaserFacing, level_.playerCell);
}

// Asks the path-finder once per pair of cells and remembers the answer, including the answer that
// there is no step. The cache relies on the walkable cells staying as the constructor set them.
std::optional<engine::GridIndex> LevelModel::NextStep(engine::GridIndex from, engine::GridIndex goal) const {
  if (!level_.OnBoard(from) || !level_.OnBoard(goal)) return std::nullopt;
  const size_t n = static_cast<size_t>(level_.columns) * static_cast<size_t>(level_.rows);
  const size_t a = static_cast<size_t>(from.y) * static_cast<size_t>(level_.columns) + static_cast<size_t>(from.x);
  const size_t b = static_cast<size_t>(goal.y) * static_cast<size_t>(level_.columns) + static_cast<size_t>(goal.x);
  // Row-major numbers of both cells form the index: on a 6 by 6 board, from (1, 2) is 13 and goal
  // (3, 4) is 27, so the entry is 13 * 36 + 27 = 495.
  int32_t& cached = stepCache_[a * n + b];
  if (cached == -1) {
    engine::PathResult r = grid_.FindPathSync(from, goal, engine::DiagonalMode::NoDiagonal);
    // A path needs two nodes to hold a step; a chaser already on its goal is stored as -2, like a
    // goal it can't reach.
    if (r.status == engine::PathStatus::Found && r.path && r.path->NodeCount() >= 2) {
      cached = static_cast<int32_t>(r.path->Index(1).Packed());
    } else {
      cached = -2;
    }
  }
  if (cached < 0) return std::nullopt;
  return engine::GridIndex::FromPacked(static_cast<uint32_t>(cached));
}

// Works out the hero's time in each cell, then the chaser's walk against that timeline, then the
// earliest overlap of the two. The walk is completed even when the hero is caught on the way.
TurnResult LevelModel::Swipe(const PlayState& state, SwipeDirection direction) const {
  TurnResult r;
  r.after = state;
  r.heroCell = state.hero;
  r.chaserCell = state.chaser;
  // Repeating the direction of the last stop costs no move and gives the chaser no cells.
  if (state.lastStop == static_cast<int>(direction)) {
    r.end = TurnEnd::free;
    return r;
  }
  const SlideResult slide = level_.Slide(state.hero, direction);
  r.heroPath = slide.passed;
  PlayState& next = r.after;
  // The move is spent even when a wall is adjacent and the hero stays put; the chaser still gets
  // its walk.
  next.movesLeft -= 1;

  // --- the hero's timeline: which cell it stands in, and when
  const double rho = std::max(settings_.heroSpeedRatio, 1e-6);
  const double e = settings_.heroEntry;
  const size_t n = slide.passed.size();
  // With rho 2 and an entry of 0.3, the hero enters cell 1 at 0.35 and cell 2 at 0.85, so cell 1
  // counts as occupied from 0.1 to 0.9.
  auto entry = [&](size_t k) { return (static_cast<double>(k) - e) / rho; };  // k ≥ 1
  struct HeroSpan {
    engine::GridIndex cell;
    Span span;
  };
  std::vector<HeroSpan> hero;
  const bool ends = slide.end != SlideEnd::wall;  // trap or exit: the hero's box is off at entry
  if (n == 0) {
    hero.push_back({state.hero, {0, kInfinity}});
  } else {
    hero.push_back({state.hero, {0, entry(1) + 0.1 / rho}});
    for (size_t k = 1; k <= n; ++k) {
      double from = entry(k) - 0.5 / rho;
      // At a wall the hero stays in the last cell for good, while an exit or a trap takes him off
      // the board as he enters it.
      double to = k < n ? entry(k + 1) + 0.1 / rho : (ends ? entry(k) : kInfinity);
      hero.push_back({slide.passed[k - 1], {std::max(0.0, from), to}});
    }
  }
  const double endTime = (n > 0 && ends) ? entry(n) : kInfinity;
  // The cell the chaser's request aims at, at time t: the last cell the hero's volume entered.
  auto heroCellAt = [&](double t) {
    engine::GridIndex cell = state.hero;
    for (size_t k = 1; k <= n; ++k) {
      // Entry times rise with k, so the last match is the newest cell; before the first entry the
      // answer is the starting cell.
      if (entry(k) <= t) cell = slide.passed[k - 1];
    }
    return cell;
  };

  // --- the chaser's walk
  struct ChaserSpan {
    engine::GridIndex a, b;  // the cells it stands between (a == b at rest)
    SwipeDirection facing;
    Span span;
  };
  std::vector<ChaserSpan> chaser;
  engine::GridIndex at = state.chaser;
  SwipeDirection facing = state.chaserFacing;
  if (!settings_.ignoreChaser) {
    const int step = level_.data.enemyMoveStep;
    // Cells left over from earlier turns are added to: with a step of 2 and no path this turn, the
    // next turn starts with 4.
    next.chaserBudget += step;
    double t = 0;
    if (step >= 1) {
      while (next.chaserBudget > 0) {
        // The goal is read again at the time of each step, so the chaser follows a hero who is
        // still sliding.
        std::optional<engine::GridIndex> to = NextStep(at, heroCellAt(t));
        if (!to) break;  // no path: the cells wait for a later turn (or the chaser stands on the hero)
        facing = DirectionOf(at, *to);
        // The first half of the step it is nearer the cell it leaves, the second half the one it enters.
        chaser.push_back({at, at, facing, {std::max(0.0, t - kChaserPad), t + 0.5 + kChaserPad}});
        // The two halves overlap: for the first step the old cell holds from 0 to 0.7 and the new
        // one from 0.3 to 1.2.
        chaser.push_back({*to, *to, facing, {t + 0.5 - kChaserPad, t + 1 + kChaserPad}});
        r.chaserPath.push_back(*to);
        at = *to;
        next.chaserBudget -= 1;
        t += 1;
      }
    }
    // The last stand has no end, so a hero who slides into the zone after the walk is over is
    // still caught.
    chaser.push_back({at, at, facing, {std::max(0.0, t - kChaserPad), kInfinity}});
  }
  next.chaser = at;
  next.chaserFacing = facing;

  // --- the catch: the earliest moment the hero stands in a covered cell
  double catchTime = kInfinity;
  for (const ChaserSpan& c : chaser) {
    for (const HeroSpan& h : hero) {
      double from = std::max(c.span.from, h.span.from);
      double to = std::min(c.span.to, h.span.to);
      // Spans that only touch count as overlapping. A pair that starts no earlier than the catch
      // already found can't improve on it.
      if (from > to || from >= catchTime) continue;
      if (Covers(c.a, c.facing, h.cell) || Covers(c.b, c.facing, h.cell)) {
        catchTime = from;
        r.caughtHero = h.cell;
        r.caughtChaser = c.b;
      }
    }
  }
  r.chaserCell = at;
  // The cell before the last stays occupied a little past the entry into an exit or trap, so a
  // catch may be found after the slide has ended and is dropped here. At equal times the catch
  // wins over the exit.
  if (catchTime <= endTime && catchTime < kInfinity) {
    r.end = TurnEnd::caught;
    r.heroCell = r.caughtHero;
    return r;
  }
  r.heroCell = slide.rest;
  next.hero = slide.rest;
  if (slide.end == SlideEnd::exit) {
    r.end = TurnEnd::won;
  } else if (slide.end == SlideEnd::trap) {
    r.end = TurnEnd::trap;
  } else {
    next.lastStop = static_cast<int>(direction);
    // The moves are checked only after a stop at a wall, so an exit reached with the last move
    // still wins.
    r.end = next.movesLeft <= 0 ? TurnEnd::outOfMoves : TurnEnd::rest;
  }
  return r;
}

// The node list is both the queue and the tree of parents. A node's depth is the number of swipes
// spent, so the first win found is a shortest one, and the order of directions settles which of
// several equal wins is returned.
SearchResult ShortestWin(const LevelModel& model, const PlayState& start) {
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
  // Walks from the winning node back to the root, whose parent is -1 and whose own direction is
  // only a filler, then reverses the swipes into playing order.
  auto trace = [&](int index, SwipeDirection last) {
    std::vector<SwipeDirection> swipes{last};
    for (int i = index; nodes[static_cast<size_t>(i)].parent >= 0; i = nodes[static_cast<size_t>(i)].parent)
      swipes.push_back(nodes[static_cast<size_t>(i)].via);
    std::reverse(swipes.begin(), swipes.end());
    return swipes;
  };
  // Nodes are appended in order of moves spent, so one pass over the list is breadth-first.
  for (size_t i = 0; i < nodes.size(); ++i) {
    // Copied, since the push_back below may move the list's storage while this state is still in
    // use.
    const PlayState s = nodes[i].state;
    if (s.movesLeft <= 0) continue;
    for (SwipeDirection d : kOrder) {
      if (s.lastStop == static_cast<int>(d)) continue;
      if (!model.settings().allowWaits && model.level().Slide(s.hero, d).passed.empty()) continue;
      TurnResult t = model.Swipe(s, d);
      // Counts swipes tried, so a state reached in two ways counts twice.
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

// Free swipes are passed over but still use up an index. When no swipe ends the attempt, as with
// an empty list, the index is the list's size.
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
  // The last swipe may have been free, so the result is set to rest explicitly.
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

namespace {

std::string CellText(engine::GridIndex c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

}  // namespace

// Searches the level with and without the chaser, then replays its own solution. The visits of the
// search without the chaser are not added to statesVisited.
LevelFigures Analyse(const ParsedLevel& level, const ModelSettings& settings) {
  LevelFigures f;
  f.columns = level.columns;
  f.rows = level.rows;
  f.budget = level.data.levelMoves;
  f.step = level.data.enemyMoveStep;
  const LevelModel model(level, settings);

  if (!model.CaughtAtStart()) {
    SearchResult best = ShortestWin(model, model.Start());
    f.statesVisited += best.statesVisited;
    f.winnable = best.won;
    if (best.won) {
      f.solution = best.solution;
      f.par = static_cast<int>(best.solution.size());
      // Never negative, because the search starts with the budget as its moves: a budget of 10 and
      // a par of 7 leave 3.
      f.slack = f.budget - f.par;
    }
    // Which first swipes still leave a win.
    const PlayState start = model.Start();
    // Relies on the four directions having the values 0 to 3.
    for (int d = 0; d < 4; ++d) {
      const auto dir = static_cast<SwipeDirection>(d);
      if (level.Slide(start.hero, dir).passed.empty()) continue;
      ++f.firstSwipes;
      TurnResult t = model.Swipe(start, dir);
      if (t.end == TurnEnd::won) {
        ++f.firstSwipeWins;
      } else if (t.end == TurnEnd::rest) {
        SearchResult rest = ShortestWin(model, t.after);
        f.statesVisited += rest.statesVisited;
        if (rest.won) ++f.firstSwipeWins;
      }
    }
  }

  ModelSettings alone = settings;
  alone.ignoreChaser = true;
  const LevelModel free(level, alone);
  SearchResult freeBest = ShortestWin(free, free.Start());
  f.freeWinnable = freeBest.won;
  f.freePar = freeBest.won ? static_cast<int>(freeBest.solution.size()) : 0;
  f.chaserMatters = f.freeWinnable && (!f.winnable || f.par > f.freePar);

  // The level's own solution, played with the chaser.
  if (model.CaughtAtStart()) {
    f.authoredFault = "the hero starts inside the chaser's reach";
  } else {
    PlayOutcome played = Play(model, level.solution);
    if (played.swipe < level.solution.size() && played.result.end == TurnEnd::won) {
      // The exit must come on the last swipe; swipes left over after it make the solution a fault
      // even though it wins.
      f.authoredWins = played.swipe + 1 == level.solution.size();
      if (!f.authoredWins) f.authoredFault = "the solution reaches the exit before its last swipe";
    } else if (played.swipe < level.solution.size()) {
      const TurnResult& t = played.result;
      std::string what = "swipe " + std::to_string(played.swipe + 1) + " (" +
                         std::string(SwipeDirectionName(level.solution[played.swipe])) + ")";
      switch (t.end) {
        case TurnEnd::caught:
          f.authoredFault = what + ": caught at " + CellText(t.caughtHero) + " by the chaser at " +
                            CellText(t.caughtChaser);
          break;
        case TurnEnd::trap: f.authoredFault = what + " runs into a trap"; break;
        case TurnEnd::outOfMoves: f.authoredFault = what + " spends the last move short of the exit"; break;
        default: f.authoredFault = what + ": " + std::string(TurnEndName(t.end)); break;
      }
    } else {
      f.authoredFault = "the solution never reaches the exit";
    }
  }
  return f;
}

}  // namespace game::levelcheck
