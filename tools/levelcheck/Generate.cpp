/*
 * Searches for boards that fit level plans and picks one for each level. SearchLevels runs seeded
 * climbs on several threads; each Climb changes a Draft at random and follows BoardScore, and the
 * boards it ends on go into a pool per level. The kept boards are then measured again, judged by
 * LevelTargets and laid out by LayOutLevels, which also weighs TransitionTargets between
 * neighbours. Score and targets are separate judgements: the score gives the climb a slope to
 * follow, the targets count misses for the pick. Thresholds depend on the level number, so both
 * must be changed together.
 */
#include "tools/levelcheck/Generate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/JoiningThread.h"
#include "tools/levelcheck/LevelFiles.h"

namespace game::levelcheck {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be a number from 0 to 10000: for "12x" the parse stops at the x and the word
// is refused, as are an empty word and a negative number. A value too large for long is clamped by
// strtol and fails the upper bound.
int Number(const std::string& text, const std::string& what, int line) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 0 || v > 10000)
    throw std::runtime_error("plan line " + std::to_string(line) + ": " + what + ": expected a whole number, got '" +
                             text + "'");
  return static_cast<int>(v);
}

// A board being shaped by a climb.
class Draft {
 public:
  // Plan and generator are kept by pointer, which lets drafts be assigned to one another; both
  // must outlive the draft. Copies share the one generator, so a change made to a copy also
  // advances the draws of the original. The plan's grid must have a layout.
  Draft(const LevelPlan& plan, std::mt19937& rng) : plan_(&plan), rng_(&rng) {
    const BoardLayout layout = *BoardLayoutOf(plan.grid);
    level_.sourceName = "generated";
    level_.columns = layout.columns;
    level_.rows = layout.rows;
    level_.cells.assign(static_cast<size_t>(layout.columns * layout.rows), CellKind::floor);
    LevelData& d = level_.data;
    d.selectGridType = plan.grid;
    d.floorTexture = plan.floor;
    d.wallTexture = plan.wall;
    d.gridColor = plan.light;
    d.enemyMoveStep = plan.step;
    // A provisional budget: Climb replaces it with par + slack once par is known.
    d.levelMoves = plan.parMax + plan.slack;
    level_.exitKind = plan.exitKind;
    for (auto& c : level_.cells) c = Chance(plan.blockDensity) ? CellKind::block : CellKind::floor;
    // The pieces go down after the blocks, each on a cell no other piece holds, so a later one
    // does not wipe out an earlier one.
    PlaceExit();
    level_.playerCell = Place(CellKind::playerStart);
    level_.chaserCell = Place(CellKind::chaserStart);
    for (int i = 0; i < plan.traps; ++i) Place(CellKind::trap);
    // Facings come before Complete, which copies them into the placed elements.
    Face();
    Complete();
  }

  ParsedLevel& level() { return level_; }
  const ParsedLevel& level() const { return level_; }

  void Mutate() {
    // Of twelve equal draws, seven flip a cell between floor and block, and one each moves a trap,
    // the hero, the chaser, the exit or a block. In a plan without traps the draw 7 falls through
    // to the block move.
    const int o = std::uniform_int_distribution<int>(0, 11)(*rng_);
    if (o <= 6) {
      const engine::GridIndex c = RandomCell();
      CellKind& k = Cell(c);
      // A cell that holds a piece is left as it is, so this draw may change nothing.
      if (k == CellKind::floor) k = CellKind::block;
      else if (k == CellKind::block) k = CellKind::floor;
    } else if (o == 7 && plan_->traps > 0) {
      std::vector<engine::GridIndex> traps = Cells(CellKind::trap);
      if (!traps.empty()) {
        // The old trap is cleared before the new one is placed, which keeps their number; the new
        // one may land on the same cell again.
        Cell(traps[std::uniform_int_distribution<size_t>(0, traps.size() - 1)(*rng_)]) = CellKind::floor;
        Place(CellKind::trap);
      }
    } else if (o == 8) {
      // The old mark goes first, so that the board does not end up with two starts.
      Cell(level_.playerCell) = CellKind::floor;
      level_.playerCell = Place(CellKind::playerStart);
    } else if (o == 9) {
      Cell(level_.chaserCell) = CellKind::floor;
      level_.chaserCell = Place(CellKind::chaserStart);
    } else if (o == 10) {
      Cell(level_.exitCell) = CellKind::floor;
      PlaceExit();
    } else {
      // Move one block to a neighbouring cell: a small change that keeps the density.
      std::vector<engine::GridIndex> blocks = Cells(CellKind::block);
      if (!blocks.empty()) {
        const engine::GridIndex b = blocks[std::uniform_int_distribution<size_t>(0, blocks.size() - 1)(*rng_)];
        const engine::GridIndex step = SwipeStep(static_cast<SwipeDirection>(std::uniform_int_distribution<int>(0, 3)(*rng_)));
        const engine::GridIndex to(b.x + step.x, b.y + step.y);
        // Blocks move onto floor only; moving onto another block would lose one, and moving onto a
        // piece would erase it.
        if (level_.OnBoard(to) && Cell(to) == CellKind::floor) {
          Cell(b) = CellKind::floor;
          Cell(to) = CellKind::block;
        }
      }
    }
    // Any change can open or close a side of the hero or shift the two starts, so facings and
    // derived data are made anew each time.
    Face();
    Complete();
  }

  // Power-up points go on floor only, since turning a block into one would change how the hero
  // slides. Climb calls this after its last change, so Mutate does not meet these cells.
  void AddPowerUps(int count) {
    for (int i = 0; i < count; ++i) Place(CellKind::powerUpPoint, false);
    Complete();
  }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(*rng_) < p; }
  engine::GridIndex RandomCell() {
    // The braces fix the order of the draws, column before row, so a seed gives the same cells
    // everywhere the distributions agree.
    return {std::uniform_int_distribution<int>(0, level_.columns - 1)(*rng_),
            std::uniform_int_distribution<int>(0, level_.rows - 1)(*rng_)};
  }
  // Cells lie row by row with x running fastest; SlidePar and ChaserWalledIn index the same way.
  CellKind& Cell(engine::GridIndex c) { return level_.cells[static_cast<size_t>(c.y * level_.columns + c.x)]; }
  std::vector<engine::GridIndex> Cells(CellKind kind) {
    std::vector<engine::GridIndex> out;
    for (int y = 0; y < level_.rows; ++y)
      for (int x = 0; x < level_.columns; ++x)
        if (Cell({x, y}) == kind) out.push_back({x, y});
    return out;
  }
  // Draws random cells until one fits. The first 501 tries accept floor only; after that a block
  // may give way too, if the caller allows it, so that a piece finds room on a crowded board.
  engine::GridIndex Place(CellKind kind, bool overBlocks = true) {
    for (int tries = 0; tries < 1000; ++tries) {
      const engine::GridIndex c = RandomCell();
      if (Cell(c) == CellKind::floor || (overBlocks && tries > 500 && Cell(c) == CellKind::block)) {
        Cell(c) = kind;
        return c;
      }
    }
    return {0, 0};
  }
  // Draws cells until one on the edge is floor or block, so the loop needs at least one such cell.
  // The exit faces off the board: a cell in the middle of an edge has one such direction, a corner
  // has two and one is drawn. Row 0 is the backward edge and the last row the forward one.
  void PlaceExit() {
    for (;;) {
      const engine::GridIndex c = RandomCell();
      std::vector<SwipeDirection> out;
      if (c.x == 0) out.push_back(SwipeDirection::left);
      if (c.x == level_.columns - 1) out.push_back(SwipeDirection::right);
      if (c.y == 0) out.push_back(SwipeDirection::backward);
      if (c.y == level_.rows - 1) out.push_back(SwipeDirection::forward);
      if (out.empty()) continue;
      const CellKind k = Cell(c);
      if (k != CellKind::floor && k != CellKind::block) continue;
      Cell(c) = CellKind::exit;
      level_.exitCell = c;
      level_.exitFacing = out[std::uniform_int_distribution<size_t>(0, out.size() - 1)(*rng_)];
      return;
    }
  }
  // The hero faces its first open side; the chaser faces the hero along the longer axis.
  void Face() {
    level_.playerFacing = SwipeDirection::forward;
    // The directions are tried in the order 0, 3, 2, 1, and a side is open when a slide passes at
    // least one cell. If none is open the forward facing set above stays.
    for (int d : {0, 3, 2, 1}) {
      if (!level_.Slide(level_.playerCell, static_cast<SwipeDirection>(d)).passed.empty()) {
        level_.playerFacing = static_cast<SwipeDirection>(d);
        break;
      }
    }
    const int dx = level_.playerCell.x - level_.chaserCell.x, dy = level_.playerCell.y - level_.chaserCell.y;
    // On a tie the vertical axis wins: with dx 2 and dy −2 the chaser faces backward.
    if (std::abs(dx) > std::abs(dy)) level_.chaserFacing = dx > 0 ? SwipeDirection::right : SwipeDirection::left;
    else level_.chaserFacing = dy > 0 ? SwipeDirection::forward : SwipeDirection::backward;
  }

  // What the loader derives from a drawing (the placed elements with their world positions and facings,
  // the start marks, the power-up points), so the model sees the board as it will see the written file.
  void Complete() {
    // Both lists are emptied first, because this runs again after each mutation and would
    // otherwise pile up old elements.
    level_.elements.clear();
    level_.data.powerUpPoints.clear();
    const GridType type = level_.data.selectGridType;
    for (int y = level_.rows - 1; y >= 0; --y) {
      for (int x = 0; x < level_.columns; ++x) {
        const CellKind kind = Cell({x, y});
        if (kind == CellKind::floor) continue;
        PlacedElement e;
        e.kind = kind;
        e.cell = engine::GridIndex(x, y);
        e.position = CellCentre(type, x, y);
        if (kind == CellKind::playerStart) e.facing = level_.playerFacing;
        if (kind == CellKind::chaserStart) e.facing = level_.chaserFacing;
        if (kind == CellKind::exit) e.facing = level_.exitFacing;
        e.rotation = SwipeRotation(e.facing);
        level_.elements.push_back(e);
        if (kind == CellKind::powerUpPoint) level_.data.powerUpPoints.push_back(e.position);
      }
    }
    // The starts are stored a second time here, beside their entries in the element list, and the
    // two must agree.
    level_.data.playerPosition = {CellCentre(type, level_.playerCell.x, level_.playerCell.y),
                                  SwipeRotation(level_.playerFacing)};
    level_.data.enemyPosition = {CellCentre(type, level_.chaserCell.x, level_.chaserCell.y),
                                 SwipeRotation(level_.chaserFacing)};
  }

  const LevelPlan* plan_;
  std::mt19937* rng_;
  ParsedLevel level_;
};

// Levels from this number on must keep the chaser in play and most states dead ends.
constexpr int kChaserFreeFrom = 4;
constexpr int kDeadEndsFrom = 15;
// The level set's targets: which levels they apply to, and their bounds.
constexpr int kSearchedFrom = 6;         // levels 1-5 are drawn by hand
constexpr int kLookaheadWinsUntil = 15;  // levels 6-15: some 1-3 look player wins at least half its games
constexpr int kLookaheadFailsFrom = 16;  // from here no 1-3 look player wins more than 5%
constexpr int kAidedFailsFrom = 26;      // from here the aided player wins at most 5%
constexpr int kForcedFrom = 20;          // from here at most 60% of a line is forced, and each line has a deviation
constexpr int kTightSlackFrom = 20;      // from here the slack is 1-3 (0-3 before)
constexpr int kLastLevel = 35;
constexpr double kWinsHalf = 0.5, kWinsRarely = 0.05, kMostForced = 0.6;
// Both are the highest values still accepted: a third stop on a cell is a miss, and so is a line
// on which the chaser stays 3 cells away.
constexpr int kMostStopsOnACell = 2, kNearApproach = 2;
// A board with more shortest lines than this is measured on a part of them, which LevelTargets
// reports as a miss.
constexpr size_t kLinesMeasured = 64;

// Spreads the run's seed, the level number and the round over 32 bits. The result depends on
// nothing else, so a climb gets the same seed whichever thread takes it and wherever its level
// stands in the plan list. The 64-bit products wrap by design of unsigned arithmetic.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t c) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ a;
  for (uint32_t v : {b, c}) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// The fewest board slides from the hero's start to the exit, ignoring the chaser (0: none within
// `cap`). No win with the chaser can be shorter, so a board whose slides alone take longer than the
// level's window is passed over without playing a single turn of the model.
int SlidePar(const ParsedLevel& level, int cap) {
  // The depth of each resting cell, −1 while unseen; it serves as the visited mark as well.
  std::vector<int> depth(static_cast<size_t>(level.columns * level.rows), -1);
  auto index = [&](engine::GridIndex c) { return static_cast<size_t>(c.y * level.columns + c.x); };
  std::vector<engine::GridIndex> queue{level.playerCell};
  depth[index(level.playerCell)] = 0;
  for (size_t i = 0; i < queue.size(); ++i) {
    const engine::GridIndex at = queue[i];
    const int d = depth[index(at)];
    // Rests at the cap are not extended: with cap 9, a rest at depth 8 can still give an exit in
    // 9, while one at depth 9 ends the search.
    if (d >= cap) break;
    for (int k = 0; k < 4; ++k) {
      const SlideResult slide = level.Slide(at, static_cast<SwipeDirection>(k));
      // A swipe that passes no cell goes nowhere, and one that ends in a trap leaves no rest to go
      // on from.
      if (slide.passed.empty() || slide.end == SlideEnd::trap) continue;
      // Rests are taken in order of depth, so the first exit found is a nearest one.
      if (slide.end == SlideEnd::exit) return d + 1;
      if (depth[index(slide.rest)] >= 0) continue;
      depth[index(slide.rest)] = d + 1;
      queue.push_back(slide.rest);
    }
  }
  return 0;
}

// One letter per cell, used as the key that tells drawings apart in a pool. The exit's facing is
// not part of it, so two boards that differ only in that, as is possible at a corner, count as
// one.
std::string Drawing(const ParsedLevel& level) {
  std::string s;
  for (CellKind k : level.cells) s += static_cast<char>('a' + static_cast<int>(k));
  return s;
}

}  // namespace

// Reads one plan per line. The first malformed line throws, with its number, and no plans are
// returned.
std::vector<LevelPlan> ParsePlans(const std::string& text) {
  std::vector<LevelPlan> plans;
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const std::vector<std::string> w = Words(line);
    // Blank lines and comments are skipped after the count has gone up, so the numbers in messages
    // match the text.
    if (w.empty() || w[0][0] == '#') continue;
    // Twelve fields and at least one word of title; the title is therefore not empty when its last
    // character is read below.
    if (w.size() < 13)
      throw std::runtime_error(
          "plan line " + std::to_string(lineNumber) +
          ": expected n grid floor wall exit step parMin-parMax slack rank traps power-ups light title");
    LevelPlan p;
    p.number = Number(w[0], "level number", lineNumber);
    auto grid = ParseGridType(w[1]);
    auto floor = ParseGridTexture(w[2]);
    auto wall = ParseGridWallTexture(w[3]);
    if (!grid || !floor || !wall || (w[4] != "stairs" && w[4] != "door"))
      throw std::runtime_error("plan line " + std::to_string(lineNumber) + ": unknown board size, skin or exit");
    p.grid = *grid;
    p.floor = *floor;
    p.wall = *wall;
    p.exitKind = w[4] == "door" ? EscapeKind::door : EscapeKind::stairs;
    p.step = Number(w[5], "step", lineNumber);
    // "7-9" gives 7 and 9, and "8" alone gives 8 for both ends. A missing end, as in "7-", reaches
    // Number as an empty text and is refused there.
    const size_t dash = w[6].find('-');
    if (dash == std::string::npos) {
      p.parMin = p.parMax = Number(w[6], "par", lineNumber);
    } else {
      p.parMin = Number(w[6].substr(0, dash), "par", lineNumber);
      p.parMax = Number(w[6].substr(dash + 1), "par", lineNumber);
    }
    p.slack = Number(w[7], "slack", lineNumber);
    // −2 means not recognised and is refused below, −1 (written "-") means that no rank is aimed
    // at, and from 0 up it is a rank.
    p.rank = -2;
    if (w[8] == "-") p.rank = -1;
    for (int r = 0; r <= kRankNone; ++r)
      if (w[8] == RankName(r)) p.rank = r;
    if (p.rank == -2)
      throw std::runtime_error("plan line " + std::to_string(lineNumber) +
                               ": rank: expected random, 1-look, 2-look, 3-look, "
                               "aided, 4-look, none or -, got '" +
                               w[8] + "'");
    p.traps = Number(w[9], "traps", lineNumber);
    p.powerUps = Number(w[10], "power-ups", lineNumber);
    float r = 1, g = 1, b = 1;
    if (std::sscanf(w[11].c_str(), "%f,%f,%f", &r, &g, &b) != 3)
      throw std::runtime_error("plan line " + std::to_string(lineNumber) + ": light: expected R,G,B");
    p.light = {r, g, b, 1};
    std::string title;
    // The words are joined again with single spaces, and a full stop is added unless the title has
    // one: "Long Hall" on level 7 becomes "Level 7 - Long Hall."
    for (size_t i = 12; i < w.size(); ++i) title += (title.empty() ? "" : " ") + w[i];
    p.title = "Level " + std::to_string(p.number) + " - " + title + (title.back() == '.' ? "" : ".");
    // Checked once both ends are known, so a reversed window such as 9-7 is refused too.
    if (p.parMin < 1 || p.parMax < p.parMin || p.parMax > 40)
      throw std::runtime_error("plan line " + std::to_string(lineNumber) + ": par: expected MIN-MAX within 1-40");
    plans.push_back(p);
  }
  return plans;
}

// Measures a board in steps that build on one another: the flags, the state graph, then lines and
// players over that same graph, and last the par without the chaser. `parCap` only limits the
// search for par; the budget the states, lines and players are measured with is par + slack once a
// win is found. A board caught at the start returns with its flags alone, and one without a win
// has neither lines nor players.
BoardFigures MeasureBoard(const ParsedLevel& level, int slack, int parCap, const ModelSettings& settings, int playerGames,
                          bool withAided) {
  BoardFigures b;
  const LevelModel model(level, settings);
  b.caughtAtStart = model.CaughtAtStart();
  b.walledIn = ChaserWalledIn(level);
  if (b.caughtAtStart) return b;
  std::unique_ptr<Exploration> e = Explore(model, parCap, slack);
  b.states = e->figures;
  if (b.states.won) {
    Lookahead lookahead(e->graph);
    b.lines = MeasureLines(*e, lookahead, b.states.budget, kLinesMeasured);
    if (playerGames > 0) {
      PlayersOptions options;
      options.games = playerGames;
      options.aided = withAided;
      b.players = PlayAll(*e, b.states.budget, options);
      // Recorded only when games were played; the judges below read 0 as no player figures and
      // skip the players.
      b.playerGames = playerGames;
    }
  }
  // The comparison run: the same board with the chaser ignored and waits off, so that its length
  // can be set against par, which has no waits either.
  ModelSettings alone = settings;
  alone.ignoreChaser = true;
  alone.allowWaits = false;
  const LevelModel free(level, alone);
  PlayState start = free.Start();
  // The level's own move budget is replaced, so this search has the same limit as the search for
  // par. If it finds nothing, freePar stays 0.
  start.movesLeft = parCap;
  SearchResult r = ShortestWin(free, start);
  b.freePar = r.won ? static_cast<int>(r.solution.size()) : 0;
  return b;
}

std::string_view TargetKindName(TargetKind kind) {
  switch (kind) {
    case TargetKind::rules: return "rules";
    case TargetKind::ramp: return "ramp";
    case TargetKind::heart: return "no learning by heart";
    case TargetKind::recover: return "room to recover";
    case TargetKind::length: return "length";
    case TargetKind::chaser: return "Morvath matters";
  }
  return "?";
}

std::string TargetCheck::Text() const {
  std::string out;
  for (const TargetMiss& m : misses) out += (out.empty() ? "" : "; ") + m.why;
  return out;
}

// Adds up the misses, with each kind at least ten times as heavy as the next. A recover miss and
// two length misses weigh 1200, still under one heart miss at 10000. LayOutLevels sums these
// weights over all levels and adds much smaller terms for rank and score, so changing the scale
// here changes which misses it trades for others.
double TargetCheck::Weight() const {
  double w = 0;
  for (const TargetMiss& m : misses) {
    switch (m.kind) {
      case TargetKind::rules: w += 1e9; break;
      case TargetKind::ramp: w += 1e6; break;
      case TargetKind::heart: w += 1e4; break;
      case TargetKind::recover: w += 1e3; break;
      case TargetKind::length: w += 1e2; break;
      case TargetKind::chaser: w += 1e1; break;
    }
  }
  return w;
}

namespace {

// Rounded to whole percents, so a share of 0.054 that misses the 5% limit reads as "5%" in the
// message.
std::string Percent(double share) { return std::to_string(std::lround(share * 100)) + "%"; }

double BestLookahead(const PlayerShares& p) {
  return std::max({p.Of(PlayerKind::look1), p.Of(PlayerKind::look2), p.Of(PlayerKind::look3)});
}

}  // namespace

// Judges one board by itself against the targets for its level number; what depends on
// neighbouring levels is left to TransitionTargets. Being caught at the start or having no win
// returns at once, since the other figures then have nothing to say. Otherwise the misses are
// collected without stopping, so that a board can be weighed by all of them.
TargetCheck LevelTargets(const LevelPlan& plan, const BoardFigures& f) {
  TargetCheck t;
  const StateFigures& s = f.states;
  const int n = plan.number;
  if (f.caughtAtStart) {
    t.Miss(TargetKind::rules, "the hero starts in the chaser's reach");
    return t;
  }
  if (!s.won) {
    t.Miss(TargetKind::rules, "no win within " + std::to_string(s.budget) + " swipes");
    return t;
  }
  // The game's rules, and the rules the set has always kept.
  if (s.wonWithWaits && s.parWithWaits < s.par)
    t.Miss(TargetKind::rules, "a wait wins in " + std::to_string(s.parWithWaits));
  if (n >= kChaserFreeFrom && f.walledIn) t.Miss(TargetKind::rules, "the chaser is walled in");
  // Doubling avoids a fraction: par 9 needs 5 cells, because 4 × 2 is still below 9.
  if (n >= kChaserFreeFrom && s.chaserWalk * 2 < s.par)
    t.Miss(TargetKind::rules,
           "the chaser walks " + std::to_string(s.chaserWalk) + " cells in " + std::to_string(s.par) + " swipes");
  // Exactly half is enough.
  if (n >= kDeadEndsFrom && s.DeadEndShare() < 0.5)
    t.Miss(TargetKind::rules, "dead ends " + Percent(s.DeadEndShare()) + " under half");
  // The ramp, as far as one level tells it.
  if (f.playerGames > 0 && n >= kSearchedFrom) {
    const double look = BestLookahead(f.players);
    // Levels 6 to 15 need one of these players to win at least half its games; from level 16 even
    // the best may not pass 5%.
    if (n <= kLookaheadWinsUntil && look < kWinsHalf)
      t.Miss(TargetKind::ramp, "no 1-3 look player wins half its games (best " + Percent(look) + ")");
    if (n >= kLookaheadFailsFrom && look > kWinsRarely) t.Miss(TargetKind::ramp, "a 1-3 look player wins " + Percent(look));
    if (n >= kAidedFailsFrom && f.players.Of(PlayerKind::aided) > kWinsRarely)
      t.Miss(TargetKind::ramp, "the aided player wins " + Percent(f.players.Of(PlayerKind::aided)));
  }
  // No learning by heart.
  if (n >= kSearchedFrom) {
    // The figures below then cover only the lines that were measured, so the board is marked down
    // for that alone.
    if (f.lines.count > static_cast<int64_t>(f.lines.lines.size()))
      t.Miss(TargetKind::heart, std::to_string(f.lines.count) + " shortest lines, more than the " +
                                    std::to_string(f.lines.lines.size()) + " measured");
    if (f.lines.longestHeroLoop >= 2)
      t.Miss(TargetKind::heart, "a line walks a loop of " + std::to_string(f.lines.longestHeroLoop) + " rests twice");
    if (f.lines.mostStops > kMostStopsOnACell)
      t.Miss(TargetKind::heart, "a line stops " + std::to_string(f.lines.mostStops) + " times on one cell");
    // The small margin keeps a share of exactly 60% from being counted as a miss through
    // floating-point rounding.
    if (n >= kForcedFrom && f.lines.mostForcedShare > kMostForced + 1e-9)
      t.Miss(TargetKind::heart, "a line is " + Percent(f.lines.mostForcedShare) + " forced");
    if (n >= kForcedFrom && f.lines.fewestDeviations == 0)
      t.Miss(TargetKind::heart, "a line has no swipe the 3-look player would not make");
  }
  // Room to recover.
  const int slack = s.budget - s.par;
  // From level 20 a slack of 0 is a miss, while before that it is allowed; 4 is too much on both
  // sides.
  if (n >= kSearchedFrom && (slack < (n >= kTightSlackFrom ? 1 : 0) || slack > 3))
    t.Miss(TargetKind::recover, "slack " + std::to_string(slack) + " outside " + (n >= kTightSlackFrom ? "1-3" : "0-3"));
  // Length.
  if (s.par < plan.parMin || s.par > plan.parMax)
    t.Miss(TargetKind::length,
           "par " + std::to_string(s.par) + " outside " + std::to_string(plan.parMin) + "-" + std::to_string(plan.parMax));
  // The last level has fixed bounds on top of its plan's window, so a plan of 18-20 would leave
  // only 18.
  if (n == kLastLevel && (s.par < 14 || s.par > 18))
    t.Miss(TargetKind::length, "the last level's par " + std::to_string(s.par) + " outside 14-18");
  // Morvath matters.
  if (n >= kSearchedFrom && f.lines.farthestNearest > kNearApproach)
    t.Miss(TargetKind::chaser,
           "on a line the chaser comes no nearer than " + std::to_string(f.lines.farthestNearest) + " cells at rest");
  return t;
}

// Adds the misses between two levels to `check`. The callers must pass consecutive levels, since
// the numbers are not compared here. Rank may fall by one or rise by up to two, and par may stay
// or rise by up to two: after par 9, both 9 and 11 pass, while 8 and 12 miss.
void TransitionTargets(const LevelStanding& before, const LevelStanding& level, TargetCheck& check) {
  const int rise = level.rank - before.rank;
  if (rise < -1 || rise > 2)
    check.Miss(TargetKind::ramp, "rank " + std::string(RankName(level.rank)) + " after level " +
                                     std::to_string(before.number) + "'s " + std::string(RankName(before.rank)));
  const int parRise = level.par - before.par;
  if (parRise < 0 || parRise > 2)
    check.Miss(TargetKind::length, "par " + std::to_string(level.par) + " after level " + std::to_string(before.number) +
                                       "'s " + std::to_string(before.par));
}

// Rates a board for the climb, higher being better. Most terms grow with the distance from a
// target, so that a small improvement shows before the target is met, and many add a fixed amount,
// so that crossing the limit pays as well. The limits mirror those of LevelTargets, but a good
// score does not mean that the targets are met.
double BoardScore(const LevelPlan& plan, const BoardFigures& f) {
  const StateFigures& s = f.states;
  const int n = plan.number;
  if (f.caughtAtStart) return -2000;
  // Boards without a win still get a slope from the par without the chaser: with freePar 8 and
  // parMax 10 the score is −1000 + 80 = −920, so a board that is at least solvable without him
  // beats one that is not.
  if (!s.won) return (f.walledIn ? -1500 : -1000) + (f.freePar > 0 ? 10.0 * std::min(f.freePar, plan.parMax) : 0.0);
  double score = 0;
  // Par: as high as the window allows, steeply worse outside it.
  if (s.par < plan.parMin) score -= 40.0 * (plan.parMin - s.par);
  else if (s.par > plan.parMax) score -= 40.0 * (s.par - plan.parMax);
  // The reward stops at parMax. In a window of 8-10, par 9 earns 108, par 7 earns 84 − 40 = 44 and
  // par 12 earns 120 − 80 = 40.
  score += 12.0 * std::min(s.par, plan.parMax);
  if (s.wonWithWaits && s.parWithWaits < s.par) score -= 150;
  if (f.walledIn) score -= 300;
  // The chaser must walk: at least one cell for every two swipes of the winning line.
  const double walk = s.par ? static_cast<double>(s.chaserWalk) / s.par : 0;
  // A walk of 0.3 cells a swipe costs 80 × 0.2 + 10 = 26 points; the reward below stops growing at
  // 1.5 cells a swipe, which is 12 points.
  if (walk < 0.5) score -= 80.0 * (0.5 - walk) + 10;
  score += 8.0 * std::min(walk, 1.5);
  // He must matter: par well above the par without him, and near the hero on every line.
  const int margin = f.freePar > 0 ? s.par - f.freePar : s.par;
  if (margin < 3) score -= 12.0 * (3 - margin);
  score += 2.0 * std::min(margin, 8);
  // A line that keeps him 4 cells away costs 15 × 2 + 10 = 40; beyond 6 cells the cost no longer
  // grows.
  if (f.lines.farthestNearest > kNearApproach) score -= 15.0 * std::min(f.lines.farthestNearest - kNearApproach, 4) + 10;
  // Most states a player can reach should be dead ends: every swipe is a decision.
  score += 40.0 * s.DeadEndShare();
  if (n >= kDeadEndsFrom && s.DeadEndShare() < 0.5) score -= 80.0 * (0.5 - s.DeadEndShare());
  score -= 5.0 * s.reversals;
  // Lines found by insight: no loop walked twice, no cell stopped on over and over, choices along the way.
  if (f.lines.count > static_cast<int64_t>(f.lines.lines.size())) score -= 30;
  // The first walk round a loop of 3 rests costs as much as two stops too many on one cell, 50
  // points.
  if (f.lines.longestHeroLoop >= 2) score -= 25.0 * (f.lines.longestHeroLoop - 1);
  if (f.lines.mostStops > kMostStopsOnACell) score -= 25.0 * (f.lines.mostStops - kMostStopsOnACell);
  if (n >= kForcedFrom) {
    if (f.lines.mostForcedShare > kMostForced) score -= 100.0 * (f.lines.mostForcedShare - kMostForced) + 10;
    if (f.lines.fewestDeviations == 0) score -= 30;
  }
  // The players, from the few games a climb plays: the band of the level, then the rank aimed at.
  if (f.playerGames > 0) {
    // The graded cost leads the climb towards the band: on level 16 a best share of 0.25 costs 80
    // × 0.2 + 10 = 26.
    const double look = BestLookahead(f.players);
    if (n <= kLookaheadWinsUntil && look < kWinsHalf) score -= 80.0 * (kWinsHalf - look) + 10;
    if (n >= kLookaheadFailsFrom && look > kWinsRarely) score -= 80.0 * (look - kWinsRarely) + 10;
    const double aided = f.players.Of(PlayerKind::aided);
    if (n >= kAidedFailsFrom && aided > kWinsRarely) score -= 80.0 * (aided - kWinsRarely) + 10;
    // Two ranks off the plan cost 16; a plan with rank −1 aims at none and skips this.
    if (plan.rank >= 0) score -= 8.0 * std::abs(f.players.Rank() - plan.rank);
  }
  return score;
}

// A random walk from one random board. Each step changes a copy of the current draft, measures it
// and takes it over if it scores well enough; the best board met is returned, not the last. At the
// end the best board is written out, parsed and measured again, so the returned figures belong to
// the file. A result whose states.won is false is of no use to the caller. `cancel` and `avoid`
// may be null.
Candidate Climb(const LevelPlan& plan, uint32_t seed, int iterations, const ModelSettings& settings,
                const std::atomic<bool>* cancel, const std::vector<std::vector<SwipeDirection>>* avoid, int climbGames) {
  std::mt19937 rng(seed);
  // One swipe beyond the window, so that a board just too long is scored as slightly off and not
  // as one without a win.
  const int cap = plan.parMax + 1;
  // The aided player's games tell the climb something only where the lookahead players are to lose.
  const bool aided = plan.number >= kLookaheadFailsFrom;
  Draft draft(plan, rng);
  // Boards that cannot meet the level's targets whatever the chaser does are told apart cheaply first:
  // a walled-in chaser, or no way to the exit within the window even without him.
  auto measure = [&](const Draft& d) {
    // The quick figures have no win in them, so BoardScore gives −1500 for a walled-in chaser and
    // −1000 for a board without a way out in time.
    BoardFigures quick;
    if (plan.number >= kChaserFreeFrom && ChaserWalledIn(d.level())) {
      quick.walledIn = true;
      return quick;
    }
    if (SlidePar(d.level(), cap) == 0) return quick;
    return MeasureBoard(d.level(), plan.slack, cap, settings, climbGames, aided);
  };
  auto score = [&](const BoardFigures& f) {
    double value = BoardScore(plan, f);
    // Lines that resemble those to avoid cost 40 points for each edit short of 3: a distance of 1
    // costs 80, and 3 or more costs nothing. A board without a win has no line to compare.
    if (avoid && f.states.won) {
      int nearest = 3;
      for (const auto& line : *avoid) nearest = std::min(nearest, SymmetricEditDistance(f.states.solution, line));
      value -= 40.0 * (3 - nearest);
    }
    return value;
  };
  BoardFigures current = measure(draft);
  double currentScore = score(current);
  // The best board is a copy of its own, because the climb may step down from it later.
  Draft best = draft;
  BoardFigures bestFigures = current;
  double bestScore = currentScore;
  for (int i = 0; i < iterations; ++i) {
    // Looked at once per step, so a climb under way stops after the board it is measuring. The
    // default figures of the cut result hold no win, and SearchLevels therefore keeps nothing of
    // it.
    if (cancel && *cancel) {
      Candidate cut;
      cut.seed = seed;
      cut.score = -3000;
      return cut;
    }
    // The changes are made to a copy, so a rejected step needs no undoing.
    Draft next = draft;
    // Three steps in four make one change, the fourth makes two, which lets a climb pass through a
    // board that would be rejected by itself.
    const int changes = 1 + (std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 1 : 0);
    for (int c = 0; c < changes; ++c) next.Mutate();
    BoardFigures f = measure(next);
    const double value = score(f);
    // A little worse is accepted early on, so a climb can step off a ledge; never at the end.
    const double tolerance = 6.0 * (1.0 - static_cast<double>(i) / iterations);
    if (value >= currentScore - tolerance * std::uniform_real_distribution<double>(0, 1)(rng)) {
      draft = std::move(next);
      current = f;
      currentScore = value;
      // Only a strictly better score replaces the best, so of equal boards the first stays.
      if (value > bestScore) {
        best = draft;
        bestFigures = f;
        bestScore = value;
      }
    }
  }
  Candidate c;
  c.seed = seed;
  c.score = bestScore;
  // The points are added after the climb, so its figures were taken without them; the second
  // measurement below includes them.
  best.AddPowerUps(plan.powerUps);
  c.level = best.level();
  c.figures = bestFigures;
  if (bestFigures.states.won) {
    // The budget, par and solution are filled in before CandidateText writes them: par 9 with
    // slack 2 gives 11 moves.
    c.level.data.levelMoves = bestFigures.states.par + plan.slack;
    c.level.data.par = bestFigures.states.par;
    c.level.solution = bestFigures.states.solution;
    // Measure again what the file will say, read back as the game reads it: the figures are the file's.
    LevelLoadResult parsed = LevelAsset::Parse(CandidateText(plan, c), "generated");
    if (parsed) {
      c.level = *parsed.level;
      c.figures = MeasureBoard(c.level, plan.slack, cap, settings, climbGames, aided);
    }
    // If the text cannot be read back, or the board read back has another par, it is not the board
    // the climb rated. Clearing the win makes the pool refuse it.
    if (!parsed || !c.figures.states.won || c.figures.states.par != bestFigures.states.par) {
      c.figures.states.won = false;
      c.score = -3000;
    }
  }
  return c;
}

// The fewest insertions, deletions and replacements that turn `a` into `b`, taking the best of the
// eight ways to turn and mirror `b`. "Right, forward" and "left, forward" are thus at distance 0,
// being mirror images. If one line is empty, the answer is the length of the other.
int SymmetricEditDistance(const std::vector<SwipeDirection>& a, const std::vector<SwipeDirection>& b) {
  // Directions as steps; the eight symmetries of the square act on them.
  auto transform = [](SwipeDirection d, int t) {
    engine::GridIndex v = SwipeStep(d);
    int x = v.x, y = v.y;
    // The low two bits of t count quarter turns, each taking (x, y) to (−y, x), so (1, 0) becomes
    // (0, 1); bit 4 then mirrors left and right.
    for (int r = 0; r < (t & 3); ++r) {
      const int nx = -y, ny = x;
      x = nx;
      y = ny;
    }
    if (t & 4) x = -x;
    for (int k = 0; k < 4; ++k) {
      const engine::GridIndex s = SwipeStep(static_cast<SwipeDirection>(k));
      if (s.x == x && s.y == y) return k;
    }
    return 0;
  };
  int best = std::numeric_limits<int>::max();
  for (int t = 0; t < 8; ++t) {
    std::vector<int> tb;
    for (SwipeDirection d : b) tb.push_back(transform(d, t));
    std::vector<int> prev(tb.size() + 1), cur(tb.size() + 1);
    // The table is kept as two rows. The first says that j insertions make the first j swipes of
    // `b` from nothing.
    for (size_t j = 0; j <= tb.size(); ++j) prev[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
      cur[0] = static_cast<int>(i);
      for (size_t j = 1; j <= tb.size(); ++j) {
        const int change = prev[j - 1] + (static_cast<int>(a[i - 1]) == tb[j - 1] ? 0 : 1);
        cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, change});
      }
      std::swap(prev, cur);
    }
    // After the swap the finished row is `prev`, which also holds the right answer when `a` is
    // empty and the loop did not run.
    best = std::min(best, prev[tb.size()]);
  }
  return best;
}

// Writes the file text from a copy, so the candidate itself keeps its time. The time is twelve per
// move, rounded up to a full ten: 11 moves give 132, and (132 + 9) / 10 × 10 is 140.
std::string CandidateText(const LevelPlan& plan, const Candidate& candidate) {
  ParsedLevel level = candidate.level;
  const int budget = level.data.levelMoves;
  level.data.timeToComplete = (12 * budget + 9) / 10 * 10;
  return LevelText(level, plan.title);
}

namespace {

// The pick: every kept board measured in full, then the levels laid out in order by a walk over the
// choices that weighs each board's misses and each pair of neighbours' (TransitionTargets), keeping count
// of the final levels no player wins. Boards refused afterwards (a line too close to another level's, a
// failed replay) are struck off and the walk is made again.
struct Choice : PickOption {
  // Points into a pool's board list, so it stays valid only while that list does not change;
  // SearchLevels makes these after the climbs have ended.
  const Candidate* board = nullptr;
};

bool Final(int number) { return number >= kAidedFailsFrom && number <= kLastLevel; }

}  // namespace

// Finds the cheapest selection of one option per level by dynamic programming. The state is the
// level, its option and how many final levels are unwon so far; `cost` holds the cheapest way to
// reach it and `from` the state it came from. An option costs its own misses plus those against
// its neighbours, fixed ones included. The answer holds an index into choices[i] for each level,
// or −1 where there was none. Neighbours are tied only if they follow one another in `plans`.
std::vector<int> LayOutLevels(const std::vector<LevelPlan>& plans, const std::vector<std::vector<PickOption>>& choices,
                              const std::vector<LevelStanding>& fixed) {
  // A level without choices gets one empty option, tied to neither neighbour.
  constexpr int kU = kUnwonFinalLevels + 1;  // unwon final levels so far, counted up to the number asked
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const size_t L = plans.size();
  std::vector<int> out(L, -1);
  if (L == 0) return out;
  auto options = [&](size_t i) { return std::max<size_t>(choices[i].size(), 1); };
  auto standing = [&](size_t i, size_t o) -> std::optional<LevelStanding> {
    if (choices[i].empty()) return std::nullopt;
    const PickOption& ch = choices[i][o];
    return LevelStanding{plans[i].number, ch.par, ch.rank};
  };
  auto link = [](const std::optional<LevelStanding>& a, const std::optional<LevelStanding>& b) {
    // Levels with a gap between their numbers, or a level without a board, put no condition on
    // each other.
    if (!a || !b || a->number != b->number - 1) return 0.0;
    TargetCheck t;
    TransitionTargets(*a, *b, t);
    return t.Weight();
  };
  auto fixedAt = [&](int number) -> std::optional<LevelStanding> {
    for (const LevelStanding& f : fixed)
      if (f.number == number) return f;
    return std::nullopt;
  };
  // Final levels that are not searched but already beat the players count towards the number
  // asked.
  int unwonFixed = 0;
  for (const LevelStanding& f : fixed) unwonFixed += Final(f.number) && f.rank == kRankNone ? 1 : 0;
  std::vector<std::vector<std::array<double, kU>>> cost(L);
  std::vector<std::vector<std::array<int, kU>>> from(L);  // the option of level i − 1 (its u follows)
  for (size_t i = 0; i < L; ++i) {
    cost[i].resize(options(i));
    from[i].resize(options(i));
    for (size_t o = 0; o < options(i); ++o) {
      cost[i][o].fill(kInf);
      from[i][o].fill(-1);
      const std::optional<LevelStanding> here = standing(i, o);
      double own = 0;
      int unwon = 0;
      if (here) {
        const PickOption& ch = choices[i][o];
        // Below every target: the rank the plan aims at, then the climb's score.
        own = ch.own.Weight() - 1e-3 * ch.score;
        // One rank off costs 1, as much as 1000 points of score, while the lightest miss costs 10.
        // Score therefore mostly decides between boards that are equal otherwise.
        if (plans[i].rank >= 0) own += 1.0 * std::abs(ch.rank - plans[i].rank);
        unwon = Final(plans[i].number) && ch.rank == kRankNone ? 1 : 0;
        // The levels not searched on either side.
        own += link(fixedAt(here->number - 1), here) + link(here, fixedAt(here->number + 1));
      }
      // The first level has no predecessor, so its count starts from the fixed levels alone.
      if (i == 0) {
        cost[0][o][static_cast<size_t>(std::min(kU - 1, unwon + unwonFixed))] = own;
        continue;
      }
      for (size_t p = 0; p < options(i - 1); ++p) {
        const double l = link(standing(i - 1, p), here);
        for (int u = 0; u < kU; ++u) {
          const double prior = cost[i - 1][p][static_cast<size_t>(u)];
          if (prior == kInf) continue;
          // Counts above the number asked share the last slot, since more of them bring no further
          // gain.
          const size_t nu = static_cast<size_t>(std::min(kU - 1, u + unwon));
          const double total = prior + l + own;
          if (total < cost[i][o][nu]) {
            cost[i][o][nu] = total;
            // Option and count are packed into one number: if kU were 4, option 2 with count 3
            // would be stored as 11 and read back as 11 / 4 = 2 and 11 % 4 = 3.
            from[i][o][nu] = static_cast<int>(p) * kU + u;
          }
        }
      }
    }
  }
  // The final levels no player wins, short of the number asked, weigh as misses of the ramp.
  const bool anyFinal = std::any_of(plans.begin(), plans.end(), [](const LevelPlan& p) { return Final(p.number); });
  double best = kInf;
  size_t at = 0;
  int atU = 0;
  for (size_t o = 0; o < options(L - 1); ++o) {
    for (int u = 0; u < kU; ++u) {
      // Each unwon level short of the number asked costs as much as one ramp miss, so the layout
      // may accept lighter misses to gain one. Without a final level among the plans the term is
      // left out.
      const double v = cost[L - 1][o][static_cast<size_t>(u)] + (anyFinal ? 1e6 * (kUnwonFinalLevels - u) : 0);
      if (v < best) best = v, at = o, atU = u;
    }
  }
  // Walks back from the cheapest end state to recover the options. It stops before reading `from`
  // at level 0, whose entries stay −1.
  for (size_t i = L; i-- > 0;) {
    out[i] = choices[i].empty() ? -1 : static_cast<int>(at);
    if (i == 0) break;
    const int prev = from[i][at][static_cast<size_t>(atU)];
    at = static_cast<size_t>(prev / kU);
    atU = prev % kU;
  }
  return out;
}

// Works in three stages: climbs on worker threads until the time or the rounds run out, a full
// measurement of the kept boards on as many threads, then the pick on the calling thread. Each
// stage starts after the workers of the one before have been joined, so later stages read the
// pools without locks. `accept` may be empty, in which case no replay is asked for, and `report`
// may be null. The answer has one pick per plan, in the same order; one without a board has its
// reason in `check`.
std::vector<LevelPick> SearchLevels(const std::vector<LevelPlan>& plans, const std::vector<FixedLevel>& fixed,
                                    const SearchOptions& options, const ModelSettings& settings,
                                    const std::function<bool(const LevelPlan&, const std::string&)>& accept,
                                    SearchReport* report) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
  struct Pool {
    std::mutex mutex;
    std::vector<Candidate> boards;  // best first, distinct drawings
    std::set<std::string> drawings;  // boards and winning lines already kept: one board per line
    int climbs = 0;
  };
  // Sized once and not grown afterwards, since a Pool holds a mutex and cannot be moved.
  std::vector<Pool> pools(plans.size());
  std::vector<std::vector<SwipeDirection>> fixedLines;
  for (const FixedLevel& f : fixed) fixedLines.push_back(f.solution);
  std::atomic<size_t> nextTask{0};
  std::atomic<bool> done{false};  // every round asked for has been handed out
  std::atomic<bool> timeUp{false};  // the time is spent: climbs under way stop and do not count
  const unsigned threads = std::max(1u, options.threads);

  // Files a climb's result in its level's pool, under that pool's lock because several workers may
  // finish climbs of one level together. Climbs are counted even when the board is refused.
  auto keep = [&](size_t level, Candidate c) {
    Pool& pool = pools[level];
    std::lock_guard lock(pool.mutex);
    ++pool.climbs;
    if (!c.figures.states.won) return;
    // Climbs often end on near copies of one board; one board per winning line keeps the pool varied,
    // which the pick needs to keep levels apart.
    const std::string line = SwipesText(c.figures.states.solution);
    // Drawings stay in the set after their board has been pushed out, so the same drawing is not
    // taken a second time.
    if (!pool.drawings.insert(Drawing(c.level)).second) return;
    for (auto it = pool.boards.begin(); it != pool.boards.end(); ++it) {
      if (SwipesText(it->figures.states.solution) != line) continue;
      // On equal scores the board already kept stays. Otherwise it makes way, and the new one is
      // inserted by its score below.
      if (it->score >= c.score) return;
      pool.boards.erase(it);
      break;
    }
    // The list runs from high to low, so the comparison passes over the higher scores; a new board
    // goes in front of its equals.
    auto at = std::lower_bound(pool.boards.begin(), pool.boards.end(), c.score,
                               [](const Candidate& x, double s) { return x.score > s; });
    pool.boards.insert(at, std::move(c));
    if (static_cast<int>(pool.boards.size()) > options.keep) pool.boards.pop_back();
  };

  {
    std::vector<engine::JoiningThread> workers;
    for (unsigned w = 0; w < threads; ++w) {
      workers.emplace_back([&] {
        while (Clock::now() < deadline) {
          // The shared counter hands out one climb at a time, level by level: with 5 plans, task 7
          // is level index 2 in round 1. Each level gets a climb in a round before the next round
          // is started.
          const size_t task = nextTask++;
          const size_t level = task % plans.size();
          const uint32_t round = static_cast<uint32_t>(task / plans.size());
          if (options.rounds > 0 && round >= static_cast<uint32_t>(options.rounds)) {
            // Only new work stops here. Other workers may still be on climbs of the last round,
            // and those run to their end.
            done = true;
            break;
          }
          const uint32_t seed = Mix(options.seed, static_cast<uint32_t>(plans[level].number), round);
          keep(level, Climb(plans[level], seed, options.iterations, settings, &timeUp, options.avoid ? &fixedLines : nullptr,
                            options.climbGames));
        }
      });
    }
    {
      auto lastReport = Clock::now();
      // The calling thread waits here, looking every 200 milliseconds and writing a progress line
      // at most every ten seconds.
      while (Clock::now() < deadline && !done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!options.progress || Clock::now() - lastReport < std::chrono::seconds(10)) continue;
        lastReport = Clock::now();
        int climbs = 0, met = 0;
        std::string line;
        for (size_t i = 0; i < plans.size(); ++i) {
          // The workers are still adding boards, so each pool is locked while it is read.
          std::lock_guard lock(pools[i].mutex);
          climbs += pools[i].climbs;
          bool ok = false;
          int bestPar = 0;
          for (const Candidate& c : pools[i].boards) {
            if (!bestPar) bestPar = c.figures.states.par;
            if (LevelTargets(plans[i], c.figures).met) {
              ok = true;
              break;
            }
          }
          met += ok ? 1 : 0;
          line += " " + std::to_string(plans[i].number) + ":" + (ok ? "ok" : (bestPar ? std::to_string(bestPar) : "-"));
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        std::fprintf(
            stderr,
            "generate %5.0fs: %d climbs, %d/%zu levels have a board meeting their own targets in its climb's games;%s\n",
            elapsed, climbs, met, plans.size(), line.c_str());
      }
    }
    // If the time ran out before the rounds did, the climbs under way are told to stop. This must
    // come before the end of the block, where joining would otherwise wait for them to finish.
    // With `done` set they are left to finish.
    if (!done) timeUp = true;
  }  // the workers are joined here
  const Clock::time_point climbed = Clock::now();

  // Every kept board measured in full, on the same threads.
  std::vector<std::vector<Choice>> choices(plans.size());
  std::vector<std::pair<size_t, size_t>> jobs;
  for (size_t i = 0; i < plans.size(); ++i) {
    // The slots are made before the threads start, so each job writes to a place of its own and
    // needs no lock.
    choices[i].resize(pools[i].boards.size());
    for (size_t c = 0; c < pools[i].boards.size(); ++c) jobs.emplace_back(i, c);
  }
  {
    std::atomic<size_t> next{0};
    std::atomic<size_t> finished{0};
    std::vector<engine::JoiningThread> workers;
    for (unsigned w = 0; w < threads; ++w) {
      workers.emplace_back([&] {
        for (size_t j = next++; j < jobs.size(); j = next++) {
          const auto [i, c] = jobs[j];
          Candidate& board = pools[i].boards[c];
          // These figures replace the climb's own, with the number of games meant for the pick,
          // while board.score remains that of the climb.
          board.figures = MeasureBoard(board.level, plans[i].slack, plans[i].parMax + 1, settings, options.playerGames);
          Choice& ch = choices[i][c];
          ch.board = &board;
          ch.own = LevelTargets(plans[i], board.figures);
          ch.rank = board.figures.players.Rank();
          ch.par = board.figures.states.par;
          ch.score = board.score;
          // A line fewer than 3 edits from a fixed level's is made a rules miss, which strikes the
          // board below. This holds even when the climbs were not told to avoid those lines.
          for (const auto& l : fixedLines) {
            if (SymmetricEditDistance(board.figures.states.solution, l) < 3) {
              ch.own.Miss(TargetKind::rules, "its winning line is within 2 edits of a level not searched");
              break;
            }
          }
          const size_t count = ++finished;
          if (options.progress && count % 200 == 0)
            std::fprintf(stderr, "generate: %zu of %zu kept boards measured with %d games a player\n", count, jobs.size(),
                         options.playerGames);
        }
      });
    }
  }
  // Boards are marked and not removed, so that indices into `choices` stay valid throughout the
  // pick.
  std::vector<std::vector<uint8_t>> struck(plans.size());
  struct Struck {
    int rules = 0, close = 0, replay = 0;
  };
  std::vector<Struck> why(plans.size());
  for (size_t i = 0; i < plans.size(); ++i) {
    struck[i].assign(choices[i].size(), 0);
    // A board that breaks the game's rules is never taken.
    for (size_t c = 0; c < choices[i].size(); ++c)
      for (const TargetMiss& m : choices[i][c].own.misses)
        if (m.kind == TargetKind::rules && !struck[i][c]) struck[i][c] = 1, ++why[i].rules;
  }
  std::vector<LevelStanding> standings;
  standings.reserve(fixed.size());
  for (const FixedLevel& f : fixed) standings.push_back({f.number, f.par, f.rank});

  // Remembers which boards have been replayed, so a later round does not replay one that passed.
  std::vector<uint8_t> replayed(jobs.size(), 0);
  // Numbers the boards level after level, in the same order as `jobs`, to index `replayed`.
  auto flat = [&](size_t i, size_t c) {
    size_t k = 0;
    for (size_t j = 0; j < i; ++j) k += choices[j].size();
    return k + c;
  };
  struct {
    std::vector<int> chosen;
  } layout;
  int rounds = 0;
  // Each pass lays out the boards still open and either strikes one, and goes round again, or
  // ends. As boards are finite and a struck one does not return, the loop ends.
  for (;;) {
    ++rounds;
    std::vector<std::vector<PickOption>> open(plans.size());
    std::vector<std::vector<size_t>> openIndex(plans.size());
    for (size_t i = 0; i < plans.size(); ++i) {
      for (size_t c = 0; c < choices[i].size(); ++c) {
        if (struck[i][c]) continue;
        open[i].push_back(choices[i][c]);
        // The layout answers with positions among the open boards; this list leads back to
        // positions in `choices`.
        openIndex[i].push_back(c);
      }
    }
    layout.chosen = LayOutLevels(plans, open, standings);
    for (size_t i = 0; i < plans.size(); ++i)
      if (layout.chosen[i] >= 0) layout.chosen[i] = static_cast<int>(openIndex[i][static_cast<size_t>(layout.chosen[i])]);
    // Lines too close: the later of two levels gives way.
    bool changed = false;
    for (size_t i = 0; i < plans.size() && !changed; ++i) {
      if (layout.chosen[i] < 0) continue;
      const auto& line = choices[i][static_cast<size_t>(layout.chosen[i])].board->figures.states.solution;
      // Compares with the earlier levels only, so each pair is seen once. After one strike both
      // loops stop, because the next layout may choose quite differently.
      for (size_t j = 0; j < i && !changed; ++j) {
        if (layout.chosen[j] < 0) continue;
        if (SymmetricEditDistance(line, choices[j][static_cast<size_t>(layout.chosen[j])].board->figures.states.solution) <
            3) {
          struck[i][static_cast<size_t>(layout.chosen[i])] = 1;
          ++why[i].close;
          changed = true;
        }
      }
    }
    // Replays wait until the chosen lines are far enough apart, so the game is not run for a
    // layout that is about to change.
    if (changed) continue;
    // Replays: a board the game does not win by its solution is struck off.
    for (size_t i = 0; i < plans.size() && !changed; ++i) {
      if (layout.chosen[i] < 0) continue;
      const size_t c = static_cast<size_t>(layout.chosen[i]);
      if (replayed[flat(i, c)]) continue;
      // Marked before the call, so a board is replayed at most once whether it passes or fails.
      replayed[flat(i, c)] = 1;
      if (accept && !accept(plans[i], CandidateText(plans[i], *choices[i][c].board))) {
        struck[i][c] = 1;
        ++why[i].replay;
        changed = true;
      }
    }
    if (!changed) break;
  }

  std::vector<LevelPick> picks;
  std::vector<LevelStanding> placed = standings;  // the levels not searched, and those picked so far
  for (size_t i = 0; i < plans.size(); ++i) {
    LevelPick pick;
    pick.plan = plans[i];
    // No board was left for this level: either its pool was empty, or all its boards were struck,
    // and then the text says how many for each reason.
    if (layout.chosen[i] < 0) {
      if (pools[i].boards.empty()) {
        pick.check.Miss(TargetKind::rules, "no winnable board found");
      } else {
        const Struck& w = why[i];
        std::string text = "of " + std::to_string(choices[i].size()) + " boards";
        // Boards are ordered by climb score, so the first one stands for the best.
        if (w.rules) text += ", " + std::to_string(w.rules) + " break a rule (the best: " + choices[i][0].own.Text() + ")";
        if (w.close) text += ", " + std::to_string(w.close) + " have a line within 2 edits of another level's";
        if (w.replay) text += ", " + std::to_string(w.replay) + " failed: the replay in the game failed";
        pick.check.Miss(TargetKind::rules, text);
      }
      picks.push_back(std::move(pick));
      continue;
    }
    const Choice& ch = choices[i][static_cast<size_t>(layout.chosen[i])];
    pick.chosen = *ch.board;
    pick.check = ch.own;
    const LevelStanding here{plans[i].number, ch.board->figures.states.par, ch.rank};
    // The level before may be fixed or just picked. For the level after, only the fixed ones are
    // looked at, since a picked one is compared with this level when its own turn comes.
    for (const LevelStanding& p : placed)
      if (p.number == here.number - 1) TransitionTargets(p, here, pick.check);
    for (const LevelStanding& f : standings)
      if (f.number == here.number + 1) TransitionTargets(here, f, pick.check);
    placed.push_back(here);
    pick.text = CandidateText(plans[i], *ch.board);
    picks.push_back(std::move(pick));
  }
  // The final levels no player wins.
  int unwon = 0;
  bool anyFinal = false;
  for (const LevelStanding& f : standings) unwon += Final(f.number) && f.rank == kRankNone ? 1 : 0;
  for (const LevelPick& p : picks) {
    if (!Final(p.plan.number)) continue;
    anyFinal = true;
    if (p.chosen && p.chosen->figures.players.Rank() == kRankNone) ++unwon;
  }
  // The shortfall belongs to the set and not to one level, so it is noted once, on the last pick.
  if (anyFinal && unwon < kUnwonFinalLevels) {
    for (LevelPick& p : picks)
      if (&p == &picks.back())
        p.check.Miss(TargetKind::ramp, std::to_string(unwon) + " of levels 26-35 are won by no player");
  }
  if (report) {
    report->climbSeconds = std::chrono::duration<double>(climbed - start).count();
    report->pickSeconds = std::chrono::duration<double>(Clock::now() - climbed).count();
    report->climbs = 0;
    report->boardsKept = 0;
    for (Pool& p : pools) {
      // The workers are long joined, so the pools are read here without their locks.
      report->climbs += p.climbs;
      report->boardsKept += static_cast<long>(p.boards.size());
    }
    report->boardsMeasured = static_cast<long>(jobs.size());
    report->pickRounds = rounds;
  }
  return picks;
}

}  // namespace game::levelcheck
