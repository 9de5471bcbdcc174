// The kept attempt's text: what reads back, what does not, and that the longest attempt a code can hold
// fits the preference's range.
#include "core/KeptAttempt.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/PreferenceManager.h"

namespace game {
namespace {

// Round-trips kept attempts through their one-line text form and lists near-miss strings that must
// not parse. It then builds a replay at the code's limits and checks that its text still passes
// the preference's own rule, so Encode has to accept that replay before the text can be measured.
TEST(KeptAttemptTest, ItsTextReadsBackAndNothingElseDoes) {
  const std::vector<KeptAttempt> attempts = {
      {6, 63, "MM2-80RW-8D17-27GN-W10B-K6QR-Q"}, {35, 4294967295u, std::nullopt}, {1, 0, "MM2-8302-JJ6N-GFM4-M0G7-GX"}};
  for (const KeptAttempt& a : attempts) {
    SCOPED_TRACE(KeptAttempt::Write(a));
    EXPECT_EQ(KeptAttempt::Read(KeptAttempt::Write(a)), a);
  }
  EXPECT_EQ(KeptAttempt::Write({6, 63, std::nullopt}), "6 63 -");
  // Near misses of the form "6 63 -": fields missing or added, a doubled space, a leading zero, a
  // sign, and 4294967296, one past the largest uint32_t.
  for (const char* text : {"", "6", "6 63", "6 63 ", " 6 63 MM2-80RW", "6  63 MM2-80RW", "6 63 MM2-80RW extra", "06 63 -",
                           "6 063 -", "-6 63 -", "6 4294967296 -", "x 63 -", "6 63 -\n", "6 6.3 -"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(KeptAttempt::Read(text).has_value());
  }
}

TEST(KeptAttemptTest, TheLongestAttemptACodeHoldsFitsThePreference) {
  Replay longest{ReplayCode::kMaxLevel, 0xFFFFF, 0xFFFFFFFF, {}};
  // Neighbouring values differ by exactly kMaxGap, starting from kMaxGap itself.
  for (size_t i = 0; i < ReplayCode::kMaxEvents; ++i)
    longest.events.push_back({ReplayEventKind::extraMoves, static_cast<uint32_t>((i + 1) * ReplayCode::kMaxGap)});
  const std::optional<std::string> code = ReplayCode::Encode(longest);
  ASSERT_TRUE(code);
  const std::string text = KeptAttempt::Write({ReplayCode::kMaxLevel, 4294967295u, code});
  const auto rule = PreferenceManager::RuleFor("KeptAttempt");
  ASSERT_TRUE(rule);
  EXPECT_LE(static_cast<int>(text.size()), rule->highest) << text.size() << " bytes";
  EXPECT_TRUE(engine::SoundKind(*rule, text));
}

}  // namespace
}  // namespace game
