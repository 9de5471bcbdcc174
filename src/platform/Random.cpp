// Seeded random numbers: the rejection-sampling integer mapping, the float mapping and the
// process-wide stream. See Random.h for the exact mapping, which tests check word for word.
#include "platform/Random.h"

#include <cassert>
#include <chrono>
#include <utility>

namespace engine {

int RandomStream::RangeInclusive(int lo, int hi) {
  assert(lo <= hi && "RangeInclusive: lo must not exceed hi");
  if (lo > hi) std::swap(lo, hi);  // release builds: still a sensible answer
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo)) + 1u;
  constexpr uint64_t kWords = uint64_t{1} << 32;
  if (span == kWords) {
    return static_cast<int>(static_cast<int64_t>(lo) + NextWord());
  }
  // The largest multiple of span that fits in 2^32 words; words at or above it would favour the
  // low values, so they are drawn again (at most half the words are ever rejected).
  const uint64_t limit = kWords - (kWords % span);
  uint64_t word = NextWord();
  while (word >= limit) word = NextWord();
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(word % span));
}

int RandomStream::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  return RangeInclusive(lo, hiExclusive - 1);
}

float RandomStream::Value01() {
  // 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
  return static_cast<float>(NextWord() >> 8) * (1.0f / 16777216.0f);
}

namespace {

struct GlobalRandom {
  RandomStream stream{Random::kDefaultSeed};
  uint32_t seed = Random::kDefaultSeed;
};

GlobalRandom& Global() {
  static GlobalRandom global;
  return global;
}

}  // namespace

void Random::Seed(uint32_t seed) {
  Global().seed = seed;
  Global().stream.Seed(seed);
}

uint32_t Random::SeedFromClock() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  const auto wide = static_cast<uint64_t>(ticks);
  const auto seed = static_cast<uint32_t>(wide ^ (wide >> 32));
  Seed(seed);
  return seed;
}

uint32_t Random::CurrentSeed() { return Global().seed; }

int Random::RangeInclusive(int lo, int hi) { return Global().stream.RangeInclusive(lo, hi); }

int Random::Range(int lo, int hiExclusive) { return Global().stream.Range(lo, hiExclusive); }

float Random::Value01() { return Global().stream.Value01(); }

RandomStream& Random::Stream() { return Global().stream; }

}  // namespace engine
