// Undo in the real gameplay scene, through the HUD's undo button: one turn back, two turns back with the
// repositioning contact, a frozen chaser's short stack, and an undo that finds only the start entries.
#include "core/AssetPaths.h"
#include "platform/widgets/Button.h"
#include "scenes/TurnFixture.h"

namespace game {
namespace {

class TurnUndoTest : public TurnFixture {
 protected:
  // Presses the HUD's undo button without running a frame, so the state right after the undo shows.
  static void PressUndo() {
    auto* button = engine::FindObjectByName("Undo Button")->GetComponent<engine::Button>();
    ASSERT_TRUE(button->Press());
  }
};

TEST_F(TurnUndoTest, OneTurnBackPutsBothOnTheirStartPlacesAndRefundsNothing) {
  Level(13);
  const engine::Vec3 heroStart = HeroObject().position();
  const engine::Vec3 chaserStart = ChaserObject().position();
  Swipe("up");
  ASSERT_EQ(History().playerPos.size(), 2u);
  ASSERT_EQ(History().enemyPos.size(), 2u);
  PressUndo();
  EXPECT_EQ(HeroObject().position(), heroStart);
  EXPECT_EQ(ChaserObject().position(), chaserStart);
  EXPECT_EQ(History().playerPos.size(), 1u);
  EXPECT_EQ(History().enemyPos.size(), 1u);
  EXPECT_FALSE(History().isPlayerReposition);
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
  EXPECT_EQ(Hero().currentDirection, "null");
  EXPECT_EQ(Hero().collideDirection, "null");
  // A second undo with only the start entries left changes nothing further.
  PressUndo();
  EXPECT_EQ(HeroObject().position(), heroStart);
  EXPECT_EQ(History().playerPos.size(), 1u);
  EXPECT_EQ(History().enemyPos.size(), 1u);
}

TEST_F(TurnUndoTest, TwoTurnsBackWaitForTheRepositioningContactThenRecordNormally) {
  Level(13);
  Swipe("up");
  const engine::Vec3 heroAfterFirst = HeroObject().position();
  const engine::Vec3 chaserAfterFirst = ChaserObject().position();
  Wait(1);
  Swipe("down");
  ASSERT_EQ(History().playerPos.size(), 3u);
  ASSERT_EQ(History().enemyPos.size(), 3u);

  PressUndo();
  EXPECT_EQ(HeroObject().position(), heroAfterFirst);
  EXPECT_EQ(ChaserObject().position(), chaserAfterFirst);
  EXPECT_EQ(History().playerPos.size(), 2u);
  EXPECT_EQ(History().enemyPos.size(), 2u);
  EXPECT_TRUE(History().isPlayerReposition);  // until the box touches the wall it is put against
  Frames(1);
  EXPECT_FALSE(History().isPlayerReposition);
  EXPECT_EQ(History().playerPos.size(), 2u);  // that contact is not recorded
  // Both texts are "null": the next swipe counts whichever way it goes, and its stop is recorded.
  Wait(1);
  Swipe("down");
  EXPECT_EQ(Constants::PLAYER_MOVES, 6);
  EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 0}));
  EXPECT_EQ(History().playerPos.size(), 3u);
}

// An undo that puts the hero back touching only the walls he touched gets no repositioning contact; the
// repositioning ends with the step after the undo all the same, and the next swipe, whose turn on the
// spot brings his box against another wall, still counts (it was once taken for that contact and spent
// nothing). Level 1's corner: down, right, down, undo, right, undo, then down with one move left.
TEST_F(TurnUndoTest, AnUndoWithNoContactToWaitForLeavesTheNextSwipeCounted) {
  AssetPaths::SetLevelsDirectory(MORVATH_ASSETS_DIR "/levels");
  for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
    Run(std::string("pref set ") + flag + " 1");
  Level(1);
  if (Shown("Level Description OK")) Run("press Level Description OK");
  for (const char* step : {"down", "right", "down", "undo", "right", "undo"}) {
    if (std::string(step) == "undo") {
      PressUndo();
      Frames(1);
      EXPECT_FALSE(History().isPlayerReposition) << "over with the step after the undo";
    } else {
      Swipe(step);
    }
  }
  ASSERT_EQ(Constants::PLAYER_MOVES, 1);
  Swipe("down");
  EXPECT_EQ(Constants::PLAYER_MOVES, 0) << "the swipe is counted";
  EXPECT_EQ(Hero().collideDirection, "backward");
  EXPECT_FALSE(Hero().isAlive) << "out of moves";
}

TEST_F(TurnUndoTest, ASwipeIntoTheWallTheUndoPutTheHeroAgainstStopsAtOnce) {
  Level(13);
  Swipe("up");
  Wait(1);
  Swipe("down");
  PressUndo();
  Frames(1);
  // The hero touches the north wall already; the swipe counts (both texts are "null") and ends there.
  Wait(1);
  Swipe("up");
  EXPECT_FALSE(Hero().isMove);
  EXPECT_EQ(Hero().collideDirection, "forward");
  EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 5}));
  EXPECT_EQ(History().playerPos.size(), 3u);
}

TEST_F(TurnUndoTest, AFrozenChaserKeepsItsOneEntryWhileTheHeroGoesBackOnePlace) {
  Level(13);
  const engine::Vec3 chaserStart = ChaserObject().position();
  Chaser().enemyType = EnemyBehavior::EnemyType::STATIC;
  for (const char* s : {"up", "down", "right"}) {
    Swipe(s);
    Wait(1);
  }
  ASSERT_EQ(History().playerPos.size(), 4u);
  ASSERT_EQ(History().enemyPos.size(), 1u);
  const engine::Vec3 secondRest = History().playerPos[2];
  PressUndo();
  EXPECT_EQ(HeroObject().position(), secondRest);
  EXPECT_EQ(ChaserObject().position(), chaserStart);
  EXPECT_EQ(History().playerPos.size(), 3u);
  EXPECT_EQ(History().enemyPos.size(), 1u);
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::STATIC);
}

TEST_F(TurnUndoTest, TheChaseAimsAtTheCellTheUndoPutsTheHeroOn) {
  // Level 24, the great hall: after seven swipes of its way out and an undo the hero stands in (4, 7)
  // again, while the board still held (7, 7), where he stood before the undo (a hero at rest crosses no
  // cell volume, so nothing else would have told it); the next chase walked a cell the wrong way.
  Level(24);
  for (const char* s : {"right", "up", "right", "up", "right", "left", "right"}) {
    Swipe(s);
    Wait(0.6);
  }
  ASSERT_EQ(HeroCell(), (engine::GridIndex{7, 7}));
  ASSERT_EQ(Board().currentPlayerIndex, HeroCell());
  PressUndo();
  EXPECT_EQ(HeroCell(), (engine::GridIndex{4, 7}));
  EXPECT_EQ(Board().currentPlayerIndex, HeroCell());
  // The next turn's first request aims at that cell.
  Frames(1);
  Run("swipe down");
  EXPECT_EQ(Board().currentPlayerIndex, (engine::GridIndex{4, 7}));
}

TEST_F(TurnUndoTest, TheReviveSetsTheCellItPutsTheHeroOn) {
  Level(23);
  Swipe("up");  // from the start (0, 0) into the trap at (0, 3)
  ASSERT_NE(Board().currentPlayerIndex, (engine::GridIndex{0, 0}));
  History().MoveCharactersToLastPosition();
  EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 0}));
  EXPECT_EQ(Board().currentPlayerIndex, (engine::GridIndex{0, 0}));
}

TEST_F(TurnUndoTest, TheUndoButtonIsGoneOnceAnAttemptHasEnded) {
  Level(23);
  Swipe("up");  // into the trap
  EXPECT_THROW(Run("press Undo Button"), ScriptError);
}

}  // namespace
}  // namespace game
