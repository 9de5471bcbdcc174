// A level's stored best result and stars belong to the board they were won on: when the level's file now
// has another board they are dropped the first time they are read or recorded over, from the stored copy
// too, and the unlocked levels stay. Results from before the board was recorded count as won on the boards
// the game shipped then, on the shipped levels only.
#include <gtest/gtest.h>

#include <memory>

#include "core/AssetPaths.h"
#include "core/LevelAsset.h"
#include "core/PreferenceManager.h"
#include "core/ReplayCode.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using engine::PreferenceMap;
using engine::PreferenceValue;

class LevelBoardResultTest : public testing_support::GameFixture {
 protected:
  // The store on `stored` (shared, so a test sees what a save wrote).
  std::shared_ptr<PreferenceMap> Store(PreferenceMap stored) {
    auto storage = std::make_shared<PreferenceMap>(std::move(stored));
    engine::PreferenceStore::Instance().SetBackend(std::make_unique<engine::MemoryPreferenceBackend>(storage));
    return storage;
  }
  static int BoardNow(int level) {
    const LevelLoadResult r = LevelAsset::Load(AssetPaths::LevelsDirectory(), level);
    EXPECT_TRUE(r) << r.error.Message();
    return r ? static_cast<int>(ReplayCode::BoardFingerprint(*r.level)) : 0;
  }
};

TEST_F(LevelBoardResultTest, AResultWonOnAnotherBoardIsDroppedFromTheStoreAndTheUnlockStays) {
  const int board = BoardNow(9);
  struct Case {
    const char* what;
    int recordedBoard;  // 0: none recorded
    bool kept;
  };
  const Case cases[] = {
      {"won on the board the level has now", board, true},
      {"won on another board", board ^ 0x5a5a5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PreferenceMap stored{{"LevelsUnlocked", 12}, {"LevelBest_9", 40}, {"LevelStars_9", 2}};
    stored["LevelBoard_9"] = c.recordedBoard;
    std::shared_ptr<PreferenceMap> storage = Store(stored);
    engine::LogCapture log;
    EXPECT_EQ(PreferenceManager::GetLevelStars(9), c.kept ? 2 : 0);
    EXPECT_EQ(PreferenceManager::GetLevelBest(9), c.kept ? 40 : 0);
    EXPECT_EQ(PreferenceManager::GetUnlockedLevels(), 12);
    EXPECT_EQ(storage->count("LevelBest_9"), c.kept ? 1u : 0u) << "the stored copy keeps a dropped best";
    EXPECT_EQ(storage->count("LevelStars_9"), c.kept ? 1u : 0u);
    EXPECT_EQ(storage->at("LevelsUnlocked"), PreferenceValue(12));
    EXPECT_EQ(storage->at("LevelBoard_9"), PreferenceValue(board));
    EXPECT_EQ(log.Contains("level 9 has a new board"), !c.kept);
    // A win on the board now is recorded as any first win.
    EXPECT_TRUE(PreferenceManager::RecordLevelResult(9, 45, 1) != c.kept);
    EXPECT_EQ(PreferenceManager::GetLevelBest(9), c.kept ? 40 : 45);
  }
}

TEST_F(LevelBoardResultTest, AWinRecordsItsBoard) {
  std::shared_ptr<PreferenceMap> storage = Store({});
  EXPECT_TRUE(PreferenceManager::RecordLevelResult(14, 30, 3));
  EXPECT_EQ(storage->at("LevelBoard_14"), PreferenceValue(BoardNow(14)));
  EXPECT_EQ(PreferenceManager::GetLevelStars(14), 3);
}

TEST_F(LevelBoardResultTest, AResultFromBeforeBoardsWereRecordedCountsAsWonOnTheBoardShippedThen) {
  // The hand-drawn levels 1-5 are as they were; every searched level of the set has a new board.
  int dropped = 0;
  for (int level = 1; level <= 35; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Store({{"LevelBest_" + std::to_string(level), 999}, {"LevelStars_" + std::to_string(level), 1}});
    const bool same = PreferenceManager::BoardBeforeRecording(level) == static_cast<uint32_t>(BoardNow(level));
    if (level <= 5) {
      EXPECT_TRUE(same);
    }
    EXPECT_EQ(PreferenceManager::GetLevelStars(level), same ? 1 : 0);
    dropped += same ? 0 : 1;
  }
  EXPECT_EQ(dropped, 30);
  // On another levels folder nothing is known of what was shipped: such a result is kept.
  AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/turn");
  Store({{"LevelBest_13", 999}, {"LevelStars_13", 1}});
  EXPECT_EQ(PreferenceManager::GetLevelStars(13), 1);
  EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("LevelBoard_13", 0), BoardNow(13));
}

}  // namespace
}  // namespace game
