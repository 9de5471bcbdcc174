// The board grid: cell layout per size, walkability from what overlaps the cells, the weighting clamp,
// the collider sizes per board, and chase requests answered through the path-finding grid in every
// threading mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "chaser/DetectPlayerAndAttack.h"
#include "gameplay/CharacterColliders.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/GridController.h"
#include "core/Tile.h"
#include "core/TileManager.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerController.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using engine::GridIndex;
using engine::PathStatus;

// Tests call Load() first and SetGrid() after it: Load() builds the scene and fills the `grid` and
// `board` pointers, but the board has no cells until a size is set.
class BoardGridTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::InstallEngineSystems();
    engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
  }
  void TearDown() override {
    // The default threading mode is shared by the whole program, and the parameterised path tests
    // change it. Setting it back keeps their choice from reaching later tests.
    GameFixture::TearDown();
    engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
  }

  // A scene with a grid controller, a board whose cells carry small trigger volumes, and whatever
  // `extra` adds.
  void Load(std::function<void(engine::Scene&)> extra = {}) {
    // The builder keeps its own copy of `extra`. Callers may still capture their locals by
    // reference, because Load() runs the frame that builds the scene before it returns.
    engine::SceneManager::Register("Board", [this, extra](engine::Scene& s) {
      grid = s.CreateObject("Grid Controller")->AddComponent<GridController>();
      board = s.CreateObject("Board")->AddComponent<TileManager>();
      grid->tileManager = board;
      grid->envObj = s.CreateObject("Floor");
      // Distinct spacings for the two sizes let the layout test tell whether the board took the
      // right one.
      grid->grid6_6Space = 1.0f;
      grid->grid7_7Space = 0.5f;
      // Called to make a cell under the given parent. The cell needs the tag, the Tile and a
      // trigger volume, since walkability is learned from what touches that volume; as a trigger
      // it pushes nothing away.
      board->tilePrefab = [](engine::GameObject* parent) {
        engine::GameObject* cell = engine::CreateObject("Tile", parent);
        cell->SetTag(Constants::TAG::tile);
        cell->AddComponent<Tile>();
        auto* v = cell->AddComponent<engine::BoxCollider>();
        v->SetTrigger(true);
        v->SetSize({0.1f, 0.1f, 2});
        return cell;
      };
      if (extra) extra(s);
    });
    engine::SceneManager::LoadScene("Board");
    engine::Engine::Frame(1.0 / 60);
  }

  // Null until Load() has run; both objects belong to the loaded scene.
  GridController* grid = nullptr;
  TileManager* board = nullptr;
};

TEST_F(BoardGridTest, EvenSizesAreNotCentredOnTheBoardObject) {
  Load();
  struct Case {
    GridType type;
    int columns;
    float spacing;
    int first, last;  // in spacings
  };
  // Column i lies at (i - columns / 2) spacings with whole-number division. Six columns run from
  // -3 to 2, off centre by half a cell; seven run from -3 to 3, which at spacing 0.5 is -1.5 to
  // 1.5.
  for (Case c : {Case{GridType::grid6_6, 6, 1.0f, -3, 2}, Case{GridType::grid7_7, 7, 0.5f, -3, 3}}) {
    grid->SetGrid(c.type);
    ASSERT_EQ(board->gridX, c.columns);
    ASSERT_EQ(board->gridY, c.columns);
    EXPECT_FLOAT_EQ(board->nodeSpacing, c.spacing);
    Tile* first = board->TileAt({0, 0});
    Tile* last = board->TileAt({c.columns - 1, c.columns - 1});
    ASSERT_TRUE(first && last);
    EXPECT_FLOAT_EQ(first->gameObject()->localPosition().x, c.first * c.spacing);
    EXPECT_FLOAT_EQ(first->gameObject()->localPosition().z, c.first * c.spacing);
    EXPECT_FLOAT_EQ(last->gameObject()->localPosition().x, c.last * c.spacing);
    EXPECT_EQ(last->index, GridIndex(c.columns - 1, c.columns - 1));
    EXPECT_EQ(first->gameObject()->parent(), board->gameObject()) << "cells move with the board";
  }
  // Uses the 7×7 board left by the last pass of the loop. Two neighbouring cells must differ in
  // their diagonal mode, so the mode is set cell by cell.
  EXPECT_EQ(board->TileAt({3, 3})->DiagonalMode(), engine::NodeDiagonalMode::NoDiagonal);
  EXPECT_EQ(board->TileAt({2, 3})->DiagonalMode(), engine::NodeDiagonalMode::UseGridSetting);
}

TEST_F(BoardGridTest, FloorScaleAndTilingFollowTheSize) {
  Load();
  grid->envMaterial = engine::Material::Create("floor");
  grid->SetGrid(GridType::grid8_7);
  EXPECT_FLOAT_EQ(grid->envMaterial->mainTextureScale.x, 1.33f);
  EXPECT_FLOAT_EQ(grid->envMaterial->mainTextureScale.y, 1.16f);
  EXPECT_FLOAT_EQ(grid->envObj->localScale().y, 0.6375207f);
  EXPECT_FLOAT_EQ(grid->envObj->localScale().z, 6.5f);
  // The board must keep the eight columns of the previous call, not end up partly resized.
  grid->SetGrid(static_cast<GridType>(9));  // outside the table: nothing at all
  EXPECT_EQ(board->gridX, 8);
  grid->SetGridFloorTexture(GridTexture::wooden);
  EXPECT_EQ(grid->envMaterial->mainTexture, "wooden");
}

TEST_F(BoardGridTest, WeightingIsClamped) {
  // No scene is needed, as the clamp works on the tile alone: 1.7 becomes 1, -0.2 becomes 0, and a
  // value inside the range comes back unchanged.
  Tile t;
  t.SetWeighting(1.7f);
  EXPECT_EQ(t.Weighting(), 1.0f);
  t.SetWeighting(-0.2f);
  EXPECT_EQ(t.Weighting(), 0.0f);
  t.SetWeighting(0.25f);
  EXPECT_EQ(t.Weighting(), 0.25f);
}

TEST_F(BoardGridTest, BlocksAndTrapsOverlappingCellsAtBuildBlockThemForTheAttempt) {
  Load([](engine::Scene& s) {
    struct Thing {
      const std::string* tag;
      engine::Vec3 at;
      bool trigger;
    };
    // On the 6×6 board with spacing 1, cell (i, j) lies at (i − 3, 0, j − 3).
    for (Thing t : {Thing{&Constants::TAG::obstacle, {-2, 0, -3}, false}, Thing{&Constants::TAG::trap, {0, 0, 0}, true},
                    Thing{&Constants::TAG::enemy, {1, 0, 1}, true}}) {
      // These objects exist before SetGrid(), so the new cells appear already overlapping them. By
      // the layout above, (-2, -3) is cell (1, 0), (0, 0) is cell (3, 3) and (1, 1) is cell (4,
      // 4).
      engine::GameObject* o = s.CreateObject(*t.tag);
      o->SetTag(*t.tag);
      o->SetPosition(t.at);
      auto* box = o->AddComponent<engine::BoxCollider>();
      // Just under one spacing wide: a block reaches 0.45 from its centre, short of the centre of
      // the next cell at 1.
      box->SetSize({0.9f, 1, 0.9f});
      box->SetCenter({0, 0.5f, 0});
      box->SetTrigger(t.trigger);
    }
  });
  grid->SetGrid(GridType::grid6_6);
  engine::Engine::Frame(0.05);  // the physics step sees the overlaps
  EXPECT_FALSE(board->TileAt({1, 0})->IsWalkable()) << "block";
  EXPECT_FALSE(board->TileAt({3, 3})->IsWalkable()) << "trap";
  // The tag decides, not the contact: this object overlaps its cell just as the trap does, also as
  // a trigger, yet the cell stays walkable.
  EXPECT_TRUE(board->TileAt({4, 4})->IsWalkable()) << "the chaser changes nothing";
  EXPECT_TRUE(board->TileAt({0, 0})->IsWalkable());
}

TEST_F(BoardGridTest, ABlockLandingLaterIsRoutedAroundAndAnUnchangedBoardReadsNoCell) {
  Load();
  grid->SetGrid(GridType::grid6_6);
  engine::Engine::Frame(0.05);
  // Asks for a path and returns its cells, or an empty list when there is none. The callback
  // writes to a local list, which works because the answer arrives during the Frame() call, before
  // the lambda returns.
  auto ask = [this](GridIndex from) {
    std::vector<GridIndex> cells;
    board->FindPath(from, [&cells](const engine::Path* p, PathStatus) {
      if (p)
        for (const auto& n : p->Nodes()) cells.push_back(n.index);
    });
    // At scale 1 a frame of one fixed step runs exactly one such step, the point where answers are
    // delivered.
    engine::Time::SetTimeScale(1);
    engine::Engine::Frame(engine::Time::kFixedDeltaTime);
    return cells;
  };
  board->currentPlayerIndex = {5, 0};
  // The count includes both ends: (0, 0) to (5, 0) is five steps and six cells.
  EXPECT_EQ(ask({0, 0}).size(), 6u) << "straight along the first row";
  // Read after the first request, which had to read the new board. The next two requests start
  // from different cells but must reuse that same reading.
  const int made = board->grid().snapshotsMade();
  EXPECT_EQ(ask({0, 0}).size(), 6u);
  EXPECT_EQ(ask({1, 0}).size(), 5u);
  EXPECT_EQ(board->grid().snapshotsMade(), made) << "no cell changed, so no cell was read again";

  // A block comes to rest on cell (2, 0) (at (-1, 0, -3) on the 6 x 6 board of spacing 1): the cell
  // learns it from the contact and the next request goes round it.
  engine::GameObject* block = engine::CreateObject("Block");
  block->SetTag(Constants::TAG::obstacle);
  block->SetPosition({-1, 0, -3});
  auto* box = block->AddComponent<engine::BoxCollider>();
  box->SetSize({0.9f, 1, 0.9f});
  box->SetCenter({0, 0.5f, 0});
  engine::Engine::Frame(0.05);
  ASSERT_FALSE(board->TileAt({2, 0})->IsWalkable());
  const std::vector<GridIndex> around = ask({0, 0});
  // Two more than the straight row: one step up and one back down, as in (0,0), (1,0), (1,1),
  // (2,1), (3,1), (3,0), (4,0), (5,0).
  ASSERT_EQ(around.size(), 8u);
  EXPECT_EQ(std::count(around.begin(), around.end(), GridIndex(2, 0)), 0);
  // The landed block costs one new reading of the board, made for the request that follows it.
  EXPECT_EQ(board->grid().snapshotsMade(), made + 1);
}

TEST_F(BoardGridTest, ColliderSizesFollowTheBoardTable) {
  PlayerController* player = nullptr;
  DetectPlayerAndAttack* detect = nullptr;
  Load([&](engine::Scene& s) {
    // The manager is linked to the player and the detector inside the builder, so those links are
    // in place before any collider size is asked for.
    auto* gm = s.CreateObject("Game Manager")->AddComponent<GameManager>();
    engine::GameObject* p = s.CreateObject("Player");
    player = p->AddComponent<PlayerController>();
    player->playerCollider = p->AddComponent<engine::BoxCollider>();
    engine::GameObject* d = s.CreateObject("Detection");
    detect = d->AddComponent<DetectPlayerAndAttack>();
    detect->enemyDetectionCollider = d->AddComponent<engine::BoxCollider>();
    gm->playerController = player;
    gm->detectPlayerAndAttack = detect;
    s.CreateObject("Character Colliders")->AddComponent<CharacterColliders>();
  });
  auto* colliders = engine::FindObjectOfType<CharacterColliders>();
  struct Row {
    GridType type;
    engine::Vec3 playerSize, playerCenter, detectSize, detectCenter;
  };
  const Row rows[] = {
      {GridType::grid6_6, {0.2f, 1.15f, 0.4f}, {0, 0.6f, 0.07f}, {1, 1, 2.4f}, {0, 0, 0.34f}},
      {GridType::grid7_6, {0.15f, 1.15f, 0.3f}, {0, 0.6f, 0.09f}, {1, 1, 2.5f}, {0, 0, 0.5f}},
      {GridType::grid7_7, {0.15f, 1.15f, 0.25f}, {0, 0.6f, 0.12f}, {1, 1, 2.2f}, {0, 0, 0.45f}},
      {GridType::grid8_7, {0.15f, 1.15f, 0.25f}, {0, 0.6f, 0.1f}, {1, 1, 2.2f}, {0, 0, 0.3f}},
      {GridType::grid8_8, {0.15f, 1.15f, 0.28f}, {0, 0.6f, 0.06f}, {1, 1, 2}, {0, 0, 0.3f}},
      {GridType::grid9_9, {0.15f, 1.15f, 0.2f}, {0, 0.6f, 0.1f}, {1, 1, 1.6f}, {0, 0, 0.3f}},
  };
  for (const Row& r : rows) {
    colliders->SetPlayerAndEnemyCollider(r.type);
    EXPECT_EQ(player->playerCollider->size(), r.playerSize) << GridTypeName(r.type);
    EXPECT_EQ(player->playerCollider->center(), r.playerCenter) << GridTypeName(r.type);
    EXPECT_EQ(detect->enemyDetectionCollider->size(), r.detectSize) << GridTypeName(r.type);
    EXPECT_EQ(detect->enemyDetectionCollider->center(), r.detectCenter) << GridTypeName(r.type);
  }
  // The loop ended on the 9×9 row, so its size must still be there after an unknown type.
  colliders->SetPlayerAndEnemyCollider(static_cast<GridType>(6));
  EXPECT_EQ(player->playerCollider->size(), rows[5].playerSize) << "a size outside the table changes nothing";
}

// Breadth-first path length over a drawn map ('#' blocked), or nullopt.
std::optional<int> BfsSteps(const std::vector<std::string>& map, GridIndex from, GridIndex to) {
  const int h = static_cast<int>(map.size()), w = static_cast<int>(map[0].size());
  // Maps are drawn with the highest y on top, so y = 0 of a six-row map reads row 5.
  auto blocked = [&](int x, int y) { return map[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)] == '#'; };
  // -1 marks a cell not yet reached, so each cell enters the queue at most once and the search
  // ends.
  std::vector<int> dist(static_cast<size_t>(w * h), -1);
  std::deque<GridIndex> q{from};
  dist[static_cast<size_t>(from.y * w + from.x)] = 0;
  while (!q.empty()) {
    GridIndex c = q.front();
    q.pop_front();
    // Cells leave the queue in order of distance, so the first time the goal comes out its
    // distance is the shortest.
    if (c == to) return dist[static_cast<size_t>(c.y * w + c.x)];
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (auto& s : d) {
      int nx = c.x + s[0], ny = c.y + s[1];
      // The bounds tests must stand before blocked(), which would otherwise index outside the map.
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || blocked(nx, ny) || dist[static_cast<size_t>(ny * w + nx)] >= 0) continue;
      dist[static_cast<size_t>(ny * w + nx)] = dist[static_cast<size_t>(c.y * w + c.x)] + 1;
      q.push_back(GridIndex(nx, ny));
    }
  }
  return std::nullopt;
}

struct PathAnswer {
  // Needed beside the status, because the default status is also a real answer: a request that was
  // never answered would look like GridNotReady.
  bool answered = false;
  PathStatus status = PathStatus::GridNotReady;
  int nodes = 0;
  std::vector<GridIndex> cells;
};

class BoardPathTest : public BoardGridTest, public ::testing::WithParamInterface<engine::PathThreading> {
 protected:
  // Answers reach the chase at the start of the next fixed step, in every mode: nothing comes inside
  // the request, and one frame of exactly one fixed step brings it (the workers' unfinished searches are
  // finished on the main thread).
  static void WaitForAnswer(const PathAnswer& a) {
    EXPECT_FALSE(a.answered) << "answered inside the request";
    engine::Time::SetTimeScale(1);
    engine::Engine::Frame(engine::Time::kFixedDeltaTime);
  }
};

TEST_P(BoardPathTest, ChaseRequestsAnswerOnTheMainThreadWithTheirStatus) {
  // Must come before Load(), so that the board's grid is created with the mode under test; SetUp()
  // has already chosen Deterministic.
  engine::PathGrid::SetDefaultThreading(GetParam());
  Load();
  PathAnswer before;
  // No size has been set, so there is no grid to search. The request still gets its answer through
  // the callback, a step later like any other.
  board->FindPath({0, 0}, [&](const engine::Path*, PathStatus s) { before = {true, s, 0, {}}; });
  WaitForAnswer(before);
  EXPECT_TRUE(before.answered);
  EXPECT_EQ(before.status, PathStatus::GridNotReady);

  grid->SetGrid(GridType::grid6_6);
  const std::vector<std::string> maps[] = {
      {"......", "......", "......", "......", "......", "......"},
      {"..#...", "..#...", "..#...", "..#...", "..#...", "......"},
      {".#....", ".#.##.", ".#.#..", ".#.#.#", "...#..", "####.."},
      {"..#...", "..#...", "..#...", "..#...", "..#...", "..#..."},  // walled off
  };
  for (const auto& map : maps) {
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 6; ++y) board->TileAt({x, y})->SetIsWalkable(map[static_cast<size_t>(5 - y)][static_cast<size_t>(x)] != '#');
    // The goal is the player's cell as stored on the board; FindPath() is given only the start.
    board->currentPlayerIndex = {5, 5};
    PathAnswer a;
    // The path is null when none was found, so both the count and the cells are read only when it
    // exists.
    board->FindPath({0, 0}, [&](const engine::Path* p, PathStatus s) {
      a = {true, s, p ? p->NodeCount() : 0, {}};
      if (p)
        for (const auto& n : p->Nodes()) a.cells.push_back(n.index);
    });
    WaitForAnswer(a);
    ASSERT_TRUE(a.answered);
    std::optional<int> expected = BfsSteps(map, {0, 0}, {5, 5});
    // Only the fourth map is walled off. The other three all give 10 steps, the least possible
    // from (0, 0) to (5, 5), hence 11 nodes.
    if (!expected) {
      EXPECT_EQ(a.status, PathStatus::NoPath);
      continue;
    }
    // Stops the test on a wrong status, since the front and back of an empty cell list must not be
    // read.
    ASSERT_EQ(a.status, PathStatus::Found);
    EXPECT_EQ(a.nodes - 1, *expected);
    EXPECT_EQ(a.cells.front(), GridIndex(0, 0));
    EXPECT_EQ(a.cells.back(), GridIndex(5, 5));
    for (size_t i = 1; i < a.cells.size(); ++i)
      EXPECT_EQ(std::abs(a.cells[i].x - a.cells[i - 1].x) + std::abs(a.cells[i].y - a.cells[i - 1].y), 1) << "four-way steps only";
  }

  struct Case {
    GridIndex start, target;
    PathStatus status;
  };
  // Clears the walls left by the last map, so the statuses below come from the indices alone.
  for (auto& col : board->tiles)
    for (auto& t : col) t->SetIsWalkable(true);
  // A start equal to the goal has its own status and gives no path, not a path of one cell. On a
  // six-wide board the columns run from 0 to 5, so -1 and 6 are each just outside, one tested as
  // the start and one as the target.
  for (Case c : {Case{{2, 2}, {2, 2}, PathStatus::StartIsGoal}, Case{{-1, 0}, {1, 1}, PathStatus::InvalidIndex},
                 Case{{0, 0}, {6, 0}, PathStatus::InvalidIndex}}) {
    board->currentPlayerIndex = c.target;
    PathAnswer a;
    board->FindPath(c.start, [&](const engine::Path* p, PathStatus s) { a = {true, s, p ? p->NodeCount() : 0, {}}; });
    WaitForAnswer(a);
    EXPECT_TRUE(a.answered);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.nodes, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Threading, BoardPathTest,
                         ::testing::Values(engine::PathThreading::Workers, engine::PathThreading::Deterministic,
                                           engine::PathThreading::Immediate),
                         [](const ::testing::TestParamInfo<engine::PathThreading>& param) -> std::string {
                           // The test framework accepts only letters, digits and underscores in
                           // these names, so each mode is spelled out as a plain word.
                           switch (param.param) {
                             case engine::PathThreading::Workers: return "Workers";
                             case engine::PathThreading::Deterministic: return "Deterministic";
                             case engine::PathThreading::Immediate: return "Immediate";
                           }
                           return "Unknown";
                         });

}  // namespace
}  // namespace game
