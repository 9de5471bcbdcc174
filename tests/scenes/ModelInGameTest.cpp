// The rules model inside the game: the state read from the gameplay scene after each turn is, to the
// last bit, the state the model predicted for that turn, so par, hints and the preview computed in the
// game start from exactly where the player stands.
#include <gtest/gtest.h>

#include <random>

#include "core/LevelAsset.h"
#include "core/LevelModel.h"
#include "core/LevelModelScene.h"
#include "scenes/TurnFixture.h"

namespace game {
namespace {

class ModelInGame : public TurnFixture {};

const char* KeyOf(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::forward: return "up";
    case SwipeDirection::backward: return "down";
    case SwipeDirection::left: return "left";
    case SwipeDirection::right: return "right";
  }
  return "up";
}

// Seeded random counted swipes on shipped levels of every board size, each attempt to its end.
TEST_F(ModelInGame, TheSceneAfterEveryTurnIsTheStateTheModelPredicted) {
  AssetPaths::SetLevelsDirectory(MORVATH_ASSETS_DIR "/levels");
  for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
    Run(std::string("pref set ") + flag + " 1");
  for (int number : {7, 9, 12, 17, 22, 31}) {
    LevelLoadResult loaded = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", number);
    ASSERT_TRUE(loaded) << loaded.error.Message();
    const LevelModel model(*loaded.level);
    std::mt19937 rng(static_cast<uint32_t>(number));
    for (int attempt = 0; attempt < 3; ++attempt) {
      Level(number);
      std::optional<PlayState> at = CurrentPlayState(model);
      ASSERT_TRUE(at) << "level " << number;
      PlayState s = model.Start();
      EXPECT_EQ(at->Key(), s.Key()) << "level " << number << ": the start";
      for (int turn = 1; s.movesLeft > 0; ++turn) {
        SwipeDirection d;
        do d = static_cast<SwipeDirection>(std::uniform_int_distribution<int>(0, 3)(rng));
        while (static_cast<int>(d) == s.lastStop);
        TurnResult t = model.Swipe(s, d);
        Run(std::string("key down ") + KeyOf(d));
        Run(std::string("key up ") + KeyOf(d));
        Run("settle");
        SCOPED_TRACE("level " + std::to_string(number) + ", attempt " + std::to_string(attempt) + ", turn " +
                     std::to_string(turn) + " " + std::string(SwipeDirectionName(d)));
        std::optional<PlayState> scene = CurrentPlayState(model);
        if (t.end != TurnEnd::rest) {
          EXPECT_FALSE(scene) << "the model ends the attempt (" << TurnEndName(t.end) << "), the scene goes on";
          break;
        }
        ASSERT_TRUE(scene) << "the model rests, the scene does not";
        EXPECT_EQ(scene->heroPos, t.after.heroPos);
        EXPECT_EQ(scene->chaserPos, t.after.chaserPos);
        EXPECT_EQ(scene->chaserRot, t.after.chaserRot);
        EXPECT_EQ(scene->chaserIndex, t.after.chaserIndex);
        EXPECT_EQ(scene->playerIndex, t.after.playerIndex);
        EXPECT_EQ(scene->chaserBudget, t.after.chaserBudget);
        EXPECT_EQ(scene->lastStop, t.after.lastStop);
        EXPECT_EQ(scene->movesLeft, t.after.movesLeft);
        EXPECT_EQ(scene->Key(), t.after.Key());
        s = t.after;
      }
    }
  }
}

}  // namespace
}  // namespace game
