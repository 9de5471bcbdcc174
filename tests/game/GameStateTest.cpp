// The shared game state: Constants' initial values, the single-instance bases, the random level pick
// and the preference gateway.
#include <gtest/gtest.h>

#include <set>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/PreferenceManager.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// Adds scene loading to the shared fixture, so that a test can build a small scene, switch to it
// and look at what the static state and the single-instance lookups make of the change.
class GameStateTest : public testing_support::GameFixture {
 protected:
  // Loads a scene built by `build` and runs the frame that switches to it.
  void LoadScene(const std::string& name, std::function<void(engine::Scene&)> build) {
    engine::SceneManager::Register(name, std::move(build));
    engine::SceneManager::LoadScene(name);
    // LoadScene only asks for the change; the builder runs and the scene becomes active within
    // this frame. Builders that capture a test's locals by reference have therefore filled them by
    // the time this helper returns.
    engine::Engine::Frame(1.0 / 60);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // after the recorded failure.
    ASSERT_EQ(engine::SceneManager::activeSceneName(), name);
  }
};

TEST_F(GameStateTest, ConstantsKeepTheirValuesAcrossSceneLoads) {
  LoadScene("Menu", [](engine::Scene& s) { s.CreateObject("menu"); });
  Constants::CURRENT_LEVEL = 7;
  Constants::PLAYER_MOVES = 0;
  LoadScene("Play", [](engine::Scene& s) { s.CreateObject("board"); });
  EXPECT_EQ(Constants::CURRENT_LEVEL, 7);
}

// With no instance to find, the lookup makes its own on a hidden object. Nothing has wired that
// one, so code that gets it must expect its references to be empty.
TEST_F(GameStateTest, LookupInASceneWithoutOneCreatesAHiddenInstanceWithEmptyReferences) {
  LoadScene("Empty", [](engine::Scene& s) { s.CreateObject("floor"); });
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->gameObject()->hidden());
  EXPECT_FALSE(gm->playerController);
  EXPECT_FALSE(gm->enemyBehavior);
  EXPECT_FALSE(gm->detectPlayerAndAttack);
  EXPECT_EQ(GameManager::Instance(), gm) << "a second lookup answers the same instance";
  // Not part of any scene's lifetime: it survives a scene change.
  LoadScene("Other", [](engine::Scene& s) { s.CreateObject("x"); });
  EXPECT_EQ(GameManager::Instance(), gm);
}

// When two instances wake in one scene, the first keeps the registration and the second is neither
// registered nor destroyed. Code must not count on a duplicate removing itself.
TEST_F(GameStateTest, FirstRegisteredInstanceAnswersAndTheSecondStaysAlive) {
  GameManager* first = nullptr;
  GameManager* second = nullptr;
  LoadScene("Two", [&](engine::Scene& s) {
    first = s.CreateObject("gm-a")->AddComponent<GameManager>();
    second = s.CreateObject("gm-b")->AddComponent<GameManager>();
  });
  EXPECT_EQ(GameManager::RegisteredInstance(), first);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_FALSE(second->gameObject()->destroyPending());
  // One more frame shows that the answer still holds after the scene has run, not just right after
  // the load.
  engine::Engine::Frame(1.0 / 60);
  EXPECT_EQ(GameManager::Instance(), first);
}

TEST_F(GameStateTest, RegisteredInstanceDiesWithItsSceneAndTheNextLookupSearchesAgain) {
  GameManager* old = nullptr;
  LoadScene("A", [&](engine::Scene& s) { old = s.CreateObject("gm")->AddComponent<GameManager>(); });
  ASSERT_EQ(GameManager::Instance(), old);
  GameManager* fresh = nullptr;
  LoadScene("B", [&](engine::Scene& s) { fresh = s.CreateObject("gm")->AddComponent<GameManager>(); });
  // The comparison is with the new instance only. The old pointer dangles by now, and the new
  // object could even sit at the same address, so a check that the two differ would prove nothing.
  EXPECT_EQ(GameManager::Instance(), fresh);
  // Tells the scene's own instance from a hidden one made by the lookup.
  EXPECT_FALSE(fresh->gameObject()->hidden());
}

TEST_F(GameStateTest, LookupFindsAnUnregisteredActiveInstanceInTheScene) {
  // An instance whose object starts inactive is not awake, so it never registered; once active it is
  // found by the scene search.
  engine::GameObject* holder = nullptr;
  LoadScene("Late", [&](engine::Scene& s) {
    holder = s.CreateObject("gm");
    // The component is added before its object is switched off, yet it doesn't register: objects
    // wake only after the builder has returned.
    holder->AddComponent<GameManager>();
    holder->SetActive(false);
  });
  EXPECT_EQ(GameManager::RegisteredInstance(), nullptr);
  holder->SetActive(true);
  EXPECT_EQ(GameManager::Instance(), holder->GetComponent<GameManager>());
}

// The pick is written straight to CURRENT_LEVEL, within 6 to 35 and never equal to the level
// before it. From a level inside that range 29 others remain; from level 3 or 1 all 30 can come.
TEST_F(GameStateTest, RandomLevelPickNeverRepeatsTheCurrentLevelNorPicksATeachingLevel) {
  GameManager gm;
  // A fixed seed makes the same picks come on each run. With 3000 draws over about 30 levels, each
  // should come some 100 times, so one that never shows up is shut out rather than unlucky.
  engine::Random::Seed(20261223);
  struct Case {
    int current;
    bool mayPickAnyOf6To35;
  };
  for (Case c : {Case{35, false}, Case{6, false}, Case{20, false}, Case{3, true}, Case{1, true}}) {
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
      // Set again before each draw because the pick overwrites it. Without this the level excluded
      // would be the previous pick, and the starting level would turn up in the set.
      Constants::CURRENT_LEVEL = c.current;
      gm.GetRandmoizeLevel();
      int picked = Constants::CURRENT_LEVEL;
      ASSERT_GE(picked, 6);
      ASSERT_LE(picked, 35);
      ASSERT_NE(picked, c.current);
      seen.insert(picked);
    }
    EXPECT_EQ(seen.size(), c.mayPickAnyOf6To35 ? 30u : 29u) << "every other level can come, from level " << c.current;
  }
}

TEST_F(GameStateTest, PreferenceDefaultsOnAFreshStore) {
  EXPECT_EQ(PreferenceManager::GetUnlockedLevels(), 1);
  EXPECT_EQ(PreferenceManager::GetMusicStatus(), 1);
  EXPECT_EQ(PreferenceManager::GetSoundStatus(), 1);
  EXPECT_EQ(PreferenceManager::GetSolutionTutorialStatus(), 0);
  EXPECT_EQ(PreferenceManager::GetPowerupsTutorialStatus(), 0);
  EXPECT_EQ(PreferenceManager::GetUndoTutorialStatus(), 0);
  EXPECT_EQ(PreferenceManager::GetSwipeTutorialStatus(), 0);
  EXPECT_EQ(PreferenceManager::GetMovesTutorialStatus(), 0);
  EXPECT_EQ(PreferenceManager::GetRateUs(), 0);
  // A default is only the answer for a missing key. If a getter stored it, a fresh store would no
  // longer be empty after being read.
  EXPECT_TRUE(engine::PreferenceStore::Instance().Values().empty()) << "getters never write";
}

// The flag setters take no value and can only switch a flag on. Reading the store with -1 as
// fallback tells a key that was never written from one that holds 0.
TEST_F(GameStateTest, SettersWriteUnderTheirKeysAndFlagsStoreOne) {
  struct Flag {
    void (*set)();
    int (*get)();
    std::string_view key;
  };
  const Flag flags[] = {
      {PreferenceManager::SetSolutionTutorialStatus, PreferenceManager::GetSolutionTutorialStatus, PreferenceManager::SolutionTutorial},
      {PreferenceManager::SetPowerupsTutorialStatus, PreferenceManager::GetPowerupsTutorialStatus, PreferenceManager::PowerupsTutorial},
      {PreferenceManager::SetUndoTutorialStatus, PreferenceManager::GetUndoTutorialStatus, PreferenceManager::UndoTutorial},
      {PreferenceManager::SetSwipeTutorialStatus, PreferenceManager::GetSwipeTutorialStatus, PreferenceManager::SwipeTutorial},
      {PreferenceManager::SetMovesTutorialStatus, PreferenceManager::GetMovesTutorialStatus, PreferenceManager::MovesTutorial},
      {PreferenceManager::SetRateUs, PreferenceManager::GetRateUs, PreferenceManager::RateUs},
  };
  auto& store = engine::PreferenceStore::Instance();
  for (const Flag& f : flags) {
    f.set();
    EXPECT_EQ(store.GetInt(f.key, -1), 1) << f.key;
    EXPECT_EQ(f.get(), 1) << f.key;
  }
  PreferenceManager::SetUnlockedLevels(12);
  // The key is spelled out here instead of taken from a constant, so renaming it fails the test:
  // players' saved progress lies under this name.
  EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 12);
  PreferenceManager::SetMusicStatus(0);
  PreferenceManager::SetSoundStatus(0);
  EXPECT_EQ(store.GetInt("MusicStatus", -1), 0);
  EXPECT_EQ(store.GetInt("SoundStatus", -1), 0);
  // Music defaults to 1, so a 0 here shows that the stored value is used and not the fallback.
  EXPECT_EQ(PreferenceManager::GetMusicStatus(), 0);
}

}  // namespace
}  // namespace game
