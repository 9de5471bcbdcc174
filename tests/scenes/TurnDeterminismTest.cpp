// The same swipes give the same game whatever the frame rate and whatever the path-finding mode: every
// shipped level, played in the real gameplay scene, gives the same hero and chaser cells, moves left and
// outcome after every turn — its solution in the three path-finding modes (worker threads, as the desktop
// game plays; main thread at the upkeep; inside the request), and seeded random swipes at frames of 1/30
// to 1/144 s. Frame counts and clocks differ between the runs by design; the turns may not.
//
// One test case per level, so ctest runs the levels side by side.
#include <random>
#include <vector>

#include "core/LevelAsset.h"
#include "platform/Random.h"
#include "scenes/TurnFixture.h"
#include "support/TestScale.h"

namespace game {
namespace {

constexpr int kLevels = 35;

// What a turn leaves behind, as a player sees it.
struct TurnSeen {
  std::string outcome;  // "rest", "won", "caught", "trapped", "out of moves", "not taken"
  engine::GridIndex hero, chaser;
  float moves = 0;

  bool operator==(const TurnSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TurnSeen& t) {
  return out << t.outcome << ", hero " << t.hero << ", chaser " << t.chaser << ", moves " << t.moves;
}

using Play = std::vector<TurnSeen>;

class TurnDeterminismTest : public TurnFixture, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
    TurnFixture::TearDown();
  }

  // Plays `swipes` on level `level` with frames of `frameDt` seconds and path requests searched in
  // `mode`, from a fresh start, as a player who has seen every one-time hint.
  Play PlayLevel(int level, const std::vector<std::string>& swipes, double frameDt, engine::PathThreading mode) {
    engine::Engine::Reset();
    engine::ResetUiPointers();
    Constants::ResetToInitialValues();
    engine::PreferenceStore::Instance().OpenInMemory();
    engine::InstallEngineSystems();
    RegisterGameScenes();
    AssetPaths::SetLevelsDirectory(MORVATH_ASSETS_DIR "/levels");
    engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
    engine::AdService::SetMode(engine::AdMode::Never);
    PreferenceManager::SetSwipeTutorialStatus();
    PreferenceManager::SetMovesTutorialStatus();
    PreferenceManager::SetUndoTutorialStatus();
    PreferenceManager::SetSolutionTutorialStatus();
    PreferenceManager::SetPowerupsTutorialStatus();
    engine::PathGrid::SetDefaultThreading(mode);
    engine::Random::Seed(1);  // the same power-up drops in every run, as the driver's runs have
    HeadlessOptions options;
    options.frameDt = frameDt;
    driver_ = std::make_unique<ScriptDriver>(options, out_);

    Level(level);
    if (Shown("Level Description OK")) Run("press Level Description OK");
    if (Shown("Moves Hint")) Run("press Moves Hint");
    Play play;
    for (const std::string& s : swipes) {
      const float before = Constants::PLAYER_MOVES;
      Run("swipe " + s);
      Run("settle");
      TurnSeen t = Now();
      if (t.outcome == "rest" && Constants::PLAYER_MOVES == before) t.outcome = "not taken";
      play.push_back(t);
      if (t.outcome != "rest" && t.outcome != "not taken") break;
      Run("wait 0.6");  // a finger is read half a second after the last one lifted
    }
    return play;
  }

  static TurnSeen Now() {
    TurnSeen t;
    t.moves = Constants::PLAYER_MOVES;
    t.chaser = ChaserCell();
    t.hero = HeroCell();
    const bool boxOff = !Hero().playerCollider->enabled();
    const auto* snap = Hero().snapEffect.Get();
    if (Chaser().enemyAttack) {
      t.outcome = "caught";
    } else if (boxOff && snap && snap->activeSelf()) {
      t.outcome = "trapped";
    } else if (boxOff) {
      t.outcome = "won";
    } else if (!Hero().isAlive) {
      t.outcome = "out of moves";
    } else {
      t.outcome = "rest";
    }
    // Past a trap or through the exit the hero runs on for a while: where he ends up is no turn's result.
    if (t.outcome == "trapped" || t.outcome == "won") t.hero = {-1, -1};
    return t;
  }

  static std::vector<std::string> Words(const std::vector<SwipeDirection>& swipes) {
    std::vector<std::string> out;
    for (SwipeDirection d : swipes) {
      switch (d) {
        case SwipeDirection::forward: out.push_back("up"); break;
        case SwipeDirection::backward: out.push_back("down"); break;
        case SwipeDirection::left: out.push_back("left"); break;
        case SwipeDirection::right: out.push_back("right"); break;
      }
    }
    return out;
  }

  static std::string Text(const std::vector<std::string>& swipes) {
    std::string s;
    for (const auto& w : swipes) s += (s.empty() ? "" : " ") + w;
    return s;
  }
};

TEST_P(TurnDeterminismTest, TheSolutionPlaysTheSameInEveryPathFindingMode) {
  const int level = GetParam();
  auto parsed = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", level);
  ASSERT_TRUE(parsed) << parsed.error.Message();
  const std::vector<std::string> swipes = Words(parsed.level->solution);
  const Play reference = PlayLevel(level, swipes, 1.0 / 60, engine::PathThreading::Deterministic);
  ASSERT_FALSE(reference.empty());
  for (auto [mode, name] : {std::pair{engine::PathThreading::Workers, "workers"},
                            std::pair{engine::PathThreading::Immediate, "immediate"}}) {
    SCOPED_TRACE(std::string("path mode ") + name + ", solution " + Text(swipes));
    EXPECT_EQ(PlayLevel(level, swipes, 1.0 / 60, mode), reference);
  }
}

TEST_P(TurnDeterminismTest, RandomSwipesPlayTheSameAtEveryFrameRate) {
  const int level = GetParam();
  auto parsed = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", level);
  ASSERT_TRUE(parsed) << parsed.error.Message();
  const int budget = static_cast<int>(parsed.level->data.levelMoves);
  // Three sequences a level; fewer under the sanitizers (support/TestScale.h).
  const int kSequences = testing_support::Scaled(3);
  const char* kWords[] = {"up", "down", "left", "right"};
  for (int seed = 0; seed < kSequences; ++seed) {
    std::mt19937 random(static_cast<uint32_t>(1000 * level + seed));
    std::vector<std::string> swipes;
    for (int i = 0; i < budget; ++i) swipes.push_back(kWords[random() % 4]);
    const Play reference = PlayLevel(level, swipes, 1.0 / 60, engine::PathThreading::Deterministic);
    for (double hz : {30.0, 90.0, 120.0, 144.0}) {
      SCOPED_TRACE("frames of 1/" + std::to_string(static_cast<int>(hz)) + " s, seed " + std::to_string(seed) +
                   ", swipes " + Text(swipes));
      EXPECT_EQ(PlayLevel(level, swipes, 1.0 / hz, engine::PathThreading::Deterministic), reference);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, TurnDeterminismTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace game
