// The splash and the main menu in their real scenes: level buttons unlocked from the store, play and
// level starts, the sound and music switches, DeletePrefs, the links, exit, the held-back StartLoading,
// and the rate-us popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "menu/MainMenu.h"
#include "menu/MenuLinks.h"
#include "menu/RateUs.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Widget.h"
#include "scenes/Boot.h"
#include "scenes/MainMenuScene.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PreferenceStore;
using engine::SceneManager;

// Runs the game's real scenes on a headless application, with a test standing in for the player:
// it advances frames by hand, finds objects by their authored names and presses buttons through
// the engine. Renaming an object in the scene therefore breaks these tests even if the menu still
// behaves the same.
class MainMenuTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::Application::ResetForTests();
    engine::Application::UseHeadless();
    engine::InstallEngineSystems();
    RegisterGameScenes();
    // The menu is tested at the game's own time scale; the splash is timed in real time, so its
    // frame counts do not depend on this.
    engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  }
  void TearDown() override {
    GameFixture::TearDown();
    // Application state such as the recorded links and the quit request outlives a scene, so it is
    // reset here as well as in SetUp and cannot reach the next test.
    engine::Application::ResetForTests();
  }

  static void Frames(int n) {
    // A frame is a fixed 1/60 s whatever the machine's speed, so a frame count is also a time: 90
    // frames are 1.5 s.
    for (int i = 0; i < n; ++i) engine::Engine::Frame(1.0 / 60);
  }
  // Loads the menu and runs its first frame (start and the first unlocking pass).
  static MainMenu* OpenMenu() {
    SceneManager::LoadScene(kMainMenuScene);
    // Two frames are needed: the first builds and wakes the scene, the second runs the menu's
    // start and its unlocking pass.
    Frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), kMainMenuScene);
    // The pointer belongs to the scene just loaded. A second OpenMenu builds another menu, so a
    // test must fetch it again and not go on using the old one.
    return engine::FindObjectOfType<MainMenu>();
  }
  // Passing true includes inactive objects, which lets a test read the state of a screen or popup
  // that is closed.
  static GameObject* Find(const std::string& name) { return engine::FindObjectByName(name, true); }
  static bool Press(const std::string& name) {
    // Gives false if the object is not found, has no Button or the button refuses the press, so a
    // test can also use it to show that a button is out of reach.
    GameObject* o = engine::FindObjectByName(name);
    return o && o->GetComponent<engine::Button>() && o->GetComponent<engine::Button>()->Press();
  }
  static bool Unlocked(int level) {
    GameObject* button = Find("Level " + std::to_string(level));
    // Both signs must agree: the button accepts presses and its "Locked" child is switched off.
    // The child's own flag is read, so the answer does not depend on whether the screen around it
    // is showing.
    return button->GetComponent<engine::Button>()->interactable && !button->FindChild("Locked")->activeSelf();
  }
  static std::string Picture(const char* name) { return Find(name)->GetComponent<engine::Image>()->sprite; }
};

// The title card stands for 1.5 s of real time, then the menu replaces it.
TEST_F(MainMenuTest, TheSplashShowsItsTitleCardForAMomentThenGivesWayToTheMenu) {
  SceneManager::LoadScene("Splash");
  Frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Splash");
  ASSERT_NE(Find("Splash Title"), nullptr);
  // With the frame before it this makes 85 frames, 85/60 = 1.42 s, just short of the switch; the 8
  // below bring it to 93/60 = 1.55 s.
  Frames(84);  // 1.42 s
  EXPECT_EQ(SceneManager::activeSceneName(), "Splash");
  Frames(8);  // past 1.5 s, and the switch at the end of that frame
  EXPECT_EQ(SceneManager::activeSceneName(), kMainMenuScene);
}

TEST_F(MainMenuTest, AFreshInstallShowsLevelOneUnlockedWithSoundAndMusicOn) {
  MainMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->LevelBtns.size(), 35u);
  EXPECT_TRUE(Unlocked(1));
  for (int level = 2; level <= 35; ++level) EXPECT_FALSE(Unlocked(level)) << level;
  EXPECT_FALSE(Press("Level 2"));
  EXPECT_EQ(Picture("Sound Switch Icon"), "soundOn");
  EXPECT_EQ(Picture("Music Switch Icon"), "musicOn");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_FLOAT_EQ(menu->BgMusic->volume(), 1.0f);

  ASSERT_TRUE(Press("Play Button"));
  EXPECT_EQ(Constants::CURRENT_LEVEL, 1);
  EXPECT_TRUE(Find("Loading Screen")->activeSelf());
  EXPECT_TRUE(menu->BtnClick->isPlaying());
  // One frame more than the load takes, so that the scene switch has happened by the time the
  // active scene is checked.
  Frames(SceneManager::kAsyncLoadFrames + 1);
  EXPECT_EQ(SceneManager::activeSceneName(), Constants::GAMEPLAY);
}

TEST_F(MainMenuTest, EveryLevelUpToTheUnlockedCountOpensAndPlayStartsTheFurthest) {
  for (int unlocked : {1, 7, 34, 35}) {
    // Pressing Play leaves a level chosen and a load under way, so each round starts from a fresh
    // game. The count must be stored before the menu opens, because OpenMenu runs the unlocking
    // pass.
    testing_support::FreshGame();
    PreferenceManager::SetUnlockedLevels(unlocked);
    OpenMenu();
    // With 7 unlocked, levels 1 to 7 must be open and 8 to 35 locked, and Play then picks 7. The
    // values 34 and 35 check the end of the range, with one level locked and with none.
    for (int level = 1; level <= 35; ++level) EXPECT_EQ(Unlocked(level), level <= unlocked) << unlocked << " " << level;
    ASSERT_TRUE(Press("Play Button"));
    EXPECT_EQ(Constants::CURRENT_LEVEL, unlocked);
  }
}

TEST_F(MainMenuTest, AButtonUnlocksInTheFrameAfterTheStoreChangesAndNeverLocksAgain) {
  OpenMenu();
  PreferenceManager::SetUnlockedLevels(3);
  // Storing the count does not touch the buttons; the menu reads the store again in its next
  // frame.
  EXPECT_FALSE(Unlocked(3));
  Frames(1);
  EXPECT_TRUE(Unlocked(3));
  PreferenceManager::SetUnlockedLevels(1);
  Frames(1);
  EXPECT_TRUE(Unlocked(3));
  // The store says 1 by now, yet level 3 still starts: the press goes by the button's state, not
  // by the stored count.
  ASSERT_TRUE(Press("Level 3"));
  EXPECT_EQ(Constants::CURRENT_LEVEL, 3);
}

TEST_F(MainMenuTest, SoundOffSilencesTheMusicTooWhileMusicOffLeavesSoundOn) {
  MainMenu* menu = OpenMenu();
  ASSERT_TRUE(Press("Settings Button"));
  EXPECT_TRUE(Find("Settings Screen")->activeSelf());

  ASSERT_TRUE(Press("Sound Switch"));
  EXPECT_EQ(PreferenceManager::GetSoundStatus(), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_EQ(Picture("Sound Switch Icon"), "soundOff");
  EXPECT_EQ(Picture("Music Switch Icon"), "musicOn");
  // The music source keeps its own volume; it is silenced by the listener's volume of 0. That is
  // why the music switch still shows on and needs no restoring when sound returns.
  EXPECT_FLOAT_EQ(menu->BgMusic->volume(), 1.0f);

  ASSERT_TRUE(Press("Sound Switch"));
  ASSERT_TRUE(Press("Music Switch"));
  EXPECT_EQ(PreferenceManager::GetSoundStatus(), 1);
  EXPECT_EQ(PreferenceManager::GetMusicStatus(), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_FLOAT_EQ(menu->BgMusic->volume(), 0.0f);
  EXPECT_EQ(Picture("Music Switch Icon"), "musicOff");

  // The next visit shows what was stored.
  OpenMenu();
  EXPECT_EQ(Picture("Sound Switch Icon"), "soundOn");
  EXPECT_EQ(Picture("Music Switch Icon"), "musicOff");
  EXPECT_FLOAT_EQ(engine::FindObjectOfType<MainMenu>()->BgMusic->volume(), 0.0f);
  ASSERT_TRUE(Press("Settings Button"));
  ASSERT_TRUE(Press("Settings Close"));
  EXPECT_FALSE(Find("Settings Screen")->activeSelf());
}

TEST_F(MainMenuTest, DeletePrefsShowsTheStatesReadBeforeTheEraseAndTheDefaultsNextTime) {
  PreferenceManager::SetSoundStatus(0);
  PreferenceManager::SetMusicStatus(0);
  PreferenceManager::SetUnlockedLevels(9);
  SceneManager::LoadScene(kMainMenuScene);
  Frames(1);  // the scene is built and awake; its start comes with the next frame
  MainMenu* menu = engine::FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->started());
  // Must be set between waking and start, because start is where the flag is acted on. OpenMenu
  // would run past that point, hence the single frame above.
  menu->DeletePrefs = true;
  Frames(1);
  EXPECT_TRUE(PreferenceStore::Instance().Values().empty());
  // The store is already empty here and its default is on, so "off" can only come from the values
  // read before the erase.
  EXPECT_EQ(Picture("Sound Switch Icon"), "soundOff");
  EXPECT_EQ(Picture("Music Switch Icon"), "musicOff");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(Unlocked(2));  // the unlocking pass reads the store after the erase

  OpenMenu();  // DeletePrefs is off as authored
  EXPECT_EQ(Picture("Sound Switch Icon"), "soundOn");
  EXPECT_EQ(Picture("Music Switch Icon"), "musicOn");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(MainMenuTest, TheRateButtonOpensTheStorePageWithoutAClickAndPrivacyOpensTheGamesOwnPage) {
  MainMenu* menu = OpenMenu();
  ASSERT_TRUE(Press("Settings Button"));
  // The Settings press has just played the click; without stopping it, the check below could not
  // tell that sound from one made by the Rate button.
  menu->BtnClick->Stop();
  ASSERT_TRUE(Press("Rate Button"));
  EXPECT_FALSE(menu->BtnClick->isPlaying());
  // Rating from the settings leaves the flag alone; confirming in the popup is what sets it.
  EXPECT_EQ(PreferenceManager::GetRateUs(), 0);
  ASSERT_TRUE(Press("Privacy Button"));
  EXPECT_TRUE(menu->BtnClick->isPlaying());
  EXPECT_EQ(engine::Application::OpenedUrls(),
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.morvathsmaze.game",
                                      Constants::PRIVACY_POLICY_LINK}));
  // A search backwards from position 0 can only match at the very start, so this tests for the
  // prefix.
  EXPECT_EQ(Constants::PRIVACY_POLICY_LINK.rfind("file:///", 0), 0u);
  EXPECT_NE(Constants::PRIVACY_POLICY_LINK.find("/docs/privacy.html"), std::string::npos);
}

TEST_F(MainMenuTest, ExitAsksFirstAndQuitsOnYes) {
  OpenMenu();
  ASSERT_TRUE(Press("Settings Button"));
  ASSERT_TRUE(Press("Exit Button"));
  EXPECT_TRUE(Find("Exit Confirmation")->activeSelf());
  ASSERT_TRUE(Press("Exit No"));
  EXPECT_FALSE(Find("Exit Confirmation")->activeSelf());
  EXPECT_FALSE(engine::Application::QuitRequested());
  ASSERT_TRUE(Press("Exit Button"));
  ASSERT_TRUE(Press("Exit Yes"));
  EXPECT_TRUE(engine::Application::QuitRequested());
}

// Where the game cannot end itself (the browser's page cannot close its tab) the settings have no EXIT,
// and BACK sits where EXIT would be.
TEST_F(MainMenuTest, WhereTheGameCannotQuitTheSettingsOfferNoExit) {
  // Set before the menu is opened, so that the scene is built with quitting already unavailable.
  engine::Application::SetQuitSupported(false);
  OpenMenu();
  ASSERT_TRUE(Press("Settings Button"));
  EXPECT_FALSE(Find("Exit Button")->activeInHierarchy());
  EXPECT_FALSE(Press("Exit Button"));
  EXPECT_TRUE(Find("Settings Close")->activeInHierarchy());
  // The hidden Exit button still exists in the scene, so its anchor can serve as the reference for
  // the height of BACK.
  EXPECT_FLOAT_EQ(Find("Settings Close")->GetComponent<engine::Widget>()->anchorMin.y,
                  Find("Exit Button")->GetComponent<engine::Widget>()->anchorMin.y);
  ASSERT_TRUE(Press("Settings Close"));
  EXPECT_FALSE(Find("Settings Screen")->activeSelf());
}

// The rate buttons open the store page, except where the game is played from its web address with no
// store id set: then the web address (there is no store page of the game to rate).
TEST_F(MainMenuTest, TheRateButtonsOpenTheWebAddressWhenThereIsNoStoreId) {
  const std::string store = "https://play.google.com/store/apps/details?id=com.morvathsmaze.game";
  struct Case {
    const char* storeId;
    const char* webAddress;
    std::string opened;
  };
  const Case cases[] = {
      {"", "https://morvath.example/play/", "https://morvath.example/play/"},
      {"1234567", "https://morvath.example/play/", store},
      {"", "", store},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("store id \"") + c.storeId + "\", web address \"" + c.webAddress + "\"");
    Constants::APP_STORE_ID = c.storeId;
    Constants::GAME_WEB_ADDRESS = c.webAddress;
    EXPECT_EQ(MenuLinks::RatePage(), c.opened);
    // Clears the links recorded in the round before, so the list compared below holds just this
    // round's one; headless mode has to be chosen again after a reset.
    engine::Application::ResetForTests();
    engine::Application::UseHeadless();
    OpenMenu();
    ASSERT_TRUE(Press("Settings Button"));
    ASSERT_TRUE(Press("Rate Button"));
    EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{c.opened});
  }
  // These constants are shared by the whole test program, so they are put back for the tests that
  // expect the store page.
  Constants::APP_STORE_ID.clear();
  Constants::GAME_WEB_ADDRESS.clear();
}

TEST_F(MainMenuTest, AHeldBackLoadDoesNotBlockALaterLevelStart) {
  MainMenu* menu = OpenMenu();
  engine::LogCapture log;
  menu->StartLoading();
  ASSERT_NE(menu->async, nullptr);
  EXPECT_FALSE(menu->async->allowSceneActivation);
  Frames(20);
  EXPECT_EQ(SceneManager::activeSceneName(), kMainMenuScene);
  // Progress is logged once in the 20 frames, not once per frame, although the load stays pending
  // throughout.
  EXPECT_EQ(log.Count("Loading progress: "), 1);
  ASSERT_TRUE(Press("Level 1"));
  // The held-back load is still waiting at this point; if the new one queued behind it, the scene
  // would never change.
  Frames(SceneManager::kAsyncLoadFrames + 1);
  EXPECT_EQ(SceneManager::activeSceneName(), Constants::GAMEPLAY);
  EXPECT_EQ(Constants::CURRENT_LEVEL, 1);
}

// Tests the popup by itself on a bare canvas, without loading the menu scene, and borrows the
// application setup and the press helper from the menu's fixture.
class RateUsTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    GameObject* canvas = engine::CreateObject("Canvas");
    canvas->AddComponent<engine::Widget>()->Stretch();
    popup_ = AuthorRateUsPopup(canvas);
    popup_->SetActive(true);  // as the level-complete screen opens it
    Frames(1);
  }
  GameObject* popup_ = nullptr;
};

TEST_F(RateUsTest, ConfirmingOpensTheStorePageSetsTheFlagAndHidesThePopup) {
  ASSERT_TRUE(Press("Rate Us Confirm"));
  EXPECT_EQ(PreferenceManager::GetRateUs(), 1);
  // The popup is hidden and not destroyed, so the fixture's pointer to it stays usable after the
  // press.
  EXPECT_FALSE(popup_->activeSelf());
  EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{MenuLinks::StorePage()});
}

TEST_F(RateUsTest, ConfirmingOnTheWebWithNoStoreIdOpensTheWebAddress) {
  // Set after SetUp has already built and shown the popup, so this also shows that the address is
  // read when the button is pressed.
  Constants::GAME_WEB_ADDRESS = "https://morvath.example/play/";
  ASSERT_TRUE(Press("Rate Us Confirm"));
  EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{"https://morvath.example/play/"});
  Constants::GAME_WEB_ADDRESS.clear();
}

TEST_F(RateUsTest, DecliningOnlyHidesThePopup) {
  ASSERT_TRUE(Press("Rate Us Decline"));
  EXPECT_EQ(PreferenceManager::GetRateUs(), 0);
  EXPECT_FALSE(popup_->activeSelf());
  EXPECT_TRUE(engine::Application::OpenedUrls().empty());
}

}  // namespace
}  // namespace game
