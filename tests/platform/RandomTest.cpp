// Tests of the seeded random numbers: repeatability, inclusive bounds, and a word-for-word check of our
// mapping against std::mt19937's raw output so any change of engine or mapping shows.
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace engine {
namespace {

// The documented mapping, written out again from the description rather than shared with the code:
// reject words w with w >= 2^32 - (2^32 mod n), then lo + w mod n.
class ReferenceMapping {
 public:
  explicit ReferenceMapping(uint32_t seed) : engine_(seed) {}

  int64_t Range(int64_t lo, int64_t hi) {
    // hi - lo is worked out in 64 bits, because INT_MIN to INT_MAX gives n = 4294967296, one more
    // than a 32-bit word can hold.
    const uint64_t n = static_cast<uint64_t>(hi - lo + 1);
    const uint64_t words = 4294967296ull;
    while (true) {
      const uint64_t w = Word();
      // At n = 2^32 nothing is rejected and the word itself is the offset: INT_MIN + 0 up to
      // INT_MIN + 4294967295, which is INT_MAX.
      if (n == words) return lo + static_cast<int64_t>(w);
      // Keeps the number of accepted words a whole multiple of n, so no remainder is favoured. For
      // n = 6, 2^32 mod 6 is 4: words from 4294967292 up are drawn again and each of the six
      // results keeps 715827882 words.
      if (w < words - words % n) return lo + static_cast<int64_t>(w % n);
      ++rejected;
    }
  }
  // Dividing by 256 drops the low 8 bits and leaves 0 to 16777215, so the result stays below 1:
  // the largest is 16777215 / 16777216. Such a value also fits a float's 24-bit significand
  // exactly.
  double Unit() { return static_cast<double>(Word() / 256u) / 16777216.0; }

  // Adds up over all Range calls on this object; RejectedWordsAreDrawnAgain needs it to work out
  // how many words were consumed.
  int rejected = 0;

 private:
  uint64_t Word() { return static_cast<uint32_t>(engine_()); }
  std::mt19937 engine_;
};

TEST(RandomTest, TheLibrarysMersenneTwisterIsTheStandardOne) {
  // The standard fixes this value: the 10000th output of a default-constructed std::mt19937.
  std::mt19937 engine;
  engine.discard(9999);
  EXPECT_EQ(engine(), 4123659995u);
}

struct GoldenRange {
  int lo;
  int hi;
};

TEST(RandomTest, DrawsForSeedOneFollowTheDocumentedMapping) {
  const std::vector<GoldenRange> ranges = {
      {1, 6}, {0, 1}, {1, 35}, {-100, 100}, {0, 2147483647}, {INT_MIN, INT_MAX}, {INT_MIN, -1}, {7, 7},
  };
  for (const GoldenRange& range : ranges) {
    RandomStream stream(1);
    ReferenceMapping reference(1);
    for (int i = 0; i < 64; ++i) {
      ASSERT_EQ(stream.RangeInclusive(range.lo, range.hi), reference.Range(range.lo, range.hi))
          << "range [" << range.lo << ", " << range.hi << "] draw " << i;
    }
  }
}

TEST(RandomTest, RejectedWordsAreDrawnAgain) {
  // For n = 2^31 + 1 almost half of all words are rejected, so 64 draws certainly hit the rejection path.
  RandomStream stream(1);
  ReferenceMapping reference(1);
  for (int i = 0; i < 64; ++i) {
    // Here 2^32 mod n is 2147483647, so words from 2147483649 up are rejected.
    ASSERT_EQ(stream.RangeInclusive(-1, INT_MAX), reference.Range(-1, INT_MAX)) << "draw " << i;
  }
  // Without a rejection the word count below would be a plain 64 and prove nothing about
  // redrawing.
  EXPECT_GT(reference.rejected, 0);
  // Both consumed the same number of words: the next raw words agree.
  std::mt19937 check(1);
  check.discard(static_cast<unsigned long long>(64 + reference.rejected));
  EXPECT_EQ(stream.NextWord(), static_cast<uint32_t>(check()));
}

TEST(RandomTest, Value01ForSeedOneIsTheTop24BitsOfEachWord) {
  RandomStream stream(1);
  ReferenceMapping reference(1);
  for (int i = 0; i < 64; ++i) {
    const float value = stream.Value01();
    EXPECT_EQ(static_cast<double>(value), reference.Unit()) << "draw " << i;
    EXPECT_GE(value, 0.0f);
    EXPECT_LT(value, 1.0f);
  }
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  for (const uint32_t seed : {0u, 1u, 42u, 0xFFFFFFFFu}) {
    RandomStream a(seed);
    RandomStream b(seed);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(a.RangeInclusive(-1000, 1000), b.RangeInclusive(-1000, 1000)) << "seed " << seed;
      ASSERT_EQ(a.Value01(), b.Value01()) << "seed " << seed;
    }
    // Reseeding starts the sequence over.
    RandomStream fresh(seed);
    // By now a is hundreds of draws in, so matching a fresh stream shows that Seed drops the old
    // position.
    a.Seed(seed);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(a.NextWord(), fresh.NextWord());
  }
}

TEST(RandomTest, DifferentSeedsGiveDifferentSequences) {
  RandomStream a(1);
  RandomStream b(2);
  std::vector<int> first;
  std::vector<int> second;
  for (int i = 0; i < 16; ++i) {
    first.push_back(a.RangeInclusive(0, 1000000));
    second.push_back(b.RangeInclusive(0, 1000000));
  }
  EXPECT_NE(first, second);
}

TEST(RandomTest, BoundsAreInclusiveAndEveryValueIsReachable) {
  const std::vector<GoldenRange> ranges = {
      {0, 1}, {-3, 3}, {1, 35}, {INT_MIN, INT_MIN + 4}, {INT_MAX - 4, INT_MAX}, {-1, 0},
  };
  RandomStream stream(2024);
  for (const GoldenRange& range : ranges) {
    // Widened before subtracting. With 100 draws for each value, {-3, 3} has count 7 and takes 700
    // draws; the fixed seed makes the outcome repeatable, not a matter of luck.
    const int64_t count = static_cast<int64_t>(range.hi) - range.lo + 1;
    std::set<int> seen;
    for (int64_t i = 0; i < count * 100; ++i) {
      const int value = stream.RangeInclusive(range.lo, range.hi);
      ASSERT_GE(value, range.lo);
      ASSERT_LE(value, range.hi);
      seen.insert(value);
    }
    EXPECT_EQ(static_cast<int64_t>(seen.size()), count) << "range [" << range.lo << ", " << range.hi << "]";
  }
}

TEST(RandomTest, AOneValueRangeAlwaysGivesThatValue) {
  RandomStream stream(3);
  for (const int value : {0, 17, -5, INT_MIN, INT_MAX}) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(stream.RangeInclusive(value, value), value);
  }
}

TEST(RandomTest, RangeExcludesItsUpperEndAndDrawsLikeTheInclusiveOne) {
  const std::vector<GoldenRange> ranges = {{0, 2}, {1, 36}, {-5, 5}, {INT_MIN, INT_MAX}};
  for (const GoldenRange& range : ranges) {
    RandomStream exclusive(9);
    RandomStream inclusive(9);
    for (int i = 0; i < 200; ++i) {
      const int value = exclusive.Range(range.lo, range.hi);
      ASSERT_GE(value, range.lo);
      ASSERT_LT(value, range.hi);
      // hi - 1 cannot overflow here, since each listed range has lo < hi.
      ASSERT_EQ(value, inclusive.RangeInclusive(range.lo, range.hi - 1));
    }
  }
}

TEST(RandomTest, AnEmptyRangeAnswersItsLowEndWithoutDrawing) {
  // One empty and two reversed ranges. {0, INT_MIN} would overflow if the upper end were lowered
  // by 1 before the range was found empty.
  for (const GoldenRange& range : std::vector<GoldenRange>{{4, 4}, {4, 3}, {0, INT_MIN}}) {
    RandomStream stream(5);
    RandomStream untouched(5);
    EXPECT_EQ(stream.Range(range.lo, range.hi), range.lo);
    EXPECT_EQ(stream.NextWord(), untouched.NextWord()) << "range [" << range.lo << ", " << range.hi << ")";
  }
}

// Fixed numbers, not computed: a replay recorded on one machine must draw exactly these everywhere.
TEST(RandomTest, SeedFortyTwoReplaysTheseDraws) {
  RandomStream stream(42);
  std::vector<int> levels;
  // All three groups come from one stream, so the order of the calls matters: one extra word used
  // here would shift the picks and the unit value too.
  for (int i = 0; i < 8; ++i) levels.push_back(stream.RangeInclusive(1, 35));
  std::vector<int> picks;
  for (int i = 0; i < 8; ++i) picks.push_back(stream.Range(0, 4));
  const float unit = stream.Value01();
  EXPECT_EQ(levels, (std::vector<int>{23, 3, 12, 20, 12, 11, 6, 20}));
  EXPECT_EQ(picks, (std::vector<int>{2, 1, 2, 2, 2, 2, 3, 0}));
  // The numerator is the word's top 24 bits, so the division by 2^24 is exact and no tolerance is
  // needed.
  EXPECT_EQ(unit, 10085036.0f / 16777216.0f);
}

TEST(RandomTest, ProcessWideGeneratorFollowsItsSeed) {
  Random::Seed(77);
  EXPECT_EQ(Random::CurrentSeed(), 77u);
  RandomStream expected(77);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(Random::RangeInclusive(1, 35), expected.RangeInclusive(1, 35));
    ASSERT_EQ(Random::Range(0, 10), expected.Range(0, 10));
    ASSERT_EQ(Random::Value01(), expected.Value01());
  }

  const uint32_t clockSeed = Random::SeedFromClock();
  EXPECT_EQ(Random::CurrentSeed(), clockSeed);
  RandomStream replay(clockSeed);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Random::RangeInclusive(0, 99), replay.RangeInclusive(0, 99));

  // The generator is shared by the whole process; this keeps the clock seed from leaking into
  // tests that run later.
  Random::Seed(Random::kDefaultSeed);
}

}  // namespace
}  // namespace engine
