// A whole attempt that asks for every rescue, played by the headless driver in each of the advert
// service's modes: whatever fills and whatever does not, the game ends up running at its own speed with
// no advert left on screen.
#include <string>

#include "scenes/RescueFixture.h"
#include "support/DriverRun.h"

namespace game {
namespace {

class RescueAdsModesTest : public RescueFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  // Lets a showing advert run out by itself (a rewarded one validates its reward when it does).
  void LetTheAdvertRunOut() {
    for (int i = 0; i < 10 && AdvertShowing(); ++i) Run("wait-real 1");
    ASSERT_FALSE(AdvertShowing());
  }
  void PressIfShown(const char* button) {
    if (Shown(button)) Press(button);
    LetTheAdvertRunOut();
    Run("wait-real 1");  // the replacement advert, when the service fills
  }
  // A freeze, slow or solution button and WATCH on its card.
  void RequestIfShown(const char* button) {
    if (Shown(button)) Request(button);
    LetTheAdvertRunOut();
    Run("wait-real 1");
  }
  void ExpectRunning() {
    EXPECT_FALSE(AdvertShowing());
    EXPECT_EQ(engine::Time::timeScale(), GameSpeed());
  }
};

TEST_P(RescueAdsModesTest, TrapOutOfMovesAndEveryRescueEndAtGameSpeedWithNoAdvertShowing) {
  Run(std::string("ads ") + GetParam());
  Play(16);
  Run("wait-real 1");  // the first requests are answered

  RequestIfShown("Freeze Button");
  Wait(31);  // a freeze, if granted, is over and the freeze and slow buttons are back
  RequestIfShown("Solution Button");
  Wait(20);  // a solution playback, if granted, walks and puts the hero back
  RequestIfShown("Slow Button");
  ExpectRunning();

  DieInTheTrap();
  EXPECT_TRUE(Shown("Revive Offer") || Shown("Level Failed"));
  PressIfShown("Revive Button");
  ExpectRunning();
  if (Shown("Level Failed") || !Hero().isAlive) {
    // No revive: play the level again.
    Play(16);
  }
  Frames(1);

  RunOutOfMoves();
  ASSERT_TRUE(Shown("Extra Moves Offer"));
  PressIfShown("Watch Video Button");
  ExpectRunning();
  if (Shown("Extra Moves Offer")) {
    // Nothing granted (no advert, or none validated): retry the level.
    if (Shown("Retry Button")) Press("Retry Button");
    else Press("Extra Moves Cancel Button");
    Wait(2);
  }
  Run("wait-real 6");
  ExpectRunning();
  // When the service fills, every rescue met an advert: freeze, solution, slow, revive, extra moves.
  const size_t shows = engine::AdService::ShowRequests().size();
  if (std::string(GetParam()) == "never") {
    EXPECT_EQ(shows, 0u);
  } else if (std::string(GetParam()) == "always") {
    EXPECT_EQ(shows, 5u);
  }
}

// The game executable started with --ads MODE, on a script that reads the same whatever fills: the three
// HUD rescues, a death in the trap (whose revive offer, if it opens, declines itself), then a second try
// that runs out of moves and declines the extra moves.
TEST_P(RescueAdsModesTest, TheGameRunWithTheModeOnItsCommandLineEndsAtGameSpeedWithNoAdvertShowing) {
  std::string script = "level 16\nwait-real 1.5\n";
  script += "press Freeze Button\npress Rescue Offer Watch\nwait-real 6\nwait 31\n";    // a freeze, if granted, is over
  script += "press Solution Button\npress Rescue Offer Watch\nwait-real 6\nwait 20\n";  // a playback, if granted, is over
  script += "press Slow Button\npress Rescue Offer Watch\nwait-real 6\nprint\n";
  script += "swipe up\nsettle\nswipe right\nsettle\nwait 9\nwait-real 6\nwait 2\nprint\n";
  script += "level 16\nwait-real 1.5\n";
  for (int i = 0; i < 10; ++i) script += std::string(i % 2 ? "swipe down" : "swipe up") + "\nsettle\n";
  script += "wait 8.5\nprint\npress Extra Moves Cancel Button\nwait 2\nwait-real 6\nprint\n";
  testing_support::TemporaryFolder data;
  auto r = testing_support::RunDriver(
      script, {"--data-dir", data.path(), "--levels-dir", MORVATH_TEST_DATA_DIR "/rescue", "--ads", GetParam()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto states = r.States();
  ASSERT_EQ(states.size(), 4u);
  auto shown = [](const nlohmann::json& state, const char* name) {
    for (const auto& u : state["ui"])
      if (u["name"] == name) return true;
    return false;
  };
  EXPECT_TRUE(shown(states[1], "Level Failed")) << "after the trap, with or without a revive offer first";
  EXPECT_TRUE(shown(states[2], "Extra Moves Offer"));
  for (const auto& state : states) {
    EXPECT_EQ(state["timeScale"], Constants::GAME_SPEED);
    EXPECT_EQ(state["ads"]["showing"], false);
  }
  EXPECT_EQ(states[0]["ads"]["mode"], GetParam());
}

INSTANTIATE_TEST_SUITE_P(EachMode, RescueAdsModesTest, ::testing::Values("never", "always", "random"),
                         [](const ::testing::TestParamInfo<const char*>& mode) { return std::string(mode.param); });

}  // namespace
}  // namespace game
