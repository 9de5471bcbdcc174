// Level start in the real gameplay scene: what the spawner builds, records, copies and shows, and what a
// player sees when a level file is missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/LevelAsset.h"
#include "gameplay/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "core/SoundManager.h"
#include "core/Tile.h"
#include "core/TileManager.h"
#include "moves/LevelSolution.h"
#include "moves/MovesController.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/presentation/Light.h"
#include "platform/widgets/Text.h"
#include "scenes/Boot.h"
#include "support/DriverRun.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// Starts levels through the real scene manager in the test process, then compares the scene's
// objects and the shared Constants with what the level file says. The level number travels through
// Constants::CURRENT_LEVEL, not through the scene load, and preferences and the levels directory
// are shared state too, so a test sets them before it starts a level. Expected values come mostly
// from parsing the same file separately with LevelAsset. The last test stands apart from the
// fixture: it runs a script through the headless driver and checks the printed state.
class LevelStartTest : public testing_support::GameFixture {
 protected:
  // The scenes must be registered before StartLevel can load one by name.
  void SetUp() override {
    GameFixture::SetUp();
    engine::InstallEngineSystems();
    RegisterGameScenes();
    engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  }

  // As the menu does: set the level and load the gameplay scene; then run its first frames.
  static void StartLevel(int n) {
    // Set before the load, since LoadScene is given only the scene's name.
    Constants::CURRENT_LEVEL = n;
    engine::SceneManager::LoadScene(Constants::GAMEPLAY);
    // Three frames of 1/60 s are 0.05 s, or 0.15 s of game time at speed 3. A failed ASSERT below
    // ends only this helper, and the calling test goes on.
    for (int i = 0; i < 3; ++i) engine::Engine::Frame(1.0 / 60);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), Constants::GAMEPLAY);
  }
  static bool Active(const char* name) { return engine::FindObjectByName(name) != nullptr; }
  // An empty answer can mean no such object, an object without a Text, or a Text that is empty, so
  // comparing with "" does not show that the object exists.
  static std::string TextOf(const char* name) {
    auto* o = engine::FindObjectByName(name, true);
    return o && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->text() : "";
  }
};

TEST_F(LevelStartTest, EveryShippedLevelStartsWithItsRecordItsMarksAndTwoHistoryEntries) {
  for (int n = 1; n <= Constants::TOTAL_LEVELS; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    auto parsed = LevelAsset::Load(AssetPaths::LevelsDirectory(), n);
    ASSERT_TRUE(parsed) << parsed.error.Message();
    // A reference into `parsed`, which lives until the end of this pass of the loop.
    const LevelData& record = parsed.level->data;
    StartLevel(n);

    auto* moves = MovesController::RegisteredInstance();
    ASSERT_NE(moves, nullptr);
    // Position and rotation are kept in separate lists for each character. Before any swipe each
    // list holds one entry, the start pose, and the positions are then compared with the file's
    // record.
    EXPECT_EQ(moves->playerPos.size(), 1u);
    EXPECT_EQ(moves->playerRot.size(), 1u);
    EXPECT_EQ(moves->enemyPos.size(), 1u);
    EXPECT_EQ(moves->enemyRot.size(), 1u);
    EXPECT_EQ(moves->playerPos[0], record.playerPosition.position);
    EXPECT_EQ(moves->enemyPos[0], record.enemyPosition.position);

    // The label holds rich text, so the colour tags are part of the expected string: 10 moves
    // would read "<color=green>10</color>".
    EXPECT_EQ(TextOf("Moves"), "<color=green>" + std::to_string(record.levelMoves) + "</color>");
    // The moves left equal the level's allowance only because nothing has been swiped yet; a
    // counted swipe takes one from PLAYER_MOVES.
    EXPECT_EQ(Constants::PLAYER_MOVES, record.levelMoves);
    EXPECT_EQ(Constants::LEVEL_MOVES, record.levelMoves);
    EXPECT_EQ(Constants::ENEMY_MOVE_STEP, record.enemyMoveStep);
    EXPECT_EQ(Constants::TIME_TO_COMPLETE, record.timeToComplete);

    auto* light = engine::FindWithTag(Constants::TAG::DIRECTIONAL_LIGHT)->GetComponent<engine::Light>();
    EXPECT_EQ(light->color, record.gridColor);

    auto* solution = engine::FindObjectOfType<LevelSolution>();
    auto* spawner = engine::FindObjectOfType<LevelSpawner>();
    ASSERT_TRUE(solution && spawner);
    // Compares addresses, not contents: an equal list stored elsewhere would fail. The solution
    // points into the spawner's levelData, so these pointers are good only as long as the spawner
    // is.
    EXPECT_EQ(solution->position, &spawner->levelData.playerPos) << "the record's own list, not a copy";
    EXPECT_EQ(solution->rotation, &spawner->levelData.playerRotation);

    // The board: a cell is blocked exactly where the file draws a block or a trap.
    auto* board = engine::FindObjectOfType<TileManager>();
    // An ASSERT, because the loop below takes its range of x from the file and would otherwise ask
    // the board for columns it does not have.
    ASSERT_EQ(board->gridX, parsed.level->columns);
    for (int x = 0; x < parsed.level->columns; ++x)
      for (int y = 0; y < parsed.level->rows; ++y) {
        CellKind k = parsed.level->At({x, y});
        // Checked in both directions, so a free cell left blocked fails as surely as a block left
        // open. For a trap the second comparison is false, so the tile must not be walkable.
        EXPECT_EQ(board->TileAt({x, y})->IsWalkable(), k != CellKind::block && k != CellKind::trap) << x << "," << y;
      }
    // The hero's box entered the cell of its start mark.
    EXPECT_EQ(board->currentPlayerIndex, parsed.level->playerCell);
  }
}

TEST_F(LevelStartTest, LevelOneShowsItsIntroductionOnEveryStart) {
  // The second pass shows that no "already seen" preference holds the introduction back, unlike
  // the moves hint of level 2.
  for (int attempt = 0; attempt < 2; ++attempt) {
    StartLevel(1);
    EXPECT_TRUE(Active("Level Description")) << "attempt " << attempt;
    EXPECT_NE(TextOf("Level Description Text").find("Morvath"), std::string::npos);
    EXPECT_FALSE(Active("Moves Hint"));
  }
  // Dismissing must empty the text as well as hide the panel.
  engine::FindObjectOfType<LevelSpawner>()->DisableLevelDescription();
  EXPECT_FALSE(Active("Level Description"));
  EXPECT_EQ(TextOf("Level Description Text"), "");
}

TEST_F(LevelStartTest, LevelTwoShowsTheMovesHintOnlyTheFirstTime) {
  StartLevel(2);
  EXPECT_TRUE(Active("Moves Hint"));
  // Read while the hint is still up, so a status written on dismissal would fail here.
  EXPECT_EQ(PreferenceManager::GetMovesTutorialStatus(), 1) << "stored when shown, not when dismissed";
  StartLevel(2);
  EXPECT_FALSE(Active("Moves Hint"));
  // The stored status is already 1 in this loop, so these levels start for a player who has seen
  // the hint.
  for (int n : {3, 4, 5}) {
    StartLevel(n);
    EXPECT_FALSE(Active("Moves Hint"));
    EXPECT_FALSE(Active("Level Description"));
  }
}

TEST_F(LevelStartTest, SwitchesBecomeVolumes) {
  // Set before the level starts, because the volumes are looked at after the start. The sound
  // status is left alone here, so the listener's 1.0 rests on sound being on by default.
  PreferenceManager::SetMusicStatus(0);
  StartLevel(3);
  EXPECT_EQ(SoundManager::Instance->BG_MusicSource->volume(), 0.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  PreferenceManager::SetMusicStatus(1);
  PreferenceManager::SetSoundStatus(0);
  StartLevel(3);
  // The two switches act on different things: music on its own source, sound on the listener. With
  // sound off the music source therefore still reads 1.
  EXPECT_EQ(SoundManager::Instance->BG_MusicSource->volume(), 1.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
}

TEST_F(LevelStartTest, AMissingOrBrokenLevelShowsTheErrorAndTheWayHome) {
  testing_support::TemporaryFolder dir;
  {
    // A real level with one bad value.
    std::ifstream in(std::filesystem::path(MORVATH_ASSETS_DIR) / "levels" / "1.txt");
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = text.find("levelMoves: ");
    ASSERT_NE(at, std::string::npos);
    // Replaces the rest of the line but keeps its newline: with the key at 40 and the newline at
    // 54, 14 characters go. Only this value becomes unreadable.
    text.replace(at, text.find('\n', at) - at, "levelMoves: ten");
    // The temporary stream closes at the end of the statement, so the file is completely written
    // before a level is loaded from the folder.
    std::ofstream(std::filesystem::path(dir.path()) / "7.txt") << text;
  }
  AssetPaths::SetLevelsDirectory(dir.path());
  struct Case {
    int level;
    const char* mentions;
  };
  // Level 7 exists but has the bad value, so the message must name the key; level 8 has no file in
  // the folder, so it must name the file.
  for (Case c : {Case{7, "levelMoves"}, Case{8, "8.txt"}}) {
    // Zeroed so that the check at the end of the loop shows that a failed start leaves the move
    // count untouched.
    Constants::PLAYER_MOVES = 0;
    StartLevel(c.level);
    EXPECT_TRUE(Active("Level Error"));
    EXPECT_TRUE(Active("Level Error Home"));
    EXPECT_NE(TextOf("Level Error Text").find(c.mentions), std::string::npos) << TextOf("Level Error Text");
    EXPECT_TRUE(engine::FindObjectOfType<TileManager>()->tiles.empty()) << "nothing is built";
    EXPECT_EQ(Constants::PLAYER_MOVES, 0);
  }
}

TEST(LevelStartDriver, LevelOneShowsTheBoardAndBothCharactersOnTheirMarks) {
  testing_support::TemporaryFolder data;
  // The folder of its own keeps stored preferences from other runs out of this one.
  auto r = testing_support::RunDriver("level 1\nprint\n", {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto states = r.States();
  ASSERT_EQ(states.size(), 1u);
  const auto& s = states[0];
  EXPECT_EQ(s["scene"], "GamePlay");
  EXPECT_EQ(s["board"]["columns"], 6);
  EXPECT_EQ(s["board"]["walkable"].size(), 6u);
  // The expected cells are read from the level file, so moving a start mark there needs no change
  // here.
  auto parsed = LevelAsset::Load(std::filesystem::path(MORVATH_ASSETS_DIR) / "levels", 1);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(s["player"]["cell"][0], parsed.level->playerCell.x);
  EXPECT_EQ(s["player"]["cell"][1], parsed.level->playerCell.y);
  EXPECT_EQ(s["enemy"]["cell"][0], parsed.level->chaserCell.x);
  EXPECT_EQ(s["enemy"]["cell"][1], parsed.level->chaserCell.y);
  EXPECT_EQ(s["history"]["player"], 1);
  EXPECT_EQ(s["history"]["enemy"], 1);
}

}  // namespace
}  // namespace game
