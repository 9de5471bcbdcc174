// The front-end contract (frontends/FrontEnd.h): every entry a front end fills in reaches the engine's
// service it stands for, an empty one keeps everything inside the program, the loop's frame and the
// script's frame call what they promise in order, StopFrontEnd takes it all out again, and the
// start-up's one scene fallback.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontends/FrontEnd.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/WallClock.h"
#include "support/GameFixture.h"
#include "support/TemporaryFolder.h"

namespace game {
namespace {

using engine::Application;

// The tests only compare this device's address with the one the audio system holds, so no call on
// it needs to do anything.
struct SilentDevice final : engine::IAudioDevice {
  void StartVoice(engine::VoiceId, const engine::AudioClip&, float, bool) override {}
  void StopVoice(engine::VoiceId) override {}
  void SetVoiceGain(engine::VoiceId, float) override {}
  void SetMasterGain(float) override {}
};

// Preferences kept by the test: the opener hands the store a backend that counts its reads, and notes
// whether the data folder was there.
int preferenceLoads = 0;
// Two levels of optional keep two answers apart: an empty outer one means the opener was not
// called, while an empty inner one means it was called and told of no problem with the folder.
std::optional<std::optional<std::string>> folderProblemSeen;

// The 4 it loads differs from the fallback of 1 that the test passes to GetInt, so reading 4 shows
// that the value came from here. Saving drops the update and returns a default result, so nothing
// reaches the disk.
struct CountingBackend final : engine::IPreferenceBackend {
  engine::PreferenceMap Load() override {
    ++preferenceLoads;
    return {{"UnlockedLevels", 4}};
  }
  engine::PreferenceSaveResult Save(const Update&) override { return {}; }
};

// The store takes ownership of the backend, and the test keeps no pointer to it. What the test
// wants to know is therefore left in the two globals above, which it must reset before it starts
// the front end.
void OpenCountingPreferences(const std::optional<std::string>& folderProblem) {
  folderProblemSeen = folderProblem;
  engine::PreferenceStore::Instance().SetBackend(std::make_unique<CountingBackend>());
}

class FrontEndTest : public testing_support::GameFixture {
 protected:
  // The entries of a front end may capture a test's local variables by reference, and those are
  // gone by now, also when an ASSERT left the test early. StopFrontEnd therefore comes first,
  // before any other clean-up could reach them. A test may already have stopped the front end
  // itself, so this can be the second stop in a row.
  void TearDown() override {
    StopFrontEnd();
    Application::ResetForTests();
    engine::SocialService::Reset();
    engine::WallClock::Reset();
    GameFixture::TearDown();
  }
  // Each test boots in the folder its own fixture object made, which is deleted only after
  // TearDown, when the fixture is destroyed.
  BootOptions BootIn() const {
    BootOptions boot;
    boot.dataDirectory = data_.Path();
    return boot;
  }
  testing_support::TemporaryFolder data_{"front-end"};
};

TEST_F(FrontEndTest, EveryEntryReachesTheEngineAndStopTakesItOut) {
  std::vector<std::string> calls;
  std::vector<std::string> copied, opened;
  std::vector<int> notified;
  int shares = 0;
  preferenceLoads = 0;
  folderProblemSeen.reset();
  SilentDevice device, later;
  // The screenSize entry captures this by reference, so assigning a new size later is how the test
  // turns or resizes the screen.
  engine::Vec2 screen{720, 1280};
  bool scenesWhenInputHooked = false;

  FrontEnd f;
  f.beginFrame = [&] { calls.push_back("beginFrame"); };
  f.draw = [&] { calls.push_back("draw"); };
  f.screenSize = [&] { return screen; };
  f.installInput = [&] {
    calls.push_back("installInput");
    // Noted inside the call, because the question is whether the scenes are registered at that
    // moment; after StartFrontEnd returns it would be too late to tell.
    scenesWhenInputHooked = engine::SceneManager::Exists(kFirstScene);
  };
  f.audio = &device;
  f.copy = [&](const std::string& text) { copied.push_back(text); };
  // Another text than the one copied below, so a paste that merely returned the program's own
  // clipboard would be noticed.
  f.paste = [] { return std::string("MM2-PASTED"); };
  // The answer is false because an empty front end reports true for an address; only the opener's
  // own answer can make OpenURL return false here.
  f.openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return false;
  };
  f.notify = [&](const engine::LocalNotification& n) {
    notified.push_back(n.id);
    return true;
  };
  // Immediate and a canQuit of false both differ from what holds without a front end, so the test
  // can see them arrive now and be undone by the stop.
  f.pathMode = engine::PathThreading::Immediate;
  f.canQuit = false;
  f.preferences = OpenCountingPreferences;
  f.share = [&](const engine::ShareLinkContent&, const engine::SocialService::ResultDelegate&) { ++shares; };

  // An empty result means the start succeeded; otherwise it holds the reason.
  ASSERT_EQ(StartFrontEnd(f, BootIn(), Opening::Script), std::nullopt);
  // Starting neither polls nor draws: of the entries that note their calls, only installInput has
  // run.
  EXPECT_EQ(calls, std::vector<std::string>{"installInput"});
  EXPECT_TRUE(scenesWhenInputHooked) << "the input is hooked once the game is up";
  EXPECT_EQ(engine::Input::screenSize(), screen);
  EXPECT_EQ(engine::AudioSystem::device(), &device);
  EXPECT_EQ(engine::PathGrid::DefaultThreading(), engine::PathThreading::Immediate);
  EXPECT_FALSE(Application::QuitSupported());
  EXPECT_EQ(preferenceLoads, 1) << "the store reads the front end's preferences";
  ASSERT_TRUE(folderProblemSeen.has_value()) << "the opener was called";
  EXPECT_EQ(*folderProblemSeen, std::nullopt) << "with the data folder made";
  EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("UnlockedLevels", 1), 4);
  EXPECT_FALSE(std::filesystem::exists(data_.Path() / engine::PreferenceStore::kFileName)) << "no preferences file";

  Application::SetClipboardText("MM2-COPIED");
  EXPECT_EQ(copied, std::vector<std::string>{"MM2-COPIED"});
  EXPECT_EQ(Application::PasteText(), "MM2-PASTED");
  EXPECT_FALSE(Application::OpenURL("https://example.org/privacy")) << "the opener's answer";
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});
  // The address is refused before it reaches the opener, so the count of opened addresses stays at
  // 1.
  EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
  EXPECT_EQ(opened.size(), 1u) << "only checked addresses reach the opener";
  engine::LocalNotifications::SendNotification(7, std::chrono::seconds(1), "Title", "Come back", {});
  // The notification is due in one second, and the clock is moved on by two, so it is overdue at
  // the next Tick without the test having to sleep. TearDown puts the clock back.
  engine::WallClock::Advance(std::chrono::seconds(2));
  engine::LocalNotifications::Tick(0);
  EXPECT_EQ(notified, std::vector<int>{7});
  engine::SocialService::Init();
  engine::SocialService::Tick(0);
  engine::SocialService::ShareLink({"https://example.org/game/", "t", "d", ""}, [](const engine::SocialResult&) {});
  EXPECT_EQ(shares, 1);

  // The loop's frame polls first and draws in the engine's frame; a script's frame polls nothing. Both
  // read the screen again.
  calls.clear();
  // Each frame is given a size not used before, so the comparison after it cannot pass on a value
  // left from an earlier read.
  screen = {1280, 720};
  RunFrame(1.0 / 60.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"beginFrame", "draw"}));
  EXPECT_EQ(engine::Input::screenSize(), screen);
  calls.clear();
  screen = {540, 960};
  RunScriptFrame(1.0 / 60.0);
  EXPECT_EQ(calls, std::vector<std::string>{"draw"});
  EXPECT_EQ(engine::Input::screenSize(), screen);

  // The device can also be exchanged while the front end is running, without a new start.
  AttachAudio(&later);
  EXPECT_EQ(engine::AudioSystem::device(), &later);

  StopFrontEnd();
  calls.clear();
  RunFrame(1.0 / 60.0);
  EXPECT_TRUE(calls.empty()) << "nothing of the front end is called after it stopped";
  EXPECT_EQ(engine::AudioSystem::device(), nullptr);
  EXPECT_EQ(engine::PathGrid::DefaultThreading(), engine::PathThreading::Deterministic);
  EXPECT_TRUE(Application::QuitSupported());
  // After the stop the text must stay inside the program: copied does not grow, and the paste
  // returns this text instead of the front end's fixed one.
  Application::SetClipboardText("after");
  EXPECT_EQ(copied.size(), 1u);
  EXPECT_EQ(Application::PasteText(), "after");
}

TEST_F(FrontEndTest, AnEmptyFrontEndKeepsEverythingInsideTheProgram) {
  // No program can be started from here: were the system's opener used, OpenURL would answer false.
  testing_support::TemporaryFolder nowhere("front-end-path");
  // The value is copied into a string at once, because the pointer from getenv may no longer be
  // valid after setenv changes the variable.
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  ::setenv("PATH", nowhere.path().c_str(), 1);
  ASSERT_EQ(StartFrontEnd(FrontEnd{}, BootIn(), Opening::Script), std::nullopt);
  // The answer is kept in a variable so that PATH can be restored before anything is checked.
  const bool opened = Application::OpenURL("https://example.org/");
  ::setenv("PATH", savedPath.c_str(), 1);
  EXPECT_TRUE(opened) << "an address is recorded and counts as opened";
  EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.org/"});
  Application::SetClipboardText("MM2-ONLY-HERE");
  EXPECT_EQ(Application::PasteText(), "MM2-ONLY-HERE");
  EXPECT_EQ(engine::AudioSystem::device(), nullptr);
  EXPECT_EQ(engine::PathGrid::DefaultThreading(), engine::PathThreading::Deterministic);
  EXPECT_TRUE(Application::QuitSupported());
  RunFrame(1.0 / 60.0);  // nothing to poll, nothing to draw
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "") << "a script opens what it needs";
  // The preferences are the game's data, kept in its data folder as ever.
  engine::PreferenceStore::Instance().SetInt("SoundStatus", 0);
  EXPECT_TRUE(std::filesystem::exists(data_.Path() / engine::PreferenceStore::kFileName));
}

TEST_F(FrontEndTest, WithoutAPreferencesOpenerThePreferencesLiveInMemory) {
  FrontEnd f;
  // A null opener is not the same as leaving the entry alone: FrontEnd{} keeps the default one,
  // which writes the preferences file in the test above.
  f.preferences = nullptr;
  ASSERT_EQ(StartFrontEnd(std::move(f), BootIn(), Opening::Script), std::nullopt);
  engine::PreferenceStore::Instance().SetInt("SoundStatus", 0);
  // The fallback passed is 1, so 0 can only be the value just set, held in memory.
  EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("SoundStatus", 1), 0);
  EXPECT_FALSE(std::filesystem::exists(data_.Path() / engine::PreferenceStore::kFileName));
}

TEST_F(FrontEndTest, AScriptRunIsSeededWithOneAndAPlayerRunOpensTheFirstScene) {
  // No seed is given in the boot options here, so the 1 below is the fixed seed of a script run,
  // which makes its random choices repeatable.
  ASSERT_EQ(StartFrontEnd(FrontEnd{}, BootIn(), Opening::Script), std::nullopt);
  EXPECT_EQ(engine::Random::CurrentSeed(), 1u);
  // A front end has to be stopped before the next one starts in the same process.
  StopFrontEnd();

  BootOptions seeded = BootIn();
  seeded.seed = 42;
  ASSERT_EQ(StartFrontEnd(FrontEnd{}, seeded, Opening::FirstScene), std::nullopt);
  EXPECT_EQ(engine::Random::CurrentSeed(), 42u);
  // The scene is looked for after one frame has run, unlike in a script run, where no scene is
  // active even after a frame.
  RunFrame(1.0 / 60.0);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), kFirstScene);
}

TEST(FirstSceneTest, TheFirstSceneElseTheMainMenuSaidAsAnErrorElseNone) {
  const std::string missing = "the first scene \"Splash\" is not registered; the game opens at \"MainMenu\"";
  const std::string none = "neither the first scene \"Splash\" nor \"MainMenu\" is registered";
  struct Case {
    bool splash, menu;
    std::string scene;  // empty: none
    std::string error;  // empty: none
  };
  // All four combinations are covered. A missing MainMenu is no error while the first scene is
  // there, because the fallback is not needed then.
  const Case cases[] = {
      {true, true, "Splash", ""},
      {true, false, "Splash", ""},
      {false, true, "MainMenu", missing},
      {false, false, "", none},
  };
  for (const Case& c : cases) {
    const FirstSceneChoice choice = ChooseFirstScene(c.splash, c.menu);
    // Scene and error are null when there is none; a null pointer cannot be compared with a
    // string, so it is turned into an empty one first. A failure prints the two flags side by
    // side, for example 01 when only the menu is registered.
    EXPECT_EQ(choice.scene ? choice.scene : "", c.scene) << c.splash << c.menu;
    EXPECT_EQ(choice.error ? choice.error : "", c.error) << c.splash << c.menu;
  }
}

}  // namespace
}  // namespace game
