// Level assets: the shipped levels are well formed, winnable within their budgets and teach what they
// are meant to; broken files are rejected with the line and field at fault; no input crashes the parser.
//
// The shipped-level checks replay each authored solution on the drawn board with a slide written here
// from the board rules (slide until a block or the outer wall, a trap ends the attempt, the exit wins),
// independent of the loader's own replay. The chase check is a board-level stand-in for the chaser:
// after each swipe it walks `enemyMoveStep` cells along shortest four-way paths towards the player's new
// cell — every shortest path at once, so the check does not depend on which one the path-finder picks —
// and asks that no cell it may reach comes within two cells of any cell the player slid through.
#include "core/LevelAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <queue>
#include <random>
#include <set>
#include <sstream>

namespace game {
namespace {

// Checks the level loader on the shipped levels, on board geometry, on slides and placed elements,
// on broken text and on random bytes. The shipped-level tests load through LoadShipped, copy the
// drawn cells into a Board with BoardOf and play swipes on it with SlideOn, so the loader's
// answers meet a second calculation. Expectations for broken files sit in the kBroken table and
// belong to fixtures read from the test data directory. The random tests hand each text to
// ExpectSaneAnswer and then have to ask whether it failed. Tests share only constants, so they can
// run in any order.
constexpr int kShippedLevels = 5;

// Binary mode keeps carriage returns and byte order marks as stored, which the line-end tests
// depend on. A file that cannot be opened gives an empty string and no failure, so a caller that
// needs the text has to check for that.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string LevelsDir() { return std::string(MORVATH_ASSETS_DIR) + "/levels"; }
std::string FixturesDir() { return std::string(MORVATH_TEST_DATA_DIR) + "/levels"; }

// ADD_FAILURE records the failure without leaving the function; the ASSERT_ macros cannot be used
// here because they return void. After a failed load the test goes on with a default ParsedLevel.
ParsedLevel LoadShipped(int number) {
  LevelLoadResult r = LevelAsset::Load(LevelsDir(), number);
  if (!r) ADD_FAILURE() << r.error.Message();
  return r ? *r.level : ParsedLevel{};
}

// [SECTION] An independent replay on the drawn board

struct Cell {
  int x, y;
  // std::set<Cell> in the chase check needs a strict order. Column decides first and row second,
  // so two cells count as duplicates only when both coordinates match.
  bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const Cell&) const = default;
};

// Below 2 means the same cell or one sharing an edge. Diagonal neighbours such as (1, 1) and (2,
// 2) score exactly 2 and so pass the chase check.
int Manhattan(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

struct Board {
  int columns = 0, rows = 0;
  std::vector<CellKind> cells;
  bool Inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < columns && c.y < rows; }
  // Cells are stored row by row: on a 6 x 6 board (0, 3) is index 3 * 6 + 0 = 18. There is no
  // range check, so call Inside first, as Solid and ChaserWalkable do.
  CellKind Kind(Cell c) const { return cells[static_cast<size_t>(c.y * columns + c.x)]; }
  // Outside counts as solid, so a slide ends at the edge with no separate wall test. The order
  // matters: Inside has to be tested before Kind indexes the vector.
  bool Solid(Cell c) const { return !Inside(c) || Kind(c) == CellKind::block; }
  // Differs from Solid in that traps are closed to the chaser as well. The exit and the start and
  // marker cells stay open to it.
  bool ChaserWalkable(Cell c) const { return Inside(c) && Kind(c) != CellKind::block && Kind(c) != CellKind::trap; }
};

Board BoardOf(const ParsedLevel& level) { return {level.columns, level.rows, level.cells}; }

// Rows grow in the forward direction, so forward is +y on the board and +z in the world. The
// comparisons with CellCentre and with the recorded rotations rely on that pairing.
Cell Step(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::forward: return {0, 1};
    case SwipeDirection::left: return {-1, 0};
    case SwipeDirection::backward: return {0, -1};
    case SwipeDirection::right: return {1, 0};
  }
  return {0, 0};
}

enum class Outcome { resting, trapped, escaped };

struct Move {
  Outcome outcome = Outcome::resting;
  std::vector<Cell> cells;  // the start cell and every cell entered
};

// Looks at the next cell before moving, so the last entry of cells is the resting place. A swipe
// against a wall returns the start cell alone, which callers recognise by a size of 1. With a trap
// at (0, 3), forward from (0, 0) gives (0, 0), (0, 1), (0, 2), (0, 3) and trapped.
Move SlideOn(const Board& b, Cell from, SwipeDirection d) {
  Move m;
  m.cells.push_back(from);
  Cell s = Step(d);
  Cell at = from;
  while (!b.Solid({at.x + s.x, at.y + s.y})) {
    at = {at.x + s.x, at.y + s.y};
    m.cells.push_back(at);
    // Tested after the cell is recorded, so the trap or exit is itself part of the path. The kind
    // of the start cell is not looked at.
    if (b.Kind(at) == CellKind::trap) { m.outcome = Outcome::trapped; break; }
    if (b.Kind(at) == CellKind::exit) { m.outcome = Outcome::escaped; break; }
  }
  return m;
}

// A character travels along its own forward axis (+z); facing `step` means that axis is the step.
void ExpectFacesAlong(engine::Quat rotation, Cell step) {
  // Rotating the forward axis and comparing directions avoids comparing quaternions, where q and
  // -q are the same rotation. The tolerance absorbs rounding in the product.
  engine::Vec3 f = rotation * engine::Vec3{0, 0, 1};
  EXPECT_NEAR(f.x, static_cast<float>(step.x), 1e-5f);
  EXPECT_NEAR(f.y, 0.0f, 1e-5f);
  // A board row step is a world z step, hence step.y against f.z.
  EXPECT_NEAR(f.z, static_cast<float>(step.y), 1e-5f);
}

// Four-way walking distance of every cell to `target` for the chaser (blocks and traps are not walked).
std::vector<int> DistancesTo(const Board& b, Cell target) {
  // -1 means not reached. The same value serves as the visited test below, so a cell gets its
  // distance once and keeps it.
  std::vector<int> dist(b.cells.size(), -1);
  std::queue<Cell> open;
  // The search spreads outwards from the target, so one pass serves every possible chaser
  // position. The target is entered without a walkability test; it gets distance 0 whatever its
  // kind.
  dist[static_cast<size_t>(target.y * b.columns + target.x)] = 0;
  open.push(target);
  while (!open.empty()) {
    Cell c = open.front();
    open.pop();
    for (SwipeDirection d : {SwipeDirection::forward, SwipeDirection::left, SwipeDirection::backward,
                             SwipeDirection::right}) {
      Cell n{c.x + Step(d).x, c.y + Step(d).y};
      // ChaserWalkable comes first because it also rejects cells off the board, which would index
      // outside dist. The queue hands out cells in order of distance, so the first value written
      // is the shortest.
      if (!b.ChaserWalkable(n) || dist[static_cast<size_t>(n.y * b.columns + n.x)] >= 0) continue;
      dist[static_cast<size_t>(n.y * b.columns + n.x)] = dist[static_cast<size_t>(c.y * b.columns + c.x)] + 1;
      open.push(n);
    }
  }
  return dist;
}

// [SECTION] Shipped levels

TEST(ShippedLevels, EveryLevelLoadsWithACompleteRecord) {
  for (int n = 1; n <= kShippedLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelLoadResult r = LevelAsset::Load(LevelsDir(), n);
    // Has to be fatal: r.level is dereferenced on the next line.
    ASSERT_TRUE(r) << r.error.Message();
    const ParsedLevel& level = *r.level;
    const LevelData& data = level.data;
    std::optional<BoardLayout> layout = BoardLayoutOf(data.selectGridType);
    ASSERT_TRUE(layout);
    EXPECT_EQ(level.columns, layout->columns);
    EXPECT_EQ(level.rows, layout->rows);
    // Guards the back() call below, which is undefined on an empty vector.
    ASSERT_FALSE(data.playerPos.empty());
    // Waypoints, facings and solution swipes are parallel lists: entry i of each belongs to swipe
    // i.
    EXPECT_EQ(data.playerPos.size(), data.playerRotation.size());
    EXPECT_EQ(data.playerPos.size(), level.solution.size());
    EXPECT_EQ(data.playerPos.back(), CellCentre(data.selectGridType, level.exitCell.x, level.exitCell.y));
    EXPECT_EQ(data.playerPosition.position,
              CellCentre(data.selectGridType, level.playerCell.x, level.playerCell.y));
    EXPECT_EQ(data.enemyPosition.position,
              CellCentre(data.selectGridType, level.chaserCell.x, level.chaserCell.y));
    EXPECT_GT(data.gridColor.a, 0.0f) << "a transparent light colour leaves the board dark";
    EXPECT_GE(data.timeToComplete, 30);
  }
}

// Plays the swipes one by one and compares each resting cell with the waypoint the loader recorded
// for the same index, so the two replays have to agree at every stop and not just at the exit.
TEST(ShippedLevels, AuthoredSolutionEscapesWithinTheMoveBudget) {
  for (int n = 1; n <= kShippedLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    ParsedLevel level = LoadShipped(n);
    Board board = BoardOf(level);
    Cell at{level.playerCell.x, level.playerCell.y};
    int movesLeft = level.data.levelMoves;
    bool escaped = false;
    // Stops at the first swipe that reaches the exit; swipes after it would not be played.
    for (size_t i = 0; i < level.solution.size() && !escaped; ++i) {
      Move m = SlideOn(board, at, level.solution[i]);
      // One cell means the start cell only, that is, a swipe straight into a wall or block.
      ASSERT_GT(m.cells.size(), 1u) << "swipe " << i + 1 << " does not move the player";
      ASSERT_NE(m.outcome, Outcome::trapped) << "swipe " << i + 1;
      --movesLeft;
      at = m.cells.back();
      escaped = m.outcome == Outcome::escaped;
      // The recorded waypoint is this resting place, the facing the swipe's heading.
      EXPECT_EQ(level.data.playerPos[i], CellCentre(level.data.selectGridType, at.x, at.y));
      ExpectFacesAlong(level.data.playerRotation[i], Step(level.solution[i]));
    }
    EXPECT_TRUE(escaped);
    // Zero is allowed: a solution may use up the whole budget.
    EXPECT_GE(movesLeft, 0);
  }
}

// For each swipe the player slides first, then distances to the new resting cell are rebuilt, then
// the chaser walks. The chaser set carries over to the next swipe, so it holds every cell where
// some choice of shortest paths could have left the chaser.
TEST(ShippedLevels, TheChaserNeverComesWithinTwoCellsOfTheAuthoredRun) {
  for (int n = 1; n <= kShippedLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    ParsedLevel level = LoadShipped(n);
    Board board = BoardOf(level);
    Cell player{level.playerCell.x, level.playerCell.y};
    std::set<Cell> chaser{{level.chaserCell.x, level.chaserCell.y}};
    for (size_t i = 0; i < level.solution.size(); ++i) {
      Move m = SlideOn(board, player, level.solution[i]);
      player = m.cells.back();
      std::vector<int> dist = DistancesTo(board, player);
      auto distOf = [&](Cell c) { return dist[static_cast<size_t>(c.y * board.columns + c.x)]; };
      // Begins with the cells the chaser stood on before walking, so a slide passing right beside
      // a waiting chaser is caught too.
      std::set<Cell> reached = chaser;
      // Each pass moves the whole set one cell, and enemyMoveStep passes make one turn.
      for (int step = 0; step < level.data.enemyMoveStep; ++step) {
        std::set<Cell> next;
        for (Cell c : chaser) {
          // Keeping such a cell in next matters: without it a chaser that is walled off or has
          // arrived would vanish from the set and later swipes would go unchecked.
          if (distOf(c) <= 0) { next.insert(c); continue; }  // unreachable or already there
          for (SwipeDirection d : {SwipeDirection::forward, SwipeDirection::left, SwipeDirection::backward,
                                   SwipeDirection::right}) {
            Cell nb{c.x + Step(d).x, c.y + Step(d).y};
            // Only a neighbour exactly one nearer lies on a shortest path: from distance 5 the
            // chaser may enter any neighbour at 4. Where two qualify, both are kept. An unreached
            // cell holds -1 and cannot match, since distOf(c) - 1 is at least 0 here.
            if (board.ChaserWalkable(nb) && distOf(nb) == distOf(c) - 1) next.insert(nb);
          }
        }
        chaser = next;
        // Cells walked through count as well as the cells where the turn ends.
        reached.insert(next.begin(), next.end());
      }
      for (Cell c : reached) {
        // Compares with the whole slide, start cell included, and not just with where the player
        // came to rest.
        for (Cell p : m.cells) {
          EXPECT_GE(Manhattan(c, p), 2) << "swipe " << i + 1 << ": the chaser may reach (" << c.x << ", " << c.y
                                        << ") next to the player's cell (" << p.x << ", " << p.y << ")";
        }
      }
    }
  }
}

TEST(ShippedLevels, LevelOneRunsOverTheTutorialMarker) {
  ParsedLevel level = LoadShipped(1);
  std::vector<PlacedElement> markers = level.ElementsOf(CellKind::tutorialMarker);
  // Fatal because markers[0] is read in the loop below.
  ASSERT_EQ(markers.size(), 1u);
  Board board = BoardOf(level);
  Cell at{level.playerCell.x, level.playerCell.y};
  bool crossed = false;
  for (SwipeDirection d : level.solution) {
    Move m = SlideOn(board, at, d);
    // Sliding over the marker is enough; the player need not stop on it.
    for (Cell c : m.cells) crossed = crossed || (c == Cell{markers[0].cell.x, markers[0].cell.y});
    at = m.cells.back();
  }
  EXPECT_TRUE(crossed);
  EXPECT_FALSE(level.data.description.empty());
  // The marker may be drawn on level 1 only, so each later shipped level is checked for having
  // none.
  for (int n = 2; n <= kShippedLevels; ++n) {
    EXPECT_TRUE(LoadShipped(n).ElementsOf(CellKind::tutorialMarker).empty()) << "level " << n;
  }
}

TEST(ShippedLevels, LevelTwoLeavesSpareMovesAndLevelThreeRestsWithFourLeft) {
  ParsedLevel two = LoadShipped(2);
  EXPECT_GT(two.data.levelMoves, static_cast<int>(two.solution.size()));
  // The undo hint opens when the player comes to rest against a wall with exactly four moves left;
  // the authored way through level 3 must pass such a rest (not the final, winning swipe).
  ParsedLevel three = LoadShipped(3);
  // The last swipe ends in the exit, so a solution of n swipes has n - 1 rests.
  int restsBeforeExit = static_cast<int>(three.solution.size()) - 1;
  // With 7 moves, four are left after swipe 3, so the solution would need at least 4 swipes for
  // that rest to come before the winning one.
  int swipesWhenFourLeft = three.data.levelMoves - 4;
  // Rules out a budget of four or less, where no swipe could lead to a rest with four left.
  EXPECT_GE(swipesWhenFourLeft, 1);
  EXPECT_LE(swipesWhenFourLeft, restsBeforeExit);
}

// These are lower limits, so a level can gain traps, blocks or chaser speed without breaking the
// test. Two cells per swipe is the least that counts as faster here.
TEST(ShippedLevels, LaterLevelsUseTrapsAndBlocksAndAFasterChaser) {
  for (int n = 4; n <= kShippedLevels; ++n) {
    ParsedLevel level = LoadShipped(n);
    EXPECT_GE(level.ElementsOf(CellKind::trap).size(), 3u) << "level " << n;
    EXPECT_GE(level.ElementsOf(CellKind::block).size(), 5u) << "level " << n;
    EXPECT_GE(level.data.enemyMoveStep, 2) << "level " << n;
  }
}

// [SECTION] Board layout

TEST(BoardLayout, CellsFollowTheLatticeAndEveryBoardIsCentredOnTheOrigin) {
  // Walks the numeric values 0 to 5 of GridType, the same range that the size table in the next
  // test is indexed by.
  for (int t = 0; t <= 5; ++t) {
    auto type = static_cast<GridType>(t);
    SCOPED_TRACE(std::string(GridTypeName(type)));
    std::optional<BoardLayout> layout = BoardLayoutOf(type);
    ASSERT_TRUE(layout);
    engine::Vec3 sum{};
    for (int x = 0; x < layout->columns; ++x) {
      for (int y = 0; y < layout->rows; ++y) {
        engine::Vec3 c = CellCentre(type, x, y);
        // The division is a whole-number one. Seven columns give offsets -3 to 3, already centred;
        // six give -3 to 2 with a mean of -0.5, so position.x has to be half a spacing to the
        // right for the board to be centred.
        EXPECT_FLOAT_EQ(c.x - layout->position.x, layout->spacing * static_cast<float>(x - layout->columns / 2));
        EXPECT_FLOAT_EQ(c.z - layout->position.z, layout->spacing * static_cast<float>(y - layout->rows / 2));
        EXPECT_EQ(c.y, 0.0f);
        sum += c;
      }
    }
    // The sum over all cells is zero just when their average is the origin. The tolerance covers
    // rounding from up to 81 additions.
    EXPECT_NEAR(sum.x, 0.0f, 1e-4f);
    EXPECT_NEAR(sum.z, 0.0f, 1e-4f);
  }
}

TEST(BoardLayout, SizesMatchTheGridTypesAndSpacingShrinksAsBoardsGrow) {
  // Indexed by the numeric value of GridType, so entry 3 is the size of grid8_7. Reordering the
  // enum breaks this table.
  const std::vector<std::pair<int, int>> sizes{{6, 6}, {7, 6}, {7, 7}, {8, 7}, {8, 8}, {9, 9}};
  // Larger than any real spacing, so the first comparison passes.
  float previous = 1e9f;
  for (int t = 0; t <= 5; ++t) {
    std::optional<BoardLayout> layout = BoardLayoutOf(static_cast<GridType>(t));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->columns, sizes[static_cast<size_t>(t)].first);
    EXPECT_EQ(layout->rows, sizes[static_cast<size_t>(t)].second);
    // Equal spacing is accepted for neighbouring sizes; only growth fails.
    EXPECT_LE(layout->spacing, previous);
    previous = layout->spacing;
  }
  // 6 is the first value past the last grid type. BoardLayoutOf answers with an empty optional,
  // whereas CellCentre has no way to report a bad type and gives the zero vector.
  EXPECT_FALSE(BoardLayoutOf(static_cast<GridType>(6)));
  EXPECT_EQ(CellCentre(static_cast<GridType>(-1), 2, 2), engine::Vec3{});
}

TEST(BoardLayout, NamesAndValuesBothParse) {
  EXPECT_EQ(ParseGridType("grid8_7"), GridType::grid8_7);
  EXPECT_EQ(ParseGridType("3"), GridType::grid8_7);
  EXPECT_EQ(ParseGridTexture("wooden"), GridTexture::wooden);
  EXPECT_EQ(ParseGridWallTexture("2"), GridWallTexture::brown);
  // Matching is exact: one past the range, a sign, a trailing space, a capital, nothing at all and
  // a hexadecimal number are all refused.
  for (std::string_view bad : {"6", "-1", "grid6_6 ", "Grid6_6", "", "0x1"}) {
    EXPECT_FALSE(ParseGridType(bad)) << bad;
  }
}

// [SECTION] The loader's slide and placed elements

ParsedLevel ParseOk(const std::string& text) {
  // "inline" only stands in for a file name in error messages; Parse works on the text it is
  // given.
  LevelLoadResult r = LevelAsset::Parse(text, "inline");
  if (!r) ADD_FAILURE() << r.error.Message();
  return r ? *r.level : ParsedLevel{};
}

// Each row names the start, the swipe, how the slide ends, where it rests and how many cells it
// enters.
TEST(LevelSlide, StopsAtBlocksAndWallsEndsInTrapsAndExitsPassesOverMarks) {
  ParsedLevel level = ParseOk(ReadText(FixturesDir() + "/valid.txt"));
  // valid.txt: player (0, 0), chaser (5, 1), trap (0, 3), exit (5, 5) on a 6 x 6 board.
  struct Case {
    engine::GridIndex from;
    SwipeDirection direction;
    SlideEnd end;
    engine::GridIndex rest;
    size_t cellsEntered;
  };
  const Case cases[] = {
      {{0, 0}, SwipeDirection::right, SlideEnd::wall, {5, 0}, 5},
      {{0, 0}, SwipeDirection::backward, SlideEnd::wall, {0, 0}, 0},  // against the outer wall already
      {{0, 0}, SwipeDirection::forward, SlideEnd::trap, {0, 3}, 3},
      {{5, 0}, SwipeDirection::forward, SlideEnd::exit, {5, 5}, 5},     // over the chaser's start mark
      {{0, 5}, SwipeDirection::right, SlideEnd::exit, {5, 5}, 5},
      {{3, 4}, SwipeDirection::left, SlideEnd::wall, {0, 4}, 3},
  };
  for (const Case& c : cases) {
    SlideResult s = level.Slide(c.from, c.direction);
    EXPECT_EQ(s.end, c.end) << c.from << " " << SwipeDirectionName(c.direction);
    EXPECT_EQ(s.rest, c.rest) << c.from << " " << SwipeDirectionName(c.direction);
    // passed leaves out the start cell, unlike Move::cells above: right from (0, 0) enters 5
    // cells, and a blocked swipe enters 0.
    EXPECT_EQ(s.passed.size(), c.cellsEntered) << c.from << " " << SwipeDirectionName(c.direction);
  }
}

TEST(LevelSlide, BlocksStopTheSlideInFrontOfThem) {
  std::string text = ReadText(FixturesDir() + "/valid.txt");
  // The search includes the row below, the one with the trap at (0, 3), so that the match is the
  // empty row at y = 4. Only its six characters are replaced. If the fixture's drawing changes and
  // find returns npos, replace throws std::out_of_range.
  text.replace(text.find("......\nx....."), 6, "..#...");  // a block at (2, 4)
  ParsedLevel level = ParseOk(text);
  SlideResult s = level.Slide({0, 4}, SwipeDirection::right);
  EXPECT_EQ(s.end, SlideEnd::wall);
  EXPECT_EQ(s.rest, engine::GridIndex(1, 4));
  // The same block approached from the other side: the slide stops at column 3, just as it stopped
  // at column 1 from the left.
  EXPECT_EQ(level.Slide({5, 4}, SwipeDirection::left).rest, engine::GridIndex(3, 4));
}

TEST(LevelElements, EveryDrawnThingIsPlacedOnItsCellWithItsFacing) {
  ParsedLevel level = LoadShipped(5);  // has blocks, traps, a door exit and a power-up point
  EXPECT_EQ(level.exitKind, EscapeKind::door);
  size_t drawn = 0;
  // Adds 1 for each cell that is not floor, so start cells and marks count as drawn things too.
  for (CellKind k : level.cells) drawn += k != CellKind::floor;
  ASSERT_EQ(level.elements.size(), drawn);
  for (const PlacedElement& e : level.elements) {
    EXPECT_EQ(level.At(e.cell), e.kind);
    EXPECT_EQ(e.position, CellCentre(level.data.selectGridType, e.cell.x, e.cell.y));
    // The facing is stored twice, as a direction and as a rotation, and the two have to agree.
    ExpectFacesAlong(e.rotation, Step(e.facing));
  }
  std::vector<PlacedElement> exit = level.ElementsOf(CellKind::exit);
  ASSERT_EQ(exit.size(), 1u);
  EXPECT_EQ(exit[0].facing, level.exitFacing);
  EXPECT_EQ(level.ElementsOf(CellKind::playerStart)[0].facing, level.playerFacing);
  EXPECT_EQ(level.data.powerUpPoints.size(), level.ElementsOf(CellKind::powerUpPoint).size());
  // The first drawn row is the north edge: its first element has the highest row index.
  EXPECT_EQ(level.elements.front().cell.y, level.rows - 1);
}

TEST(LevelFormat, CarriageReturnsByteOrderMarkAndEscapesAreUnderstood) {
  std::string text = ReadText(FixturesDir() + "/valid.txt");
  std::string crlf;
  for (char c : text) {
    // Puts a carriage return before each line feed, turning the fixture into CR LF text.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // The literal's doubled backslashes reach the loader as single ones: it sees \n as two
  // characters and makes a line break of them, and it sees two backslashes and makes one. The
  // field is added as a new last line, so the fixture has to end with a line break.
  ParsedLevel level = ParseOk("\xEF\xBB\xBF" + crlf + "description: Run!\\nNow \\\\ go\r\n");
  EXPECT_EQ(level.data.description, "Run!\nNow \\ go");
  EXPECT_EQ(level.data.levelMoves, 4);
  EXPECT_EQ(level.playerFacing, SwipeDirection::forward);  // default when not given
}

TEST(LevelFormat, ParIsOptionalAndCarriedWhenGiven) {
  const std::string text = ReadText(FixturesDir() + "/valid.txt");
  // An absent par stays an empty optional, so it can be told apart from any given number.
  EXPECT_FALSE(ParseOk(text).data.par.has_value());
  ParsedLevel withPar = ParseOk(text + "par: 2\n");
  ASSERT_TRUE(withPar.data.par.has_value());
  EXPECT_EQ(*withPar.data.par, 2);
  // The whole budget is allowed: a level with no slack at all.
  EXPECT_EQ(ParseOk(text + "par: 4\n").data.par, 4);
}

// [SECTION] Broken files

struct Broken {
  // Fixture name without the .txt ending, which the test adds.
  const char* file;
  // Counted from 1. It is 0 for a field that is missing altogether, since there is no line to
  // point at.
  int line;
  // Empty when the fault belongs to no field. An unknown field's name is expected in quotes.
  const char* field;
  const char* reason;  // a part of the reason that tells the author what to fix
};

const Broken kBroken[] = {
    {"unknown_key", 6, "'levelMovez'", "unknown field"},
    {"not_key_value", 5, "", "expected 'key: value', got 'hello there'"},
    {"duplicate_key", 9, "levelMoves", "given twice; first on line 6"},
    {"missing_field", 0, "enemyMoveStep", "missing"},
    {"bad_number", 6, "levelMoves", "expected a whole number from 1 to 999, got 'ten'"},
    {"number_out_of_range", 8, "timeToComplete", "from 0 to 3600, got '4000'"},
    {"bad_par", 9, "par", "expected a whole number from 1 to 999, got 'two'"},
    {"par_over_budget", 9, "par", "5 swipes is more than levelMoves (4): the level could not be won"},
    {"bad_color", 5, "gridColor", "three or four numbers from 0 to 1"},
    {"unknown_grid_type", 2, "selectGridType", "got 'grid5_5'"},
    {"unknown_exit_kind", 9, "exitKind", "expected stairs or door"},
    {"board_after_colon", 12, "board", "the rows go on the lines below 'board:'"},
    {"blank_line_in_board", 17, "", "board rows follow 'board:' with no blank line"},
    {"wrong_row_count", 12, "board", "5 rows drawn; grid6_6 needs 6 rows of 6 cells"},
    {"wrong_size_for_grid_type", 13, "board", "this row has 6 cells; grid7_7 needs 7 rows of 7 cells"},
    {"ragged_row", 15, "board", "this row has 5 cells"},
    {"unknown_cell_char", 15, "board", "unknown cell character 'Z' in column 2"},
    {"spaces_between_cells", 18, "board", "no spaces between cells"},
    {"no_exit", 12, "board", "no exit 'E' drawn"},
    {"two_exits", 18, "board", "a second exit 'E' at (5, 0); the first is at (5, 5) (line 13)"},
    {"two_player_starts", 18, "board", "a second player start 'P' at (0, 0); the first is at (3, 4)"},
    {"no_chaser", 12, "board", "no chaser start 'C' drawn"},
    {"exit_not_facing_out", 10, "exitFacing", "must face out of the board, but left leads to (4, 5)"},
    {"unknown_swipe", 11, "solution", "swipe 2 is 'up'"},
    {"solution_blocked", 11, "solution", "swipe 1 (backward) cannot move from (0, 0)"},
    {"solution_into_trap", 11, "solution", "swipe 1 (forward) runs into the trap at (0, 3)"},
    {"solution_short_of_exit", 11, "solution", "ends at (5, 0) without reaching the exit at (5, 5)"},
    {"solution_after_exit", 11, "solution", "swipe 2 (forward) already reaches the exit; the 1 swipe(s) after it"},
    {"solution_over_budget", 11, "solution", "needs 2 swipes but levelMoves is 1"},
    {"description_not_utf8", 9, "description", "not valid UTF-8 text: byte '\\xe9' at character 4"},
};

TEST(BrokenLevels, EachFaultIsReportedWithItsLineFieldAndReason) {
  // The intact fixture has to parse first; otherwise the rejections below would prove nothing
  // about the single fault in each file.
  ASSERT_TRUE(LevelAsset::Parse(ReadText(FixturesDir() + "/valid.txt"), "valid.txt"));
  for (const Broken& b : kBroken) {
    std::string name = std::string(b.file) + ".txt";
    std::string text = ReadText(FixturesDir() + "/" + name);
    // ReadText gives an empty string for a missing fixture, which would then be rejected for the
    // wrong reason.
    ASSERT_FALSE(text.empty()) << name;
    LevelLoadResult r = LevelAsset::Parse(text, name);
    ASSERT_FALSE(r) << name << " was accepted";
    EXPECT_EQ(r.error.file, name);
    EXPECT_EQ(r.error.line, b.line) << r.error.Message();
    EXPECT_EQ(r.error.field, b.field) << r.error.Message();
    // Looks for a part of the reason, so the wording around it can change without touching the
    // table.
    EXPECT_NE(r.error.reason.find(b.reason), std::string::npos) << r.error.Message();
  }
}

// Text an editor saved in another encoding or with other line ends is named as such, not taken for a
// file of unknown fields or missing ones.
TEST(BrokenLevels, OtherEncodingsAndLineEndsAreNamedAsSuch) {
  const std::string valid = ReadText(FixturesDir() + "/valid.txt");
  // Replaces every occurrence while scanning the original text, so inserted characters are never
  // matched again: "\n" to "\r\n" ends normally. from must not be empty, since i would then stop
  // advancing.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string out;
    for (size_t i = 0; i < valid.size();) {
      if (valid.compare(i, from.size(), from) == 0) {
        out += to;
        i += from.size();
      } else {
        out += valid[i++];
      }
    }
    return out;
  };
  // Each character as UTF-16 or UTF-32 code units (the file is ASCII), after an optional mark.
  auto wide = [&](const std::string& mark, int width, bool bigEndian) {
    std::string out = mark;
    for (char c : valid) {
      std::string unit(static_cast<size_t>(width), '\0');
      // An ASCII character fills only the lowest byte of its unit and the rest stay zero: 'A' in
      // two bytes is 41 00 little-endian and 00 41 big-endian.
      unit[bigEndian ? static_cast<size_t>(width - 1) : 0] = c;
      out += unit;
    }
    return out;
  };
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"CR-only line ends", replaced("\n", "\r"), 1, "a line ends in a carriage return alone (CR-only line ends"},
      {"one bare CR among LFs", replaced("levelMoves: 4\n", "levelMoves: 4\r"), 6, "CR-only line ends"},
      {"UTF-16 LE", wide("\xFF\xFE", 2, false), 1,
       "the file is UTF-16 (little-endian) text (it starts with that byte order mark)"},
      {"UTF-16 BE", wide("\xFE\xFF", 2, true), 1, "the file is UTF-16 (big-endian) text"},
      {"UTF-32 LE", wide(std::string("\xFF\xFE\0\0", 4), 4, false), 1, "the file is UTF-32 (little-endian) text"},
      {"UTF-32 BE", wide(std::string("\0\0\xFE\xFF", 4), 4, true), 1, "the file is UTF-32 (big-endian) text"},
      {"UTF-16 without a mark", wide("", 2, false), 1, "NUL bytes, as UTF-16 or UTF-32 text without a byte order mark"},
  };
  for (const Case& c : cases) {
    LevelLoadResult r = LevelAsset::Parse(c.text, "7.txt");
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(r.error.line, c.line) << c.what << ": " << r.error.Message();
    EXPECT_NE(r.error.reason.find(c.reason), std::string::npos) << c.what << ": " << r.error.Message();
    // Each of these messages also has to tell the author how to save the file.
    EXPECT_NE(r.error.reason.find("save"), std::string::npos) << c.what << ": says what to do";
  }
  // CR LF (Windows) and a UTF-8 mark read as they always did.
  EXPECT_TRUE(LevelAsset::Parse(replaced("\n", "\r\n"), "7.txt"));
  EXPECT_TRUE(LevelAsset::Parse("\xEF\xBB\xBF" + valid, "7.txt"));
}

TEST(BrokenLevels, MessageNamesFileLineAndField) {
  LevelLoadResult r = LevelAsset::Parse(ReadText(FixturesDir() + "/bad_number.txt"), "levels/9.txt");
  ASSERT_FALSE(r);
  // The form is file:line: field: reason. The text comes from bad_number.txt, yet the message
  // shows the name passed to Parse.
  EXPECT_EQ(r.error.Message(), "levels/9.txt:6: levelMoves: expected a whole number from 1 to 999, got 'ten'");
}

TEST(BrokenLevels, MissingFilesAndBadNumbersAreReportedByLoad) {
  LevelLoadResult missing = LevelAsset::Load(LevelsDir(), 999);
  ASSERT_FALSE(missing);
  // The error names the file that was looked for even though nothing was read.
  EXPECT_NE(missing.error.file.find("999.txt"), std::string::npos);
  EXPECT_EQ(missing.error.reason, "no such level file");
  // Numbering begins at 1, so 0 gets a reason of its own and not "no such level file".
  LevelLoadResult zero = LevelAsset::Load(LevelsDir(), 0);
  ASSERT_FALSE(zero);
  EXPECT_NE(zero.error.reason.find("start at 1"), std::string::npos);
  // A directory where a file should be is not a level either.
  LevelLoadResult dir = LevelAsset::Load(MORVATH_TEST_DATA_DIR, 1);
  EXPECT_FALSE(dir);
}

// The description goes to the screen and into the driver's JSON: only well-formed UTF-8 is taken.
TEST(LevelFormat, TextFieldsMustBeWellFormedUtf8) {
  const std::string valid = ReadText(FixturesDir() + "/valid.txt");
  struct Case {
    const char* what;
    std::string description;
    bool accepted;
  };
  // The rejected rows sit next to the limits of UTF-8: f4 8f bf bf is U+10FFFF, the highest code
  // point, and f4 90 80 80 is the one after it. c0 af and e0 80 af both spell '/' in more bytes
  // than it needs. The stray-byte literal is split in two because the b would otherwise be read as
  // another digit of the hex escape.
  const Case cases[] = {
      {"ASCII", "Reach the stairs", true},
      {"two-, three- and four-byte characters", "Caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x99\x82", true},
      {"the highest code point", "\xf4\x8f\xbf\xbf", true},
      {"a Latin-1 byte", "Caf\xe9", false},
      {"a stray continuation byte", "a\x80" "b", false},
      {"a sequence cut short", "end \xe2\x9c", false},
      {"an overlong slash", "\xc0\xaf", false},
      {"an overlong three-byte form", "\xe0\x80\xaf", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"above U+10FFFF", "\xf4\x90\x80\x80", false},
      {"a byte that never occurs", "\xff", false},
  };
  for (const Case& c : cases) {
    std::string text = valid;
    // Goes in as a line of its own just before levelMoves, among the fields and clear of the board
    // rows.
    text.insert(text.find("levelMoves"), "description: " + c.description + "\n");
    LevelLoadResult r = LevelAsset::Parse(text, "utf8.txt");
    EXPECT_EQ(static_cast<bool>(r), c.accepted) << c.what << ": " << (r ? "accepted" : r.error.Message());
    if (r) {
      EXPECT_EQ(r.level->data.description, c.description) << c.what;
    } else if (!c.accepted) {
      // Checked only where a rejection was expected; an unexpected one has already been reported
      // with its message above.
      EXPECT_EQ(r.error.field, "description") << c.what;
      EXPECT_NE(r.error.reason.find("not valid UTF-8"), std::string::npos) << r.error.Message();
    }
  }
}

TEST(BrokenLevels, BinaryJunkIsQuotedReadably) {
  // Ten letters, two raw bytes and the line break make 13.
  LevelLoadResult r = LevelAsset::Parse(std::string("levelMoves\x01\xff\n", 13), "junk");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error.line, 1);
  // The reason has to show the bytes as readable escapes, a backslash, an x and two digits, and
  // not pass them on raw.
  EXPECT_NE(r.error.reason.find("\\x01\\xff"), std::string::npos) << r.error.Message();
}

// [SECTION] Robustness

// Whatever the bytes, the parser answers: a level whose derived data hangs together, or an error that
// names a line inside the text.
void ExpectSaneAnswer(const std::string& text) {
  LevelLoadResult r = LevelAsset::Parse(text, "fuzz");
  if (r) {
    const ParsedLevel& l = *r.level;
    // These assertions are fatal, but they leave only this helper. The calling test has to look at
    // HasFatalFailure to stop.
    ASSERT_EQ(l.cells.size(), static_cast<size_t>(l.columns * l.rows));
    ASSERT_EQ(l.data.playerPos.size(), l.solution.size());
    ASSERT_EQ(l.data.playerRotation.size(), l.solution.size());
    // An accepted level's solution always ends on the exit cell.
    ASSERT_EQ(l.solutionCells.back(), l.exitCell);
  } else {
    ASSERT_FALSE(r.error.reason.empty());
    // Line breaks plus one, so an empty text still has one line.
    size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    // 0 is allowed for faults that belong to no line, such as a missing field.
    ASSERT_GE(r.error.line, 0);
    ASSERT_LE(static_cast<size_t>(r.error.line), lines);
  }
}

// Damages well-formed levels slightly, so that many texts get past the first checks and reach the
// board and solution stages, which random bytes would seldom do.
TEST(LevelRobustness, SeededMutationsOfValidFilesNeverCrash) {
  std::vector<std::string> seeds;
  for (int n = 1; n <= kShippedLevels; ++n) seeds.push_back(ReadText(LevelsDir() + "/" + LevelAsset::FileName(n)));
  seeds.push_back(ReadText(FixturesDir() + "/valid.txt"));
  const std::string alphabet = ".#xEPCTo:\n\r\t 0123456789-+.e,\\abcdefghijklmnopqrstuvwxyz_";
  // The C++ standard fixes the output of mt19937 for a given seed, so mutation i is the same text
  // on each run as long as the seed files and the edits stay the same.
  std::mt19937 rng(20240611u);
  int accepted = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string text = seeds[rng() % seeds.size()];
    int edits = 1 + static_cast<int>(rng() % 4);
    // Truncation at 0 or an erase can leave nothing, and the modulo by text.size() would then
    // divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = rng() % text.size();
      switch (rng() % 6) {
        case 0: text[at] = static_cast<char>(rng() % 256); break;                    // any byte
        case 1: text[at] = alphabet[rng() % alphabet.size()]; break;                 // a plausible one
        case 2: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        // Asks for 1 to 8 bytes; erase stops at the end of the text if fewer remain.
        case 3: text.erase(at, 1 + rng() % 8); break;
        case 4: text.resize(at); break;                                              // truncation
        case 5: {                                                                    // repeat a line
          // In "ab\ncd\n" with at = 4, the break before is at 2, so start is 3 and end is 5. The 3
          // characters "cd\n" are inserted at 3, which doubles the line. A last line without a
          // break is copied without one and so joins its copy.
          size_t start = text.rfind('\n', at);
          start = start == std::string::npos ? 0 : start + 1;
          size_t end = text.find('\n', at);
          std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
          text.insert(start, line);
          break;
        }
      }
    }
    ExpectSaneAnswer(text);
    if (HasFatalFailure()) {
      // Records the mutation's index, which together with the fixed seed is enough to reach the
      // same text again.
      ADD_FAILURE() << "mutation " << i;
      return;
    }
    // Parsed a second time just for the count, since ExpectSaneAnswer returns nothing.
    accepted += static_cast<bool>(LevelAsset::Parse(text, "fuzz"));
  }
  // Some mutations (a comment edited, a colour nudged) leave a valid level; most do not.
  EXPECT_GT(accepted, 0);
  // Together the two limits show that the mutations exercise both outcomes; if one never occurred,
  // half of ExpectSaneAnswer would go untested.
  EXPECT_LT(accepted, 4000);
}

// Lengths run from 0 to 511 bytes, with NUL and non-ASCII bytes included.
TEST(LevelRobustness, RandomBytesNeverCrash) {
  std::mt19937 rng(7u);
  for (int i = 0; i < 1000; ++i) {
    std::string text(rng() % 512, '\0');
    for (char& c : text) c = static_cast<char>(rng() % 256);
    ExpectSaneAnswer(text);
    if (HasFatalFailure()) return;
  }
  // The empty text is tried explicitly, as the random lengths need not produce it.
  ExpectSaneAnswer("");
}

}  // namespace
}  // namespace game
