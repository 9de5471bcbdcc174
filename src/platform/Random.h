// Seeded random numbers that come out the same on every standard library.
//
// The generator is std::mt19937 (its output is fixed by the C++ standard); the mapping from its 32-bit
// words to numbers is our own, because std::uniform_int_distribution and friends differ between
// libstdc++ and libc++ (the web build) and a seeded replay must not. The mapping:
//   RangeInclusive(lo, hi): n = hi - lo + 1 values. If n is 2^32 the word itself is used. Otherwise
//     words at or above limit = 2^32 - (2^32 mod n) are rejected and drawn again (so every value has the
//     same number of words mapping to it); the result is lo + word mod n.
//   Range(lo, hiExclusive): RangeInclusive(lo, hiExclusive - 1); an empty range (hiExclusive <= lo)
//     answers lo without drawing, so "pick one of count things" with count 0 is harmless.
//   Value01(): the top 24 bits of one word times 2^-24, a float in [0, 1) that is exact in float.
// RandomStream is one such generator; Random is the process-wide one (main thread only), seeded with
// kDefaultSeed until the front end asks for a seed or for the clock.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
 public:
  explicit RandomStream(uint32_t seed) : engine_(seed) {}

  // Restarts the sequence.
  void Seed(uint32_t seed) { engine_.seed(seed); }
  // One raw 32-bit word of std::mt19937.
  uint32_t NextWord() { return static_cast<uint32_t>(engine_()); }
  // A uniformly chosen integer in [lo, hi], both ends included. lo must not exceed hi.
  int RangeInclusive(int lo, int hi);
  // A uniformly chosen integer in [lo, hiExclusive); lo when the range is empty (no word is drawn).
  int Range(int lo, int hiExclusive);
  // A uniformly chosen float in [0, 1).
  float Value01();

 private:
  std::mt19937 engine_;
};

class Random {
 public:
  static constexpr uint32_t kDefaultSeed = 5489u;  // std::mt19937's own default

  static void Seed(uint32_t seed);
  // Seeds from the clock and returns the seed used, so a run can be logged and replayed.
  static uint32_t SeedFromClock();
  // The seed most recently given (kDefaultSeed before any).
  static uint32_t CurrentSeed();
  static int RangeInclusive(int lo, int hi);
  static int Range(int lo, int hiExclusive);
  static float Value01();
  // The process-wide stream itself, for code that wants to hand it on.
  static RandomStream& Stream();
};

}  // namespace engine
