// The game is a function of the level, the seed and the fixed step of each input, whatever the frame
// rate. Two proofs in the real gameplay scene, at frames of 1/20, 1/30, 1/60, 1/144 and 1/240 s:
//
//  - seeded random swipes on every level from 6 on, with the levels' potions falling (more often than in
//    play) and pauses long enough for some to fall and be run over, each swipe delivered at the same
//    fixed step in every run (`swipe DIR at STEP`): the state as each swipe is committed — both
//    characters' exact places and headings, moves, the chaser's budget, step and freeze (to the step of
//    each scheduled end), the potions on the board, the outcome — is the same bit for bit as at 1/60 s;
//  - won attempts on every level (its solution, with random pauses), recorded as replay codes: each
//    code plays back at every frame rate to the same states, swipe by swipe, as the attempt it recorded.
//
// A state is taken inside the game, at the opening of the fixed step after each swipe took effect (the
// hero turned, the commit not yet made), so that it is the same step in every run. One test case per
// level, so ctest runs the levels side by side.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/LevelAsset.h"
#include "platform/Random.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "powerups/SlowSpeedPowerUp.h"
#include "scenes/ExactState.h"
#include "scenes/TurnFixture.h"
#include "support/TestScale.h"
#include "ui/AttemptRecorder.h"
#include "ui/PlayAdvisor.h"
#include "ui/ReplayPlayer.h"

namespace game {
namespace {

constexpr double kFrameRates[] = {20, 30, 60, 144, 240};
constexpr int kPotionChance = 30;  // the spawner's chance, per cent (the game's own is lower)

// One swipe of a plan: its direction and the fixed step of the level it is delivered at.
struct PlannedSwipe {
  std::string word;
  uint32_t step = 0;
};

struct Played {
  std::vector<PlannedSwipe> swipes;  // as delivered
  std::vector<std::string> states;   // one per swipe, then the final one
  uint32_t finalStep = 0;
  std::string code;  // the attempt's replay code, when won
  bool won = false;
};

class FrameRateTest : public TurnFixture, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    Constants::POWERUPS_CHANCE = chance_;
    TurnFixture::TearDown();
  }

  // A fresh game at frames of 1/hz s, as a player who has seen every one-time hint.
  void Fresh(double hz) {
    engine::Engine::Reset();
    engine::ResetUiPointers();
    Constants::ResetToInitialValues();
    Constants::POWERUPS_CHANCE = kPotionChance;
    engine::PreferenceStore::Instance().OpenInMemory();
    engine::InstallEngineSystems();
    RegisterGameScenes();
    AssetPaths::SetLevelsDirectory(MORVATH_ASSETS_DIR "/levels");
    engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
    engine::AdService::SetMode(engine::AdMode::Never);
    for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
      engine::PreferenceStore::Instance().SetInt(flag, 1);
    engine::Random::Seed(7);
    HeadlessOptions options;
    options.frameDt = 1.0 / hz;
    driver_ = std::make_unique<ScriptDriver>(options, out_);
  }

  void Begin(int level) {
    Level(level);
    if (Shown("Level Description OK")) Run("press Level Description OK");
    if (Shown("Moves Hint")) Run("press Moves Hint");
  }

  static std::string Outcome() { return exact::Outcome(); }
  // Everything the game's future depends on, exactly.
  static std::string State(uint64_t start) { return exact::State(start); }

  // Takes the state at the opening of `levelStep + 1` (the step after a swipe at `levelStep`: turned,
  // not yet committed) into run.states[index].
  void TakeStateAt(Played& run, size_t index, uint32_t levelStep) {
    const uint64_t start = AttemptRecorder::Find()->startStep();
    if (run.states.size() <= index) run.states.resize(index + 1);
    Played* into = &run;  // all taken before the run is returned
    engine::Engine::AtFixedStep(&Hero(), start + levelStep + 1, [into, index, start] { into->states[index] = State(start); });
  }

  void RunToStep(uint32_t levelStep) {
    const AttemptRecorder* recorder = AttemptRecorder::Find();
    while (recorder->Step() <= levelStep) driver_->Frame();
  }

  // Plays `plan` (its steps when `reference` is null are chosen here: `gaps` after the turn is over)
  // and takes the state after each swipe and at the end.
  Played Play(int level, double hz, const std::vector<std::string>& words, std::mt19937* pauses, const Played* reference) {
    Fresh(hz);
    Begin(level);
    Played run;
    for (size_t i = 0; i < words.size(); ++i) {
      Run("settle");
      if (Outcome() != "playing" || Constants::PLAYER_MOVES <= 0) break;
      if (reference && i >= reference->swipes.size()) break;
      const uint32_t restAt = AttemptRecorder::Find()->Step();
      uint32_t at = 0;
      if (reference) {
        at = reference->swipes[i].step;
        if (restAt > at) {
          ADD_FAILURE() << "swipe " << i + 1 << ": the turn was over only at step " << restAt << ", later than at 1/60 s ("
                        << at << ")";
          return run;
        }
      } else {
        // At least the steps of two frames of 1/20 s after the turn is over (15), so that the driver has
        // seen the turn end at every frame rate by then (`settle` runs a frame at least); now and then a
        // long pause, for potions to fall and freezes to run down.
        const uint32_t gap = (*pauses)() % 5 == 0 ? 150 + (*pauses)() % 700 : 20 + (*pauses)() % 30;
        at = restAt + gap + (i == 0 ? 60 : 0);
      }
      run.swipes.push_back({words[i], at});
      TakeStateAt(run, i, at);
      Run("swipe " + words[i] + " at " + std::to_string(at));
    }
    Run("settle");
    run.finalStep = reference ? reference->finalStep : AttemptRecorder::Find()->Step() + 20;
    TakeStateAt(run, run.swipes.size(), run.finalStep);
    RunToStep(run.finalStep + 1);
    run.won = AttemptRecorder::Find()->won();
    if (run.won) run.code = AttemptRecorder::Find()->Code().value_or("");
    return run;
  }

  // Watches `code` from the main menu and takes the states at the steps of `recorded`.
  Played Watch(const std::string& code, double hz, const Played& recorded) {
    Fresh(hz);
    Run("scene MainMenu");
    Frames(2);
    Run("replay watch " + code);
    for (int i = 0; i < 400 && !(AttemptRecorder::Find() && ReplayPlayer::Playing()); ++i) driver_->Frame();
    Played run;
    if (!ReplayPlayer::Playing()) {
      ADD_FAILURE() << "the replay did not start";
      return run;
    }
    if (AttemptRecorder::Find()->Step() >= recorded.swipes.front().step) {
      ADD_FAILURE() << "the replay's level started too late to watch its first swipe";
      return run;
    }
    run.states.resize(recorded.swipes.size() + 1);
    for (size_t i = 0; i < recorded.swipes.size(); ++i) TakeStateAt(run, i, recorded.swipes[i].step);
    TakeStateAt(run, recorded.swipes.size(), recorded.finalStep);
    RunToStep(recorded.finalStep + 1);
    run.won = AttemptRecorder::Find()->won();
    return run;
  }

  int chance_ = Constants::POWERUPS_CHANCE;
};

std::string Rate(double hz) { return "frames of 1/" + std::to_string(static_cast<int>(hz)) + " s"; }

void ExpectSameStates(const Played& run, const Played& reference) {
  ASSERT_EQ(run.states.size(), reference.states.size());
  for (size_t i = 0; i < run.states.size(); ++i)
    EXPECT_EQ(run.states[i], reference.states[i]) << (i < reference.swipes.size() ? "after swipe " + std::to_string(i + 1)
                                                                                   : std::string("at the end"));
}

class RandomSwipesAtEveryFrameRate : public FrameRateTest {};
class ReplaysAtEveryFrameRate : public FrameRateTest {};

TEST_P(RandomSwipesAtEveryFrameRate, TheSameStepsPlayTheSameGame) {
  const int level = GetParam();
  auto parsed = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", level);
  ASSERT_TRUE(parsed) << parsed.error.Message();
  const char* kWords[] = {"up", "down", "left", "right"};
  const int sequences = testing_support::Scaled(10);
  for (int seed = 0; seed < sequences; ++seed) {
    std::mt19937 random(static_cast<uint32_t>(7919 * level + seed));
    std::vector<std::string> words;
    for (int i = 0; i < static_cast<int>(parsed.level->data.levelMoves) + 2; ++i) words.push_back(kWords[random() % 4]);
    const Played reference = Play(level, 60, words, &random, nullptr);
    ASSERT_FALSE(reference.swipes.empty());
    for (double hz : kFrameRates) {
      if (hz == 60) continue;
      SCOPED_TRACE(Rate(hz) + ", sequence " + std::to_string(seed));
      ExpectSameStates(Play(level, hz, words, nullptr, &reference), reference);
      if (HasFailure()) return;
    }
  }
}

// Attempts are tried until six are won (at most twelve): a potion run over can spoil the line.
TEST_P(ReplaysAtEveryFrameRate, AWonAttemptsCodePlaysTheSameGame) {
  const int level = GetParam();
  auto parsed = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", level);
  ASSERT_TRUE(parsed) << parsed.error.Message();
  std::vector<std::string> words;
  for (SwipeDirection d : parsed.level->solution) words.emplace_back(ScreenDirectionName(d));
  const int wanted = testing_support::Scaled(6);
  int won = 0, tried = 0, withPotions = 0, potionTaken = 0;
  const std::string levelStep = " step " + std::to_string(parsed.level->data.enemyMoveStep) + " ";
  for (int a = 0; a < 2 * wanted && won < wanted; ++a) {
    ++tried;
    std::mt19937 pauses(static_cast<uint32_t>(104729 * level + a));
    const Played recorded = Play(level, 60, words, &pauses, nullptr);
    if (!recorded.won) continue;
    ++won;
    withPotions += std::any_of(recorded.states.begin(), recorded.states.end(),
                               [](const std::string& s) { return s.find("potions ") != std::string::npos; });
    potionTaken += std::any_of(recorded.states.begin(), recorded.states.end(), [&](const std::string& s) {
      return s.find(" frozen") != std::string::npos || s.find(levelStep) == std::string::npos;
    });
    ASSERT_FALSE(recorded.code.empty());
    ASSERT_EQ(recorded.code.substr(0, 4), "MM2-");
    for (double hz : kFrameRates) {
      SCOPED_TRACE(Rate(hz) + ", attempt " + std::to_string(a) + ", " + recorded.code);
      const Played watched = Watch(recorded.code, hz, recorded);
      EXPECT_TRUE(watched.won);
      ExpectSameStates(watched, recorded);
      if (HasFailure()) return;
    }
  }
  EXPECT_EQ(won, wanted) << "won " << won << " of " << tried << " attempts";
  std::printf("level %d: %d won attempts of %d tried, %d with potions on the board, %d with one taken; replayed at 5 "
              "frame rates\n",
              level, won, tried, withPotions, potionTaken);
}

INSTANTIATE_TEST_SUITE_P(Levels6To35, RandomSwipesAtEveryFrameRate, ::testing::Range(6, 36),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });
INSTANTIATE_TEST_SUITE_P(ShippedLevels, ReplaysAtEveryFrameRate, ::testing::Range(1, 36),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace game
