// Replay codes: what goes in comes out, every mistyped symbol is caught, and every kind of bad code
// gets a message a player can act on.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "core/ReplayCode.h"
#include "ui/AttemptRecorder.h"

namespace {

using game::Replay;
using game::ReplayCode;
using game::ReplayError;
using game::ReplayEventKind;

// A mixed replay for several tests. The second numbers of its events never fall, but their steps
// range from 1 to tens of thousands and one is 0, where 60000 repeats.
Replay Sample() {
  Replay r;
  r.level = 17;
  r.board = 0xABCDE;
  r.seed = 0xDEADBEEF;
  r.events = {{ReplayEventKind::swipeRight, 3},  {ReplayEventKind::swipeForward, 40}, {ReplayEventKind::undo, 41},
              {ReplayEventKind::freeze, 300},    {ReplayEventKind::slow, 4400},       {ReplayEventKind::revive, 60000},
              {ReplayEventKind::extraMoves, 60000}, {ReplayEventKind::swipeBackward, 60001}};
  return r;
}

// Round trips a mixed replay, one with no events and one at the limits of level, board, seed and
// event count.
TEST(ReplayCodeTest, WhatIsWrittenIsReadBack) {
  Replay empty;
  empty.level = 1;
  Replay longest;
  longest.level = ReplayCode::kMaxLevel;
  longest.seed = 0xFFFFFFFF;
  longest.board = 0xFFFFF;
  // Runs through the event kinds 0 to 8 in turn, up to the largest number of events a code may
  // hold.
  for (size_t k = 0; k < ReplayCode::kMaxEvents; ++k)
    longest.events.push_back({static_cast<ReplayEventKind>(k % 9), static_cast<uint32_t>(k * 37)});
  for (const Replay& r : {Sample(), empty, longest}) {
    auto code = ReplayCode::Encode(r);
    ASSERT_TRUE(code);
    auto back = ReplayCode::Decode(*code);
    // The message after << is evaluated just when the assertion fails. Reading the error out of a
    // successful result would throw.
    ASSERT_TRUE(std::holds_alternative<Replay>(back)) << std::get<ReplayError>(back).message;
    EXPECT_EQ(std::get<Replay>(back), r) << *code;
    // Read as a player might type it: lower case, spaces instead of dashes, O for 0 and I for 1.
    std::string typed;
    for (char c : *code) typed += c == '-' ? ' ' : c == '0' ? 'o' : c == '1' ? 'i' : static_cast<char>(std::tolower(c));
    auto again = ReplayCode::Decode(typed);
    ASSERT_TRUE(std::holds_alternative<Replay>(again)) << typed;
    EXPECT_EQ(std::get<Replay>(again), r);
  }
}

// Ten swipes 60 apart, from 0 to 540, stand for a short attempt and keep the code's length in
// check.
TEST(ReplayCodeTest, TenSwipesMakeACodeOfUnderSixtyCharacters) {
  Replay r;
  r.level = 4;
  for (uint32_t k = 0; k < 10; ++k) r.events.push_back({ReplayEventKind::swipeLeft, 60 * k});
  EXPECT_LT(ReplayCode::Encode(r)->size(), 60u);
}

TEST(ReplayCodeTest, EveryMistypedSymbolIsCaught) {
  const std::string code = *ReplayCode::Encode(Sample());
  // The 32 symbols of a code. I, L, O and U are absent, so a wrong symbol here is a real change
  // and not another way of writing the same one.
  const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  int tried = 0;
  // Starts at 4 to pass over the "MM1-" prefix; dashes are skipped too, as they carry no data.
  for (size_t i = 4; i < code.size(); ++i) {
    if (code[i] == '-') continue;
    for (char c : alphabet) {
      if (c == code[i]) continue;
      std::string typo = code;
      typo[i] = c;
      EXPECT_TRUE(std::holds_alternative<ReplayError>(ReplayCode::Decode(typo))) << typo;
      ++tried;
    }
  }
  // Guards against a loop that tried next to nothing. Each position gives 31 typos, so four
  // symbols already make 124.
  EXPECT_GT(tried, 100);
}

TEST(ReplayCodeTest, BadCodesSayWhatIsWrong) {
  const std::string good = *ReplayCode::Encode(Sample());
  struct Case {
    std::string code;
    const char* says;
  };
  const Case cases[] = {
      {"", "no replay code"},
      {"hello world", "not a replay code"},
      {"MM3-ABCD", "another version"},
      {"MM2-AB!D", "'!'"},
      {good.substr(0, good.size() - 5), "check letter"},
      {good + "7", "check letter"},
      {"MM2-", "cut short"},
  };
  for (const Case& c : cases) {
    auto r = ReplayCode::Decode(c.code);
    ASSERT_TRUE(std::holds_alternative<ReplayError>(r)) << c.code;
    EXPECT_NE(std::get<ReplayError>(r).message.find(c.says), std::string::npos)
        << c.code << ": " << std::get<ReplayError>(r).message;
  }
}

// Codes of the first version timed their events in ticks of 1/20 s: they still play, their times as the
// nearest fixed step, and they say their steps are not exact (the replay waits for the input gate).
TEST(ReplayCodeTest, AFirstVersionCodeIsReadWithItsTicksAsFixedSteps) {
  // Level 3, board 0x12345, seed 7: forward at tick 10, right at 25, undo at 26.
  auto r = ReplayCode::Decode("MM1-41H4-D2G0-0000-W1G5-37M0-G6");
  ASSERT_TRUE(std::holds_alternative<Replay>(r)) << std::get<ReplayError>(r).message;
  const Replay& replay = std::get<Replay>(r);
  EXPECT_EQ(replay.level, 3);
  EXPECT_EQ(replay.board, 0x12345u);
  EXPECT_EQ(replay.seed, 7u);
  EXPECT_FALSE(replay.exactSteps);
  const std::vector<game::ReplayEvent> expected = {
      {ReplayEventKind::swipeForward, 25}, {ReplayEventKind::swipeRight, 63}, {ReplayEventKind::undo, 65}};
  EXPECT_EQ(replay.events, expected);
  // A new code of the same replay is of the current version, with exact steps.
  Replay copy = replay;
  copy.exactSteps = true;
  const std::string code = *ReplayCode::Encode(copy);
  EXPECT_EQ(code.substr(0, 4), "MM2-");
  EXPECT_EQ(std::get<Replay>(ReplayCode::Decode(code)), copy);
}

// One level and one event beyond the limits. The round trip above shows that the limits themselves
// are accepted.
TEST(ReplayCodeTest, WhatCannotBeWrittenIsRefused) {
  Replay r = Sample();
  r.level = ReplayCode::kMaxLevel + 1;
  EXPECT_FALSE(ReplayCode::Encode(r));
  r = Sample();
  r.events.resize(ReplayCode::kMaxEvents + 1);
  EXPECT_FALSE(ReplayCode::Encode(r));
}

TEST(StarsTest, ParAndTwoMoreAndAnyWin) {
  struct Case {
    int swipes;
    std::optional<int> par;
    int stars;
  };
  // With a par of 6, 5 and 6 swipes earn three stars, 7 and 8 earn two, and 9 or 30 earn one.
  // Without a par a win earns one star, however few the swipes.
  const Case cases[] = {{6, 6, 3}, {5, 6, 3}, {7, 6, 2}, {8, 6, 2}, {9, 6, 1}, {30, 6, 1}, {4, std::nullopt, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(game::AttemptRecorder::StarsFor(c.swipes, c.par), c.stars) << c.swipes << " against " << c.par.value_or(-1);
}

}  // namespace
