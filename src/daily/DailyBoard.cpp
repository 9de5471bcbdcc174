/*
 * Builds a day's board by hill climbing on a cheap chase of its own, then has the rules model
 * confirm it. Make seeds a Stream from the day and attempt, scatters blocks and marks on a Draft,
 * and keeps the changes whose Search result scores at least as well. The draft that is left goes
 * out as level text, which Check parses, solves for par and searches again with waits allowed.
 * Make then rewrites the text with the final budget and the model's solution. The order of draws
 * from the Stream is part of the result: one draw more or less changes the boards.
 */
#include "daily/DailyBoard.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/LevelModel.h"

namespace game {

namespace {

// The random stream of a climb: splitmix64, whole numbers only.
class Stream {
 public:
  explicit Stream(uint64_t seed) : state_(seed) {}
  // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform. state_
  // is the stream's whole memory.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number from 0 to n − 1 (n ≥ 1).
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

// Directions are plain indices 0 to 3: kDx, kDy, kDirNames and ExitFacing share one order, and
// Make casts SwipeDirection to the same index.
constexpr int kDirs = 4;
// forward (+y), left (−x), backward (−y), right (+x): SwipeDirection's order.
constexpr int kDx[kDirs] = {0, -1, 0, 1};
constexpr int kDy[kDirs] = {1, 0, -1, 0};
constexpr char kFloor = '.', kBlock = '#', kTrap = 'x', kExit = 'E', kHero = 'P', kChaser = 'C';

// A board being shaped, and its coarse whole-number chase.
class Draft {
 public:
  // A cell's index is y * w_ + x, with y = 0 the bottom row: on eight columns, cell 19 is x = 3, y
  // = 2. Slide::passed has one bit per cell, so a draft may have at most 64 cells.
  Draft(int columns, int rows) : w_(columns), h_(rows), cells_(static_cast<size_t>(columns * rows), kFloor) {}

  int Size() const { return w_ * h_; }
  char& At(int i) { return cells_[static_cast<size_t>(i)]; }
  char At(int i) const { return cells_[static_cast<size_t>(i)]; }
  int Find(char c) const {
    for (int i = 0; i < Size(); ++i)
      if (At(i) == c) return i;
    return -1;
  }
  bool OnEdge(int i) const {
    const int x = i % w_, y = i / w_;
    return x == 0 || y == 0 || x == w_ - 1 || y == h_ - 1;
  }
  // The way off the board from an edge cell (the first that leads off).
  int ExitFacing(int i) const {
    // A corner leads off two ways and the order of the tests decides: top row first, then left
    // column. Cell 0 gives 1 (left), not 2.
    const int x = i % w_, y = i / w_;
    if (y == h_ - 1) return 0;
    if (x == 0) return 1;
    if (y == 0) return 2;
    return 3;
    (void)x;
  }

  struct Coarse {
    bool won = false;
    int par = 0;
    // Positions newly reached, the start not counted; Score reads it as a measure of how much
    // there is to explore.
    int states = 0;
    bool walledIn = false;
    std::vector<int> line;  // the coarse win's swipes
  };

  // Breadth-first over (hero cell, chaser cell, side of the last stop) up to `depth` swipes.
  Coarse Search(int step, int depth) const {
    // Each level of the search is one swipe, so the first slide into the exit has the fewest
    // swipes the coarse chase allows. A draft that lacks a mark gives the default result, neither
    // won nor walled in.
    Coarse out;
    const int n = Size();
    const int hero = Find(kHero), chaser = Find(kChaser), exit = Find(kExit);
    if (hero < 0 || chaser < 0 || exit < 0) return out;
    // Refreshes slides_ and dist_ from the present cells; Dist and StepTowards read stale or empty
    // tables without it.
    WorkOut();
    // The hero's slides stay among cells joined to his start, so a chaser who cannot walk there
    // could never reach him. Score gives such a board 0.
    if (Dist(hero, chaser) < 0) {
      out.walledIn = true;
      return out;
    }
    // Packs a position into one index; last runs from −1 (no swipe yet) to 3, hence five values.
    // With n = 64, hero 10, chaser 20 and last 2 give (640 + 20) * 5 + 3 = 3303, and the divisions
    // below take it apart again.
    const auto key = [n](int hc, int cc, int last) { return (hc * n + cc) * 5 + last + 1; };
    // In parent, −2 marks a position not reached and −1 the start; via holds the swipe that led
    // there.
    std::vector<int> parent(static_cast<size_t>(n * n * 5), -2), via(parent.size(), -1);
    std::vector<int> frontier{key(hero, chaser, -1)}, next;
    parent[static_cast<size_t>(frontier[0])] = -1;
    for (int d = 1; d <= depth && !frontier.empty(); ++d) {
      next.clear();
      for (int k : frontier) {
        const int last = k % 5 - 1, cc = (k / 5) % n, hc = k / 5 / n;
        for (int dir = 0; dir < kDirs; ++dir) {
          // The last slide ended against a wall or block on this side, so the same swipe again
          // would move nothing.
          if (dir == last) continue;
          const Slide& s = slides_[static_cast<size_t>(hc * kDirs + dir)];
          if (!s.moves || s.end == kTrap) continue;
          // Tested before the exit: a chaser standing on the way spoils even a slide that would
          // have left the board.
          if (s.passed & (1ull << cc)) continue;  // runs into him
          if (s.end == kExit) {
            out.won = true;
            out.par = d;
            // Walks back from the winning swipe to the start, whose parent of −1 ends the loop;
            // the swipes come out last first and are then reversed.
            for (int at = k, dd = dir; at >= 0; dd = via[static_cast<size_t>(at)], at = parent[static_cast<size_t>(at)])
              if (dd >= 0) out.line.push_back(dd);
            std::reverse(out.line.begin(), out.line.end());
            out.states += static_cast<int>(next.size());
            return out;
          }
          int c = cc;
          // The chaser heads for the cell where the hero comes to rest, and he moves only after a
          // slide that did not win.
          for (int i = 0; i < step; ++i) c = StepTowards(c, s.rest);
          if (c == s.rest || (catchBeside_ && Adjacent(c, s.rest))) continue;  // caught
          const int nk = key(s.rest, c, dir);
          if (parent[static_cast<size_t>(nk)] != -2) continue;
          parent[static_cast<size_t>(nk)] = k;
          via[static_cast<size_t>(nk)] = dir;
          next.push_back(nk);
        }
      }
      out.states += static_cast<int>(next.size());
      std::swap(frontier, next);
    }
    return out;
  }

  std::string Rows() const {
    std::string text;
    // The top row is written first, although row 0 is stored first.
    for (int y = h_ - 1; y >= 0; --y) {
      text.append(cells_.begin() + y * w_, cells_.begin() + (y + 1) * w_);
      text += '\n';
    }
    return text;
  }

 private:
  struct Slide {
    int rest = 0;
    char end = kFloor;  // kFloor: stopped by a wall or block; kTrap; kExit
    bool moves = false;
    uint64_t passed = 0;  // cells entered
  };

  // Works out in advance what each swipe does from each cell and how far apart cells are, so that
  // Search only looks things up. Both tables describe the cells at the time of the call.
  void WorkOut() const {
    const int n = Size();
    slides_.assign(static_cast<size_t>(n * kDirs), Slide{});
    for (int i = 0; i < n; ++i) {
      if (At(i) == kBlock) continue;
      for (int dir = 0; dir < kDirs; ++dir) {
        Slide s;
        int x = i % w_, y = i / w_;
        s.rest = i;
        for (;;) {
          const int nx = x + kDx[dir], ny = y + kDy[dir];
          if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_ || At(ny * w_ + nx) == kBlock) break;
          x = nx;
          y = ny;
          s.rest = y * w_ + x;
          s.moves = true;
          s.passed |= 1ull << s.rest;
          // A trap or the exit ends the slide on its own cell; blocks and the board's edge end it
          // one cell earlier. The other marks do not stop it.
          if (At(s.rest) == kTrap || At(s.rest) == kExit) {
            s.end = At(s.rest);
            break;
          }
        }
        slides_[static_cast<size_t>(i * kDirs + dir)] = s;
      }
    }
    // Shortest four-way distances for the chase (blocks and traps are not walked).
    dist_.assign(static_cast<size_t>(n * n), -1);
    std::vector<int> queue;
    for (int t = 0; t < n; ++t) {
      if (!Walkable(t)) continue;
      queue.assign(1, t);
      dist_[static_cast<size_t>(t * n + t)] = 0;
      // The queue grows while it is read, so it is walked by index; push_back may move its
      // storage.
      for (size_t q = 0; q < queue.size(); ++q) {
        const int c = queue[q];
        for (int dir = 0; dir < kDirs; ++dir) {
          const int nb = Neighbour(c, dir);
          if (nb < 0 || !Walkable(nb) || dist_[static_cast<size_t>(t * n + nb)] >= 0) continue;
          dist_[static_cast<size_t>(t * n + nb)] = dist_[static_cast<size_t>(t * n + c)] + 1;
          queue.push_back(nb);
        }
      }
    }
  }
  bool Walkable(int i) const { return At(i) != kBlock && At(i) != kTrap; }
  int Neighbour(int i, int dir) const {
    const int x = i % w_ + kDx[dir], y = i / w_ + kDy[dir];
    return x < 0 || y < 0 || x >= w_ || y >= h_ ? -1 : y * w_ + x;
  }
  int Dist(int target, int from) const { return dist_[static_cast<size_t>(target * Size() + from)]; }
  // Takes one cell along a shortest path, any neighbour with a distance one less. Among equals the
  // first in direction order wins, which keeps the chase repeatable. He stays put when he has
  // arrived (0) or has no path (−1).
  int StepTowards(int from, int target) const {
    const int d = Dist(target, from);
    if (d <= 0) return from;
    for (int dir = 0; dir < kDirs; ++dir) {
      const int nb = Neighbour(from, dir);
      if (nb >= 0 && Dist(target, nb) == d - 1) return nb;
    }
    return from;
  }
  bool Adjacent(int a, int b) const {
    const int dx = a % w_ - b % w_, dy = a / w_ - b / w_;
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
  }

 public:
  bool catchBeside_ = false;

 private:
  int w_, h_;
  std::vector<char> cells_;
  mutable std::vector<Slide> slides_;
  mutable std::vector<int> dist_;
};

// The climb's score: a coarse par as high as the window allows, then more positions to get lost in.
long Score(const Draft::Coarse& c, const DailyPlan& plan) {
  // The tiers never overlap within the searched depth: 0 for walled in, 1 to 11 for no win, above
  // 1000 for a win. With parHigh 12, par 8 and 300 states give 1000 + 800 + 50 = 1850. States add
  // at most 100, the worth of one swipe of par.
  if (c.walledIn) return 0;
  if (!c.won) return 1 + std::min(c.states, 200) / 20;
  const int over = std::max(0, c.par - plan.parHigh);
  return 1000 + 100L * std::min(c.par, plan.parHigh) - 300L * over + std::min(c.states, 600) / 6;
}

// Draws until it hits plain floor. After 400 misses it gives −1, so a crowded board cannot hang
// the climb.
int RandomFloor(const Draft& d, Stream& rng) {
  for (int tries = 0; tries < 400; ++tries) {
    const int i = rng.Below(d.Size());
    if (d.At(i) == kFloor) return i;
  }
  return -1;
}

// Out of 100 draws, 0 to 69 toggle a block, 70 to 84 move a trap, 85 to 89 the hero, 90 to 94 the
// chaser and 95 to 99 the exit. Traps and marks are moved, not added or removed, so their numbers
// hold through the climb. A change that cannot be made leaves the draft as it was.
void Mutate(Draft& d, Stream& rng) {
  const int what = rng.Below(100);
  if (what < 70) {  // a block added or taken away
    const int i = rng.Below(d.Size());
    if (d.At(i) == kFloor) d.At(i) = kBlock;
    else if (d.At(i) == kBlock) d.At(i) = kFloor;
    return;
  }
  char moved = kTrap;
  if (what >= 95) moved = kExit;
  else if (what >= 90) moved = kChaser;
  else if (what >= 85) moved = kHero;
  const int from = moved == kTrap ? -1 : d.Find(moved);
  int at = from;
  if (moved == kTrap) {
    std::vector<int> traps;
    for (int i = 0; i < d.Size(); ++i)
      if (d.At(i) == kTrap) traps.push_back(i);
    if (traps.empty()) return;
    at = traps[static_cast<size_t>(rng.Below(static_cast<int>(traps.size())))];
  }
  const int to = RandomFloor(d, rng);
  if (to < 0 || at < 0 || (moved == kExit && !d.OnEdge(to))) return;
  d.At(to) = d.At(at);
  d.At(at) = kFloor;
}

const char* const kFloors[] = {"chess", "wooden", "blue"};
const char* const kWalls[] = {"orange", "yellow", "brown"};
const char* const kLights[] = {"1 0.9 0.8 1", "0.85 0.9 1 1", "0.9 1 0.85 1", "1 0.85 0.95 1", "0.95 0.95 0.85 1"};
const char* const kDirNames[] = {"forward", "left", "backward", "right"};

// One `key: value` line (out of line: the page downloads this code).
void Line(std::string& t, std::string_view key, std::string_view value) {
  t.append(key).append(": ").append(value).append("\n");
}

// The look depends on the day alone: day 7 gives floor 7 % 3 = 1 (wooden), wall 7 / 3 % 3 = 2
// (brown) and light 7 % 5 = 2. A par of 0 leaves the par line out, as Make needs before the model
// has found one.
std::string LevelText(const Draft& d, const DailyPlan& plan, int day, int budget, int par, const std::vector<int>& line) {
  std::string solution;
  for (int dir : line) solution.append(solution.empty() ? "" : " ").append(kDirNames[dir]);
  // Twelve for each swipe, rounded up to a multiple of ten: a budget of 18 gives 216, then 220.
  const int countdown = (budget * 12 + 9) / 10 * 10;
  std::string t = "# Daily board, day " + std::to_string(day) + "\n";
  Line(t, "selectGridType", GridTypeName(plan.grid));
  Line(t, "floorTexture", kFloors[day % 3]);
  Line(t, "wallTexture", kWalls[(day / 3) % 3]);
  Line(t, "gridColor", kLights[day % 5]);
  Line(t, "levelMoves", std::to_string(budget));
  Line(t, "enemyMoveStep", std::to_string(plan.step));
  Line(t, "timeToComplete", std::to_string(countdown));
  if (par > 0) Line(t, "par", std::to_string(par));
  Line(t, "exitKind", day % 2 == 0 ? "door" : "stairs");
  Line(t, "exitFacing", kDirNames[d.ExitFacing(d.Find(kExit))]);
  Line(t, "solution", solution);
  t.append("board:\n").append(d.Rows());
  return t;
}

}  // namespace

// Day 1 takes index 4: an 8×8 board, step 3, three traps, par window 9 to 15 and slack 1.
DailyPlan DailyPlan::ForDay(int day) {
  // The week's ramp, Monday the gentlest: size, chaser step, traps, par window and slack.
  struct Row {
    GridType grid;
    int step, traps, parLow, parHigh, slack;
  };
  static constexpr std::array<Row, 7> kWeek{{
      {GridType::grid8_7, 2, 1, 8, 12, 2},
      {GridType::grid8_7, 1, 2, 8, 13, 2},
      {GridType::grid8_7, 3, 2, 8, 13, 2},
      {GridType::grid8_8, 2, 2, 9, 14, 2},
      {GridType::grid8_8, 3, 3, 9, 15, 1},
      {GridType::grid8_8, 2, 3, 10, 16, 1},
      {GridType::grid8_8, 3, 4, 10, 16, 1},
  }};
  // Day 1 (2027-01-01) is a Friday: day + 3 gives Monday as 0.
  const Row& r = kWeek[static_cast<size_t>((day + 3) % 7)];
  DailyPlan plan;
  plan.grid = r.grid;
  plan.step = r.step;
  plan.traps = r.traps;
  plan.parLow = r.parLow;
  plan.parHigh = r.parHigh;
  plan.slack = r.slack;
  return plan;
}

std::string DailyGenerator::Fingerprint(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
  // change the hash.
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Filled from the right, lowest four bits first, so leading zeros stay and the length is 16.
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = kHex[h & 15];
  return out;
}

std::optional<DailyCandidate> DailyGenerator::Check(const std::string& text, std::string_view name, const DailyPlan& plan,
                                                    DailyCost& cost, std::string& why) {
  LevelLoadResult loaded = LevelAsset::Parse(text, name);
  if (!loaded) {
    why = loaded.error.Message();
    return std::nullopt;
  }
  // The search may use the window's top and the slack; the budget is then cut to par + slack.
  ParsedLevel& level = *loaded.level;
  // The file's own budget is set aside here and returned in the candidate, since levelMoves is
  // overwritten for both searches below.
  const int fileMoves = level.data.levelMoves;
  level.data.levelMoves = plan.parHigh + plan.slack;
  const LevelModel model(level);
  const SearchResult win = ShortestWin(model, model.Start(), kCheckTurns);
  cost.modelTurns += win.statesVisited;
  // Tested before won: a search that hit its cap has not settled the question either way.
  if (win.capped) return why = "the model's search passed its cap of turns", std::nullopt;
  if (!win.won) return why = "the model finds no win within " + std::to_string(plan.parHigh) + " swipes", std::nullopt;
  const int par = static_cast<int>(win.solution.size());
  if (par < plan.parLow)
    return why = "par " + std::to_string(par) + " is below the day's " + std::to_string(plan.parLow), std::nullopt;
  ModelSettings waits;
  waits.allowWaits = true;
  // A budget of par is enough here, because only a win in fewer swipes than par counts against the
  // board.
  level.data.levelMoves = par;
  const LevelModel withWaits(level, waits);
  const SearchResult waited = ShortestWin(withWaits, withWaits.Start(), kCheckTurns);
  cost.modelTurns += waited.statesVisited;
  if (waited.capped) return why = "the search with waits passed its cap of turns", std::nullopt;
  if (waited.won && static_cast<int>(waited.solution.size()) < par) return why = "a wait wins sooner", std::nullopt;
  // The fingerprint stays empty; the callers fill it in once the text is final.
  DailyCandidate c;
  c.par = par;
  c.levelMoves = fileMoves;
  c.line = win.solution;
  c.text = text;
  return c;
}

std::optional<DailyCandidate> DailyGenerator::Make(int day, int attempt, DailyCost& cost, std::string& why) {
  const DailyPlan plan = DailyPlan::ForDay(day);
  const BoardLayout layout = *BoardLayoutOf(plan.grid);
  // The multiplication repeats the day in the upper and lower 32 bits; the attempt then shifts the
  // seed, so a reseed starts a different stream.
  Stream rng(static_cast<uint64_t>(day) * 0x100000001ull + static_cast<uint64_t>(attempt) * 0x9E37ull + 0x6D617a65ull);
  Draft d(layout.columns, layout.rows);
  for (int i = 0; i < d.Size(); ++i) d.At(i) = rng.Below(100) < 22 ? kBlock : kFloor;
  // The exit on an edge, the start marks and the traps on floor.
  std::vector<int> edge;
  for (int i = 0; i < d.Size(); ++i)
    if (d.OnEdge(i)) edge.push_back(i);
  d.At(edge[static_cast<size_t>(rng.Below(static_cast<int>(edge.size())))]) = kExit;
  for (char mark : {kHero, kChaser}) d.At(std::max(0, RandomFloor(d, rng))) = mark;
  for (int t = 0; t < plan.traps; ++t)
    if (const int i = RandomFloor(d, rng); i >= 0) d.At(i) = kTrap;

  const int depth = plan.parHigh;
  Draft::Coarse best = d.Search(plan.step, depth);
  long score = Score(best, plan);
  for (int s = 0; s < kClimbSteps; ++s) {
    Draft next = d;
    Mutate(next, rng);
    // Search would return its default result here, which scores 1 and so would beat a walled-in
    // board's 0.
    if (next.Find(kHero) < 0 || next.Find(kChaser) < 0 || next.Find(kExit) < 0) continue;
    Draft::Coarse c = next.Search(plan.step, depth);
    const long sc = Score(c, plan);
    // Equal scores are taken too, which lets the climb drift across boards of the same worth
    // instead of sticking at the first.
    if (sc >= score) {
      d = std::move(next);
      best = std::move(c);
      score = sc;
    }
  }
  cost.climbSteps += kClimbSteps;
  if (!best.won) return why = "the climb found no board the hero can leave", std::nullopt;
  // The coarse win is a sequence of pure slides to the exit: the loader's solution while the model checks.
  const std::string draft = LevelText(d, plan, day, plan.parHigh + plan.slack, 0, best.line);
  std::optional<DailyCandidate> c = Check(draft, "daily-" + std::to_string(day), plan, cost, why);
  if (!c) return std::nullopt;
  std::vector<int> line;
  for (SwipeDirection s : c->line) line.push_back(static_cast<int>(s));
  // The budget can be set only now that par is known: par 12 with slack 2 gives 14. The
  // fingerprint has to follow, as it covers this final text.
  c->text = LevelText(d, plan, day, c->par + plan.slack, c->par, line);
  c->levelMoves = c->par + plan.slack;
  c->fingerprint = Fingerprint(c->text);
  return c;
}

}  // namespace game
