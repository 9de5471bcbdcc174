// The game's own rules model at work in play: the par of a level file without one, the Hint button,
// the dead-end notice and the aiming preview, played through the driver on level 4 (budget 6; its
// shortest win is "right forward left forward": 4 swipes).
#include <gtest/gtest.h>

#include <string>

#include "support/DriverRun.h"

namespace {

using nlohmann::json;
using testing_support::Shows;
using testing_support::TextOf;
using testing_support::RunDriver;
using testing_support::TemporaryFolder;

std::vector<json> Play(const std::string& script, const std::string& ads = "never") {
  TemporaryFolder data;
  auto r = RunDriver(script, {"--data-dir", data.path(), "--ads", ads});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.States();
}

std::string Swipes(const std::string& words) {
  std::string out;
  size_t at = 0;
  while (at < words.size()) {
    size_t end = words.find(' ', at);
    if (end == std::string::npos) end = words.size();
    out += "swipe " + words.substr(at, end - at) + "\nsettle\nwait 0.6\n";
    at = end + 1;
  }
  return out;
}

TEST(AdviceTest, ALevelWithoutParGetsItWorkedOutAtLoad) {
  auto s = Play("level 4\nprint\n");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]["attempt"]["par"], 4);
  EXPECT_EQ(TextOf(s[0], "Par"), "PAR 4");
}

TEST(AdviceTest, TheHintIsTheNextSwipeOfAShortestWinFromWhereThePlayerStands) {
  struct Case {
    const char* played;
    json hint;
  };
  const Case cases[] = {
      {"", "right"},
      {"right", "up"},
      {"right up", "left"},
      {"right down", "up"},           // a wasted swipe into the wall: the win still starts upwards
      {"right left", "right"},        // back at the start with 4 moves: exactly enough
      {"right left right left", nullptr},  // 2 moves left from the start: no win
  };
  for (const Case& c : cases) {
    auto s = Play("level 4\n" + Swipes(c.played) + "print\n");
    ASSERT_EQ(s.size(), 1u) << c.played;
    EXPECT_EQ(s[0]["hint"], c.hint) << c.played;
  }
}

TEST(AdviceTest, TheFirstHintIsFreeAndLaterOnesAreARescue) {
  // Without adverts the second hint shows the no-advert notice; with them it follows the advert.
  auto none = Play("level 4\npress Hint Button\nprint\n" + Swipes("right") + "print\npress Hint Button\nprint\n");
  ASSERT_EQ(none.size(), 3u);
  EXPECT_TRUE(Shows(none[0], "Hint Panel"));
  EXPECT_NE(TextOf(none[0], "Hint Text").find("right"), std::string::npos) << TextOf(none[0], "Hint Text");
  EXPECT_FALSE(Shows(none[1], "Hint Panel")) << "the hint goes with the next swipe";
  EXPECT_FALSE(Shows(none[2], "Hint Panel"));
  EXPECT_TRUE(Shows(none[2], "No Ad Available"));

  auto paid = Play("level 4\npress Hint Button\n" + Swipes("right") + "press Hint Button\nprint\nad watch\nframes 2\nprint\n",
                   "always");
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_FALSE(Shows(paid[0], "Hint Panel")) << "not before the advert has been watched";
  EXPECT_TRUE(Shows(paid[1], "Hint Panel"));
  EXPECT_NE(TextOf(paid[1], "Hint Text").find("up"), std::string::npos) << TextOf(paid[1], "Hint Text");
}

TEST(AdviceTest, HWithNoWinLeftPointsAtRestart) {
  auto s = Play("level 4\n" + Swipes("right left right left") + "key down h\nkey up h\nprint\n");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NE(TextOf(s[0], "Hint Text").find("Restart"), std::string::npos) << TextOf(s[0], "Hint Text");
  EXPECT_EQ(s[0]["hintVerdict"], "restart only");
}

TEST(AdviceTest, HWithNoMovesLeftSaysThereAreNoneAndCostsNothing) {
  // The budget of 3 of the rescue fixtures' level 17 spent bouncing up and down the west column; the
  // first hint is taken before, so one asked with no moves left would be a paid one.
  TemporaryFolder data;
  const auto r = RunDriver("level 17\npress Hint Button\n" + Swipes("up down up") + "key down h\nkey up h\nprint\n",
                           {"--data-dir", data.path(), "--ads", "never", "--levels-dir", MORVATH_TEST_DATA_DIR "/rescue"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto s = r.States();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]["constants"]["PLAYER_MOVES"], 0.0);
  EXPECT_EQ(TextOf(s[0], "Hint Text"), "No moves are left. Take the extra moves on offer, or restart the level (R).");
  EXPECT_EQ(s[0]["hintVerdict"], "no moves left");
  EXPECT_FALSE(Shows(s[0], "No Ad Available")) << "nothing to pay for";
}

TEST(AdviceTest, TheDeadEndNoticeComesAtOnceUnlessItIsSwitchedOff) {
  const std::string play = "level 4\n" + Swipes("right down") + "print\nswipe left\nsettle\nprint\n";
  auto on = Play(play);
  ASSERT_EQ(on.size(), 2u);
  EXPECT_FALSE(Shows(on[0], "Dead End Notice")) << "a win remains after right down";
  EXPECT_TRUE(Shows(on[1], "Dead End Notice")) << "none after right down left, with 3 moves left";
  EXPECT_EQ(on[1]["constants"]["PLAYER_MOVES"], 3.0);

  auto off = Play("pref set DeadEndWarning 0\n" + play);
  ASSERT_EQ(off.size(), 2u);
  EXPECT_FALSE(Shows(off[1], "Dead End Notice"));
}

TEST(AdviceTest, ThePreviewShowsTheStopAndTheChasersCellsWhileAiming) {
  // An arrow key held aims; a finger down and moved aims; the preview goes when the swipe is made.
  auto s = Play("level 4\nprint\nkey down right\nprint\nkey up right\nsettle\nwait 0.6\nprint\n"
                "finger down\ntouch down 270 480\ntouch move 270 600\nprint\ntouch up 270 600\nfinger up\nsettle\nprint\n");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_TRUE(s[0]["preview"].is_null());
  ASSERT_TRUE(s[1]["preview"].is_object());
  EXPECT_EQ(s[1]["preview"]["heroStop"], json::array({2, 0}));
  EXPECT_FALSE(s[1]["preview"]["cells"].empty());
  // What the preview said is what the turn did.
  EXPECT_EQ(s[2]["player"]["cell"], s[1]["preview"]["heroStop"]);
  EXPECT_EQ(s[2]["enemy"]["cell"], s[1]["preview"]["cells"].back());
  EXPECT_TRUE(s[2]["preview"].is_null());
  ASSERT_TRUE(s[3]["preview"].is_object()) << "a finger moved upwards aims forward";
  EXPECT_EQ(s[4]["player"]["cell"], s[3]["preview"]["heroStop"]);

  auto off = Play("pref set AimPreview 0\nlevel 4\nkey down right\nprint\n");
  ASSERT_EQ(off.size(), 1u);
  EXPECT_TRUE(off[0]["preview"].is_null());
}

// The arrow keys as swipes, each waited out like a touch swipe.
std::string KeySwipes(const std::string& words) {
  std::string out;
  size_t at = 0;
  while (at < words.size()) {
    size_t end = words.find(' ', at);
    if (end == std::string::npos) end = words.size();
    const std::string word = words.substr(at, end - at);
    out += "key down " + word + "\nkey up " + word + "\nsettle\nwait 0.6\n";
    at = end + 1;
  }
  return out;
}

// A notice names the R key only to a player whose last input was a key; a touch player (a phone has
// no R) is pointed at the buttons.
TEST(AdviceTest, TheDeadEndNoticeNamesTheKeyOnlyAfterAKeyWasUsed) {
  struct Case {
    const char* what;
    std::string script;
    const char* text;
  };
  const Case cases[] = {
      {"touch swipes", Swipes("right left right left"),
       "No win is left with these moves. Restart the level: pause (II), then RESTART."},
      {"arrow keys", KeySwipes("right left right left"), "No win is left with these moves. Restart the level (R)."},
      {"keys, then a touch swipe", KeySwipes("right left right") + Swipes("left"),
       "No win is left with these moves. Restart the level: pause (II), then RESTART."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Play("level 4\n" + c.script + "print\n");
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0]["constants"]["PLAYER_MOVES"], 2.0) << "four counted swipes";
    ASSERT_TRUE(Shows(s[0], "Dead End Notice"));
    EXPECT_EQ(TextOf(s[0], "Dead End Text"), c.text);
  }
}

}  // namespace
