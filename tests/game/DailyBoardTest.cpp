// The daily board's calendar, its boards pinned by fingerprint, the shipped set behind them, its results'
// policy, streak and the share text.
#include <gtest/gtest.h>

#include <string>

#include "core/LevelModel.h"
#include "core/PreferenceManager.h"
#include "daily/DailyBoard.h"
#include "daily/DailyDate.h"
#include "daily/DailyResults.h"
#include "daily/DailySession.h"
#include "platform/PreferenceMerge.h"
#include "platform/PreferenceStore.h"
#include "support/DailyPins.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using Daily = testing_support::GameFixture;

// Turns a date written in a table into its day number. It checks with EXPECT, since ASSERT needs a
// function that returns nothing, so a bad date is recorded as a failure and the test goes on with
// 0, a number no day has because the count starts at 1.
int DayOf(const char* text) {
  const std::optional<CivilDate> date = DailyDate::Parse(text);
  EXPECT_TRUE(date.has_value()) << text;
  return date ? DailyDate::DayNumber(*date).day : 0;
}

// The rows sit on both sides of each place where a count can slip: month ends, a year end, the
// leap day of 2028 (day 366 for January 1 plus 59 is 425) and 2100, which has no leap day. A
// calendar that gave 2100 one would answer 26724 for its March 1 instead of 26723.
TEST_F(Daily, DayNumbersCountEveryDayFromTheFirstAcrossMonthsYearsAndLeapDays) {
  struct Case {
    const char* date;
    int day;
    int weekday;  // Monday 0
  };
  const Case cases[] = {
      {"2027-01-01", 1, 4},   {"2027-01-31", 31, 6},    {"2027-02-01", 32, 0},     {"2027-02-28", 59, 6},
      {"2027-03-01", 60, 0},  {"2027-12-31", 365, 4},   {"2028-01-01", 366, 5},    {"2028-02-29", 425, 1},
      {"2028-03-01", 426, 2}, {"2100-03-01", 26723, 0}, {"2300-12-31", 100076, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const CivilDate date = *DailyDate::Parse(c.date);
    const DayNumberResult n = DailyDate::DayNumber(date);
    // Day 100076 lies beyond the calendar, so here the refusal is the expected answer. The row
    // leaves the loop before the checks that turn a day number back into a date.
    if (c.day > DailyDate::kLastDayNumber) {
      EXPECT_FALSE(n);
      continue;
    }
    ASSERT_TRUE(n) << n.error;
    EXPECT_EQ(n.day, c.day);
    // The way back must land on the same date, so the two conversions can't drift apart together
    // unnoticed by the literal day numbers above.
    EXPECT_EQ(DailyDate::DateOfDay(c.day), date);
    EXPECT_EQ(DailyDate::Format(date), c.date);
    EXPECT_EQ(DailyDate::Weekday(date), c.weekday);
  }
  // The UTC day turns at midnight: 2027-01-01T00:00:00Z is 1798761600.
  EXPECT_EQ(DailyDate::Format(DailyDate::UtcDate(1798761600)), "2027-01-01");
  EXPECT_EQ(DailyDate::Format(DailyDate::UtcDate(1798761599)), "2026-12-31");
  // 59 whole days after day 1 plus 86399 seconds is the last second of day 60, so it still reads
  // as March 1.
  EXPECT_EQ(DailyDate::Format(DailyDate::UtcDate(1798761600 + 86400 * 59 + 86399)), "2027-03-01");
}

// Dates are refused at two stages. 2026-12-31 and 1970-01-01 are real dates, so Parse takes them
// and DayNumber turns them down; the strings in the list never get past Parse. Among them are some
// of the right length with a wrong character in a digit's place, such as a leading minus sign.
TEST_F(Daily, DatesBeforeDayOneAndMalformedDatesAreRefused) {
  const DayNumberResult before = DailyDate::DayNumber(*DailyDate::Parse("2026-12-31"));
  EXPECT_FALSE(before);
  EXPECT_EQ(before.error, "2026-12-31 is before day 1 of the daily board (2027-01-01)");
  EXPECT_FALSE(DailyDate::DayNumber(*DailyDate::Parse("1970-01-01")));
  for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "27-01-01", "2027-1-01", "2027-01-01x",
                          "2027/01/01", "", "２027-01-01", "-027-01-01"})
    EXPECT_FALSE(DailyDate::Parse(bad).has_value()) << bad;
}

// The boards of a few dates, as the model checks them (the scene test replays them in the game too).
TEST_F(Daily, PinnedDatesGiveTheirBoards) {
  // Each pin goes through the session as a player's day would, then its text is parsed and solved
  // again here, so a board is checked against the model and not only against its own recorded
  // numbers.
  for (const testing_support::DailyPin& pin : testing_support::DailyPins()) {
    SCOPED_TRACE(pin.date);
    ASSERT_EQ(DayOf(pin.date.c_str()), pin.day);
    ASSERT_TRUE(DailySession::Begin(pin.day, MORVATH_ASSETS_DIR "/daily")) << DailySession::Error();
    const DailyBoardInfo& info = *DailySession::Info();
    EXPECT_EQ(info.board.fingerprint, pin.fingerprint);
    EXPECT_EQ(info.shipped ? "shipped" : "generated", pin.source);
    // A pin fixes which attempt gave the board as well as the board itself, so a change that makes
    // an earlier seed pass or fail shows up here.
    EXPECT_EQ(info.attempt, pin.seed);
    EXPECT_EQ(DailySession::State(), DailyState::checking);
    // Its par is the model's shortest win within the budget; the line in the file is that win.
    const LevelLoadResult parsed = LevelAsset::Parse(info.board.text, pin.date);
    // Stops the test before the level is dereferenced: a failed parse has no level to read.
    ASSERT_TRUE(parsed) << parsed.error.Message();
    const ParsedLevel& level = *parsed.level;
    EXPECT_EQ(level.data.levelMoves, info.board.levelMoves);
    EXPECT_EQ(level.solution, info.board.line);
    EXPECT_EQ(static_cast<int>(info.board.line.size()), info.board.par);
    const LevelModel model(level);
    // Two separate proofs follow. Playing the line shows that the par can be reached, and the
    // search shows that nothing shorter wins; either one alone would let a wrong par through.
    const PlayOutcome played = Play(model, info.board.line);
    EXPECT_EQ(played.result.end, TurnEnd::won);
    const SearchResult shortest = ShortestWin(model, model.Start());
    ASSERT_TRUE(shortest.won);
    EXPECT_EQ(static_cast<int>(shortest.solution.size()), info.board.par);
    // Sized and ramped as the middle levels.
    EXPECT_TRUE(level.columns == 8 && (level.rows == 7 || level.rows == 8));
    const DailyPlan plan = DailyPlan::ForDay(pin.day);
    EXPECT_GE(info.board.par, plan.parLow);
    EXPECT_LE(info.board.par, plan.parHigh);
    // The move budget is the par plus the day's slack: a par of 12 with a slack of 3 would give 15
    // moves.
    EXPECT_EQ(level.data.levelMoves, info.board.par + plan.slack);
  }
}

// Making a board must depend on the day and the attempt alone. The first board comes from the
// first attempt of day 2 that passes, the second from attempt 0 again, and their texts must be
// equal. The same cost object runs through all the calls and adds up their work.
TEST_F(Daily, OneDayGivesOneBoardAndAnotherDayAnother) {
  DailyCost cost;
  std::string why;
  std::optional<DailyCandidate> a, b;
  for (int attempt = 0; attempt <= DailyGenerator::kMaxReseeds && !a; ++attempt)
    a = DailyGenerator::Make(2, attempt, cost, why);
  ASSERT_TRUE(a);
  b = DailyGenerator::Make(2, 0, cost, why);
  ASSERT_TRUE(b);
  EXPECT_EQ(a->text, b->text);
  const std::optional<DailyCandidate> next = DailyGenerator::Make(3, 3, cost, why);
  ASSERT_TRUE(next) << why;
  EXPECT_NE(next->fingerprint, a->fingerprint);
  EXPECT_GT(cost.modelTurns, 0);
  // Three calls to Make, each a full climb: one for the first board, its repeat, and day 3. This
  // holds only while day 2 passes at attempt 0; a rejected attempt would add another climb to the
  // sum.
  EXPECT_EQ(cost.climbSteps, 3L * DailyGenerator::kClimbSteps);
}

// Walks the session's states by hand. A failed replay takes it from checking to making, steps
// bring it back to checking with the next board, and after the shipped board there is nothing left
// but failed.
TEST_F(Daily, ABoardWhoseReplayFailsGivesWayToTheNextSeedThenTheShippedBoardThenAnError) {
  ASSERT_TRUE(DailySession::Begin(2, MORVATH_ASSETS_DIR "/daily"));
  ASSERT_EQ(DailySession::Info()->attempt, 0);
  // Reports a failed replay and steps until the session leaves the making state. It may end in
  // checking or in failed, so the caller must look at the state before it reads the board.
  const auto failAndStep = [](const char* why) {
    DailySession::ReplayFailed(why);
    EXPECT_NE(DailySession::State(), DailyState::checking) << "the next board is made a step at a time";
    while (DailySession::State() == DailyState::making) DailySession::Step();
  };
  failAndStep("is caught");
  ASSERT_EQ(DailySession::State(), DailyState::checking);
  EXPECT_GT(DailySession::Info()->attempt, 0);
  while (DailySession::State() == DailyState::checking && !DailySession::Info()->shipped) failAndStep("is caught");
  ASSERT_EQ(DailySession::State(), DailyState::checking);
  // A shipped board carries its number in the set as its attempt. Day 2 has weekday 5 counted from
  // Monday 0, which gives board 6; in the same way day 8, a Friday, is looked up as 5.txt in the
  // next test.
  EXPECT_EQ(DailySession::Info()->attempt, 6);  // day 2 is a Saturday
  failAndStep("runs into a trap");
  EXPECT_EQ(DailySession::State(), DailyState::failed);
  // In the failed state there is no board, so Info gives null and must not be dereferenced.
  EXPECT_EQ(DailySession::Info(), nullptr);
  EXPECT_NE(DailySession::Error().find("shipped daily board"), std::string::npos) << DailySession::Error();
  // A replay that wins offers the board, and a verdict after that changes nothing.
  ASSERT_TRUE(DailySession::Begin(2, MORVATH_ASSETS_DIR "/daily"));
  DailySession::ReplayWon();
  EXPECT_EQ(DailySession::State(), DailyState::ready);
  // A late verdict arrives once the board is already on offer. It must not take the board away, so
  // the state stays ready.
  DailySession::ReplayFailed("is caught");
  EXPECT_EQ(DailySession::State(), DailyState::ready);
}

TEST_F(Daily, AMissingOrBrokenShippedBoardIsNamedInTheError) {
  // Day 8 passes none of its seeds: only the shipped board is left.
  EXPECT_FALSE(DailySession::Begin(8, MORVATH_TEST_DATA_DIR "/daily/none"));
  EXPECT_EQ(DailySession::State(), DailyState::failed);
  EXPECT_NE(DailySession::Error().find("5.txt cannot be read"), std::string::npos) << DailySession::Error();
  // The first directory has no file for the day, this one has a file that doesn't pass. The two
  // errors differ so that a reader can tell a missing board from a damaged one.
  EXPECT_FALSE(DailySession::Begin(8, MORVATH_TEST_DATA_DIR "/daily/broken"));
  EXPECT_NE(DailySession::Error().find("5.txt fails its check"), std::string::npos) << DailySession::Error();
}

// The policy of the results' key: per day, the fewest swipes, whichever copy has them.
TEST_F(Daily, TwoCopiesOfTheResultsMergeToTheFewestSwipesOfEachDay) {
  const engine::PreferenceRules rules = PreferenceManager::Rules();
  const engine::PreferenceMap stored{{"DailyBest_1", 14}, {"DailyBest_2", 11}, {"DailyBest_3", 12}};
  const engine::PreferenceMap mine{{"DailyBest_2", 13}, {"DailyBest_3", 10}, {"DailyBest_4", 9}, {"DailyBest_1", 0}};
  // The listed keys are days 3 and 4. Day 3 is in both copies, 12 against 10, and the smaller
  // wins; day 4 is only in the second copy and is taken as it is. Days 1 and 2 come out as stored.
  const engine::PreferenceMap merged = engine::MergePreferences(stored, mine, {"DailyBest_3", "DailyBest_4"}, rules);
  EXPECT_EQ(merged.at("DailyBest_1"), 14);  // 0 is "not solved": the stored win stays
  EXPECT_EQ(merged.at("DailyBest_2"), 11);
  EXPECT_EQ(merged.at("DailyBest_3"), 10);
  EXPECT_EQ(merged.at("DailyBest_4"), 9);
  // The row: fewest, sound from 1 to 999, a key for every day the calendar has and none beyond.
  const std::optional<engine::PreferenceRule> rule = PreferenceManager::RuleFor("DailyBest_99999");
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->policy, engine::MergePolicy::fewest);
  EXPECT_EQ(engine::SoundValue(*rule, 5000), 999);
  EXPECT_FALSE(PreferenceManager::RuleFor("DailyBest_100000"));
  EXPECT_FALSE(PreferenceManager::RuleFor("DailyBest_0"));
  // A leading zero is refused so that a day has a single key; otherwise day 7 could be kept under
  // two names with two results.
  EXPECT_FALSE(PreferenceManager::RuleFor("DailyBest_07"));
}

// Record answers true when the result is kept as a new best and false when it is worse or when the
// day or the swipes are below 1. The window counts today: from day 100 back to day 41 is 60 days.
TEST_F(Daily, ResultsKeepTheFewestSwipesAndTheLastSixtyDays) {
  engine::PreferenceStore& store = engine::PreferenceStore::Instance();
  store.OpenInMemory();
  EXPECT_TRUE(DailyResults::Record(40, 12));
  EXPECT_TRUE(DailyResults::Record(41, 12));
  EXPECT_FALSE(DailyResults::Record(41, 13));
  EXPECT_TRUE(DailyResults::Record(41, 11));
  EXPECT_EQ(DailyResults::Best(41, 41), 11);
  // Day 100: day 41 is the 60th day back, kept; day 40 goes.
  EXPECT_TRUE(DailyResults::Record(100, 15));
  EXPECT_FALSE(store.HasKey("DailyBest_40"));
  EXPECT_EQ(DailyResults::Best(41, 100), 11);
  // Reading applies the window too. The key of day 41 was kept by the last Record, yet seen from
  // day 101 it is the 61st day back and gives 0, the value for no result.
  EXPECT_EQ(DailyResults::Best(41, 101), 0) << "older than the kept days: not read";
  EXPECT_EQ(DailyResults::Best(100, 100), 15);
  EXPECT_FALSE(DailyResults::Record(0, 5));
  EXPECT_FALSE(DailyResults::Record(7, 0));
}

// The count runs back from today, or from yesterday while today is still open, and stops at the
// first gap. With days 1, 3 and 4 solved and today day 4, it takes 4 and 3, misses 2 and gives 2.
TEST_F(Daily, TheStreakCountsDaysSolvedOneAfterAnotherAcrossMonthAndYearEnds) {
  engine::PreferenceStore::Instance().OpenInMemory();
  struct Case {
    std::vector<const char*> solved;
    const char* today;
    int streak;
  };
  const Case cases[] = {
      {{"2027-01-01", "2027-01-02", "2027-01-03"}, "2027-01-03", 3},
      {{"2027-01-01", "2027-01-02", "2027-01-03"}, "2027-01-04", 3},  // today not solved yet
      {{"2027-01-01", "2027-01-02", "2027-01-03"}, "2027-01-05", 0},  // a day missed
      {{"2027-01-01", "2027-01-03", "2027-01-04"}, "2027-01-04", 2},
      {{"2027-01-30", "2027-01-31", "2027-02-01"}, "2027-02-01", 3},
      {{"2027-12-30", "2027-12-31", "2028-01-01"}, "2028-01-01", 3},
      {{"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3},
      {{}, "2027-06-01", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    // Each row needs an empty store. Days left by the row before would fill the gaps: January 2
    // would turn the fourth row's streak of 2 into 4.
    engine::PreferenceStore::Instance().OpenInMemory();
    for (const char* d : c.solved) DailyResults::Record(DayOf(d), 10);
    EXPECT_EQ(DailyResults::Streak(DayOf(c.today)), c.streak);
  }
}

// One square stands for one swipe: green up to the par, orange beyond it. 11 swipes on a par of 9
// give 9 green and 2 orange. The stars fall with the excess: three at par, two at 2 over, one at 4
// over.
TEST_F(Daily, TheShareTextGivesTheResultAndOneSquareASwipeWithNoDirections) {
  struct Case {
    int day, swipes, par;
    const char* text;
  };
  const Case cases[] = {
      {12, 12, 12,
       "Morvath's Maze daily #12: 12 swipes (par 12) \u2605\u2605\u2605\n"
       "\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9"
       "\U0001F7E9\U0001F7E9"},
      {3, 11, 9,
       "Morvath's Maze daily #3: 11 swipes (par 9) \u2605\u2605\n"
       "\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9"
       "\U0001F7E7\U0001F7E7"},
      {400, 13, 9,
       "Morvath's Maze daily #400: 13 swipes (par 9) \u2605\n"
       "\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9"
       "\U0001F7E7\U0001F7E7\U0001F7E7\U0001F7E7"},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyResults::ShareText(c.day, c.swipes, c.par), c.text);
}

}  // namespace
}  // namespace game
