// The index of one board cell: column x and row y as signed 16-bit integers.
//
// Cells are numbered by column (along the board's x axis) and row (along its z axis). Stored as one
// 32-bit word the index keeps x in the low half and y in the high half, which is also what it hashes by,
// so an index can key a hash map or travel through code that only carries integers.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>

namespace engine {

struct GridIndex {
  int16_t x = 0;
  int16_t y = 0;

  constexpr GridIndex() = default;
  // Takes int so that loop counters and literals need no casts; both must fit in 16 bits.
  constexpr GridIndex(int x_, int y_) : x(static_cast<int16_t>(x_)), y(static_cast<int16_t>(y_)) {
    assert(x_ >= INT16_MIN && x_ <= INT16_MAX && y_ >= INT16_MIN && y_ <= INT16_MAX);
  }

  // x in bits 0..15, y in bits 16..31 (each as its two's-complement 16-bit pattern).
  constexpr uint32_t Packed() const {
    return static_cast<uint32_t>(static_cast<uint16_t>(x)) |
           (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
  }
  static constexpr GridIndex FromPacked(uint32_t packed) {
    return GridIndex(static_cast<int16_t>(static_cast<uint16_t>(packed & 0xFFFFu)),
                     static_cast<int16_t>(static_cast<uint16_t>(packed >> 16)));
  }

  constexpr bool operator==(const GridIndex&) const = default;

  // "(x, y)", for log lines and test failure messages.
  friend std::ostream& operator<<(std::ostream& out, GridIndex index) {
    return out << '(' << index.x << ", " << index.y << ')';
  }
};

}  // namespace engine

template <>
struct std::hash<engine::GridIndex> {
  std::size_t operator()(engine::GridIndex index) const noexcept { return std::hash<uint32_t>{}(index.Packed()); }
};
