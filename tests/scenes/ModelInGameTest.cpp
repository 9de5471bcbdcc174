// The rules model inside the game: the state read from the gameplay scene after each turn is, to the
// last bit, the state the model predicted for that turn, so par, hints and the preview computed in the
// game start from exactly where the player stands.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/LevelAsset.h"
#include "core/LevelModel.h"
#include "gameplay/LevelModelScene.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "scenes/TurnFixture.h"
#include "ui/AttemptRecorder.h"
#include "ui/PlayAdvisor.h"

namespace game {
namespace {

class ModelInGame : public TurnFixture {};

// The characters, the chaser's budget, the side of the last stop and the moves: what both tests compare
// after every turn that ends at rest.
void ExpectSameRest(const PlayState& scene, const PlayState& model) {
  EXPECT_EQ(scene.heroPos, model.heroPos);
  EXPECT_EQ(scene.chaserPos, model.chaserPos);
  EXPECT_EQ(scene.chaserRot, model.chaserRot);
  EXPECT_EQ(scene.chaserIndex, model.chaserIndex);
  EXPECT_EQ(scene.playerIndex, model.playerIndex);
  EXPECT_EQ(scene.chaserBudget, model.chaserBudget);
  EXPECT_EQ(scene.lastStop, model.lastStop);
  EXPECT_EQ(scene.movesLeft, model.movesLeft);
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
        Run(std::string("key down ") + ScreenDirectionName(d));
        Run(std::string("key up ") + ScreenDirectionName(d));
        Run("settle");
        SCOPED_TRACE("level " + std::to_string(number) + ", attempt " + std::to_string(attempt) + ", turn " +
                     std::to_string(turn) + " " + std::string(SwipeDirectionName(d)));
        std::optional<PlayState> scene = CurrentPlayState(model);
        if (t.end != TurnEnd::rest) {
          EXPECT_FALSE(scene) << "the model ends the attempt (" << TurnEndName(t.end) << "), the scene goes on";
          break;
        }
        ASSERT_TRUE(scene) << "the model rests, the scene does not";
        ExpectSameRest(*scene, t.after);
        EXPECT_EQ(scene->Key(), t.after.Key());
        s = t.after;
      }
    }
  }
}


// The same with the chaser's freeze and slow in play: potions lying on the board (which the hero's
// slides run over), a freeze running from before the first swipe (some short enough to run out within
// the attempt), a slow from before the first swipe. Each swipe is made at the step the scene came to rest
// at, as the model plays it; after each turn the scene is exactly what the model said, the chaser's step,
// his freeze and the steps left to each of its scheduled ends included (counted on over the steps the
// game ran after the turn).
TEST_F(ModelInGame, WithPotionsAFreezeOrASlowTheSceneAfterEveryTurnIsTheStateTheModelPredicted) {
  AssetPaths::SetLevelsDirectory(MORVATH_ASSETS_DIR "/levels");
  for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
    Run(std::string("pref set ") + flag + " 1");
  const int chance = Constants::POWERUPS_CHANCE;
  Constants::POWERUPS_CHANCE = -1;  // no potion of the spawner's own: each test lays its own
  struct Setup {
    int potions;         // freeze and slow potions laid on free cells, alternately
    const char* before;  // "freeze", "slow" or "" before the first swipe
    float freezeLength;  // the scene's freeze power-up's length (seconds of simulation time)
  };
  const Setup setups[] = {{6, "", 30}, {4, "freeze", 30}, {3, "freeze", 2.5f}, {4, "slow", 30}, {8, "freeze", 6}};
  int turns = 0, frozenTurns = 0, thawed = 0, slowed = 0, potionsMet = 0;
  for (int number : {7, 12, 17, 22, 31, 35}) {
    LevelLoadResult loaded = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", number);
    ASSERT_TRUE(loaded) << loaded.error.Message();
    std::mt19937 rng(static_cast<uint32_t>(number) * 7u + 1u);
    for (const Setup& setup : setups) {
      Level(number);
      std::vector<engine::GridIndex> free;
      for (int y = 0; y < loaded.level->rows; ++y)
        for (int x = 0; x < loaded.level->columns; ++x) {
          const CellKind k = loaded.level->At({x, y});
          if (k == CellKind::floor || k == CellKind::powerUpPoint) free.emplace_back(x, y);
        }
      std::shuffle(free.begin(), free.end(), rng);
      for (int i = 0; i < setup.potions && i < static_cast<int>(free.size()); ++i)
        Run(std::string("pickup ") + (i % 2 == 0 ? "freeze" : "slow") + " " + std::to_string(free[static_cast<size_t>(i)].x) +
            " " + std::to_string(free[static_cast<size_t>(i)].y));
      if (auto* freeze = engine::FindObjectOfType<FreezeEnemyPowerUp>()) freeze->revertActionTime = setup.freezeLength;
      if (*setup.before) Run(std::string("powerup ") + setup.before);
      Run("settle");
      const LevelModel model(*loaded.level, ModelSettings{}, PickUpsOnBoard());
      for (int turn = 1;; ++turn) {
        std::optional<PlayState> s = CurrentPlayState(model);
        ASSERT_TRUE(s) << "level " << number;
        if (s->movesLeft <= 0) break;
        SwipeDirection d;
        do d = static_cast<SwipeDirection>(std::uniform_int_distribution<int>(0, 3)(rng));
        while (static_cast<int>(d) == s->lastStop);
        const TurnResult t = model.Swipe(*s, d);
        const uint32_t swipedAt = AttemptRecorder::Find()->Step();
        Run(std::string("swipe ") + ScreenDirectionName(d) + " at " + std::to_string(swipedAt));
        Run("settle");
        // The steps the game ran after the turn was over (the model's turn is the aim step, then the
        // commit and t.steps steps): the freeze's ends that came due in them have run.
        const int pause = static_cast<int>(AttemptRecorder::Find()->Step() - swipedAt) - (t.steps + 1);
        PlayState expected = t.after;
        {
          int kept = 0;
          for (int i = 0; i < expected.revertCount; ++i) {
            const int left = expected.reverts[i] - pause;
            if (left > 0) expected.reverts[kept++] = left;
          }
          if (kept < expected.revertCount) expected.frozen = false;
          expected.revertCount = kept;
        }
        SCOPED_TRACE("level " + std::to_string(number) + ", " + std::to_string(setup.potions) + " potions, " +
                     setup.before + ", turn " + std::to_string(turn) + " " + std::string(SwipeDirectionName(d)));
        ++turns;
        frozenTurns += s->frozen;
        thawed += s->frozen && !t.after.frozen && t.end == TurnEnd::rest;
        slowed += t.after.step < s->step;
        potionsMet += t.after.step < s->step || (t.after.revertCount > s->revertCount);
        std::optional<PlayState> scene = CurrentPlayState(model);
        if (t.end != TurnEnd::rest) {
          EXPECT_FALSE(scene) << "the model ends the attempt (" << TurnEndName(t.end) << "), the scene goes on";
          break;
        }
        ASSERT_TRUE(scene) << "the model rests, the scene does not";
        ASSERT_GE(pause, 0);
        ExpectSameRest(*scene, t.after);
        EXPECT_EQ(scene->step, t.after.step);
        EXPECT_EQ(scene->frozen, expected.frozen) << "pause " << pause;
        ASSERT_EQ(scene->revertCount, expected.revertCount) << "pause " << pause;
        for (int i = 0; i < scene->revertCount; ++i) EXPECT_EQ(scene->reverts[i], expected.reverts[i]) << "freeze end " << i;
        if (::testing::Test::HasFailure()) break;
      }
      if (::testing::Test::HasFailure()) break;
    }
  }
  Constants::POWERUPS_CHANCE = chance;
  // The runs met what they are about.
  EXPECT_GT(turns, 100);
  EXPECT_GT(frozenTurns, 20);
  EXPECT_GT(thawed, 2);
  EXPECT_GT(slowed, 2);
  EXPECT_GT(potionsMet, 5);
}

}  // namespace
}  // namespace game
