// The daily board in the real gameplay scene, through the driver's `daily` command: the pinned dates'
// boards (replayed in the game before they are offered), the hint followed to a win at par with the
// day's result kept and shared, the check's cover, and the dates and failures it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "daily/DailyResults.h"
#include "daily/DailySession.h"
#include "platform/Application.h"
#include "platform/services/WallClock.h"
#include "scenes/TurnFixture.h"
#include "support/DailyPins.h"

namespace game {
namespace {

using nlohmann::json;

// Fixture for the daily tests: they drive the game with script lines through Run, step it with
// Frames, and read it back through Print's JSON, Shown and TextOf. DailySession, Constants and
// WallClock are reached through static calls and are not members of the fixture, so a test that
// changes them must set what it needs before loading a scene.
class DailyScene : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    // Comes after the base SetUp so that this directory is the one in force when the tests load
    // their scenes.
    AssetPaths::SetLevelsDirectory(MORVATH_ASSETS_DIR "/levels");
    HeadlessOptions options;
    options.frameDt = 1.0 / 150;  // one fixed step a frame: `settle` ends at the step the turn is over
    driver_ = std::make_unique<ScriptDriver>(options, out_);
  }
};

TEST_F(DailyScene, EachPinnedDateStartsItsBoardAfterItsLineWonInTheGame) {
  for (const testing_support::DailyPin& pin : testing_support::DailyPins()) {
    SCOPED_TRACE(pin.date);
    Run("daily " + pin.date);
    const json s = Print();
    EXPECT_EQ(s["scene"], "GamePlay");
    EXPECT_EQ(s["daily"]["day"], pin.day);
    // Day, fingerprint and source are pinned together, so a change in which board a date yields
    // fails here, even if the new board is playable.
    EXPECT_EQ(s["daily"]["fingerprint"], pin.fingerprint);
    EXPECT_EQ(s["daily"]["source"], pin.source);
    EXPECT_EQ(s["daily"]["state"], "ready");
    EXPECT_FALSE(Shown("Daily Check")) << "the check's cover is gone once the board is offered";
    // The whole budget must be there at the offer, although the line has just been played through
    // on this board.
    EXPECT_EQ(s["constants"]["PLAYER_MOVES"].get<double>(), s["daily"]["levelMoves"].get<double>());
    EXPECT_EQ(s["attempt"]["swipes"], 0) << "the check's swipes are not the player's";
    EXPECT_FALSE(Shown("Previous Level Button")) << "the board of the day has no level before it";
    EXPECT_TRUE(Shown("Restart Button"));
  }
}

TEST_F(DailyScene, FollowingTheHintWinsTheDaysBoardAtParAndKeepsAndSharesTheResult) {
  for (const char* date : {"2027-01-02", "2027-01-08"}) {
    SCOPED_TRACE(date);
    Run("daily " + std::string(date));
    json s = Print();
    const int par = s["daily"]["par"].get<int>();
    const int day = s["daily"]["day"].get<int>();
    ASSERT_EQ(s["hintVerdict"], "win");
    EXPECT_EQ(s["hintSwipes"].get<int>(), par);
    int swipes = 0;
    // The hint stops being a string once there is nothing left to suggest. The bound allows one
    // swipe beyond par: with a par of 4, a fifth swipe may run, which then fails the count below
    // instead of looping without end.
    while (s["hint"].is_string() && swipes <= par) {
      // The step comes from the latest Print, and nothing has run since, so the swipe is asked for
      // at the step the hint was given for.
      Run("swipe " + s["hint"].get<std::string>() + " at " + std::to_string(s["attempt"]["step"].get<int>()));
      Run("settle");
      s = Print();
      ++swipes;
    }
    EXPECT_EQ(swipes, par);
    EXPECT_TRUE(s["attempt"]["won"].get<bool>());
    EXPECT_EQ(s["attempt"]["swipes"].get<int>(), par);
    EXPECT_EQ(s["attempt"]["stars"].get<int>(), 3);
    // The default of 0 stands for no stored result, so a win that was not kept cannot pass as par.
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt(DailyResults::KeyFor(day), 0), par);
    Run("wait 9");  // the complete screen: the day's card
    EXPECT_TRUE(Shown("Level Complete"));
    EXPECT_NE(TextOf("Level Complete Result").find("par " + std::to_string(par)), std::string::npos);
    EXPECT_NE(TextOf("Level Complete Result").find("best " + std::to_string(par)), std::string::npos);
    Run("press Share Replay");
    // Both numbers are par because the win above took exactly par swipes.
    EXPECT_EQ(engine::Application::ClipboardText(), DailyResults::ShareText(day, par, par));
    // The two dates are days 2 and 8, not neighbours, so the second win starts a streak of 1 again
    // instead of extending the first.
    EXPECT_EQ(Print()["daily"]["streak"], 1);
  }
}

TEST_F(DailyScene, TheBoardIsMadeAndCheckedBehindACoverThatCountsTheBoardsTriedAndTakesNoTouch) {
  // Day 1 passes at its sixth seed: the cover counts them, a frame each.
  DailySession::Prepare(1);
  // The day and the level number must both be set before the scene loads. Going through the scene
  // directly, not the `daily` command, lets the test watch the cover from its first frame.
  Constants::CURRENT_LEVEL = DailySession::kLevelNumber;
  Run("scene GamePlay");
  EXPECT_TRUE(Shown("Daily Check"));
  EXPECT_FALSE(Shown("Level Error"));
  std::vector<std::string> said;
  // One text is kept per frame, so said[0] is the cover after the first frame and said[5] after
  // the sixth. The limit of 20 stops a search that never ends.
  for (int i = 0; i < 20 && DailySession::State() == DailyState::making; ++i) {
    Frames(1);
    said.push_back(TextOf("Daily Check Text"));
  }
  ASSERT_EQ(DailySession::State(), DailyState::checking);
  // Fatal, because said[5] is read below.
  ASSERT_GE(said.size(), 6u);
  EXPECT_EQ(said[0], "Checking today's board\xE2\x80\xA6\n1 board tried");
  EXPECT_EQ(said[5], "Checking today's board\xE2\x80\xA6\n6 boards tried");
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    EXPECT_TRUE(Shown("Daily Check")) << "the line is replayed behind the cover, from the scene's first frame: " << i;
  }
  Run("swipe left");  // a player's finger meanwhile
  // The state can leave checking while a scene load is still pending, so both are waited for. The
  // frame after the loop lets the new scene run before it is inspected.
  for (int i = 0; i < 20000 && (DailySession::State() == DailyState::checking || engine::SceneManager::loadPending()); ++i)
    Frames(1);
  Frames(1);
  ASSERT_EQ(DailySession::State(), DailyState::ready);
  EXPECT_FALSE(Shown("Daily Check"));
  EXPECT_EQ(Print()["attempt"]["swipes"], 0);
}

// The menu's DAILY: today's date in UTC, the board made and checked in the scene, then offered; a clock
// before the first day says so on the menu.
TEST_F(DailyScene, TheMenusDailyPlaysTodaysBoardInUtc) {
  struct Case {
    const char* instant;  // the wall clock
    const char* date;     // the board expected (empty: none)
  };
  // The first two instants are the first and last seconds of one UTC day and must give the same
  // board; the third is one second before day 1.
  const Case cases[] = {
      {"2027-01-02T00:00:00Z", "2027-01-02"},
      {"2027-01-02T23:59:59Z", "2027-01-02"},
      {"2026-12-31T23:59:59Z", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instant);
    // Zeroed first, since get_time fills only the fields its format names.
    std::tm tm{};
    std::istringstream(c.instant) >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%SZ");
    // timegm reads the fields as UTC; mktime would shift them by the machine's time zone and could
    // move the midnight cases to another day.
    engine::WallClock::SetFixed(std::chrono::system_clock::from_time_t(timegm(&tm)));
    Run("scene MainMenu");
    Run("press Daily Button");
    for (int i = 0; i < 20000 && (DailySession::State() == DailyState::making ||
                                  DailySession::State() == DailyState::checking || engine::SceneManager::loadPending());
         ++i)
      Frames(1);
    Frames(1);
    const json s = Print();
    if (*c.date == 0) {
      EXPECT_EQ(s["scene"], "MainMenu");
      EXPECT_TRUE(Shown("Daily Notice"));
      EXPECT_EQ(TextOf("Daily Notice Text"),
                "No daily board today: 2026-12-31 is before day 1 of the daily board (2027-01-01).");
      Run("press Daily Notice OK");
      EXPECT_FALSE(Shown("Daily Notice"));
      continue;
    }
    EXPECT_EQ(s["scene"], "GamePlay");
    EXPECT_EQ(s["daily"]["date"], c.date);
    EXPECT_EQ(s["daily"]["state"], "ready");
    // Only a pinned date has a fingerprint to compare; for other dates the loop checks nothing.
    for (const testing_support::DailyPin& pin : testing_support::DailyPins()) {
      if (pin.date == c.date) {
        EXPECT_EQ(s["daily"]["fingerprint"], pin.fingerprint);
      }
    }
  }
  // The fixed clock is static and would otherwise carry over into later tests.
  engine::WallClock::Reset();
}

TEST_F(DailyScene, DatesBeforeDayOneAndBadDatesAreRefusedWithTheReason) {
  struct Case {
    const char* line;
    const char* message;
  };
  // A real date that is too early, a well-formed date missing from the calendar, and text that is
  // no date: the last two share one message.
  const Case cases[] = {
      {"daily 2026-12-31", "2026-12-31 is before day 1 of the daily board (2027-01-01)"},
      {"daily 2027-02-30", "the date: expected YYYY-MM-DD (a real date), got \"2027-02-30\""},
      {"daily tomorrow", "the date: expected YYYY-MM-DD (a real date), got \"tomorrow\""},
  };
  for (const Case& c : cases) {
    try {
      Run(c.line);
      // Reached only if Run did not throw; an exception of another type is not caught here and
      // fails the test.
      ADD_FAILURE() << c.line << " was not refused";
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(DailyScene, WithNoBoardLeftTheSceneSaysWhyAndOffersHome) {
  // Begin reports the failure by returning false, and the session keeps the reason, which the
  // scene loaded next shows in its error panel.
  EXPECT_FALSE(DailySession::Begin(8, MORVATH_TEST_DATA_DIR "/daily/none"));
  Constants::CURRENT_LEVEL = DailySession::kLevelNumber;
  Run("scene GamePlay");
  Frames(2);
  EXPECT_TRUE(Shown("Level Error"));
  EXPECT_NE(TextOf("Level Error Text").find("5.txt cannot be read"), std::string::npos) << TextOf("Level Error Text");
  EXPECT_TRUE(Shown("Level Error Home"));
}

}  // namespace
}  // namespace game
