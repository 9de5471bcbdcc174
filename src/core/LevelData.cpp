// Board layouts per GridType and the name tables of the level record's enumerations.
//
// The floor is 7 world units across on every size, so the spacing shrinks as the board grows (the
// character boxes sized per board type shrink with it). The board position of each size moves the
// lattice by half a spacing along an even axis so that every board is centred on the world origin.
#include "core/LevelData.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace game {
namespace {

constexpr float kFloorWidth = 7.0f;

struct LayoutRow {
  GridType type;
  int columns;
  int rows;
};

constexpr std::array<LayoutRow, 6> kLayouts{{
    {GridType::grid6_6, 6, 6},
    {GridType::grid7_6, 7, 6},
    {GridType::grid7_7, 7, 7},
    {GridType::grid8_7, 8, 7},
    {GridType::grid8_8, 8, 8},
    {GridType::grid9_9, 9, 9},
}};

constexpr std::array<std::string_view, 6> kGridTypeNames{"grid6_6", "grid7_6", "grid7_7",
                                                         "grid8_7", "grid8_8", "grid9_9"};
constexpr std::array<std::string_view, 3> kGridTextureNames{"chess", "wooden", "blue"};
constexpr std::array<std::string_view, 3> kGridWallTextureNames{"orange", "yellow", "brown"};

template <size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int value) {
  if (value < 0 || static_cast<size_t>(value) >= N) return "?";
  return names[static_cast<size_t>(value)];
}

// Index into `names` for a member name or a decimal value inside the table.
template <size_t N>
std::optional<int> ParseName(const std::array<std::string_view, N>& names, std::string_view text) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<int>(i);
  }
  int value = -1;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (!text.empty() && ec == std::errc{} && ptr == end && value >= 0 && static_cast<size_t>(value) < N) {
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<BoardLayout> BoardLayoutOf(GridType type) {
  for (const LayoutRow& row : kLayouts) {
    if (row.type != type) continue;
    BoardLayout layout;
    layout.columns = row.columns;
    layout.rows = row.rows;
    layout.spacing = kFloorWidth / static_cast<float>(std::max(row.columns, row.rows));
    // Cells sit at spacing × (i − n div 2); the centre of the lattice is at spacing × ((n − 1) / 2 − n div 2),
    // which is −spacing / 2 for even n and 0 for odd n. The board position cancels it.
    auto shift = [&](int n) { return n % 2 == 0 ? layout.spacing * 0.5f : 0.0f; };
    layout.position = {shift(row.columns), 0.0f, shift(row.rows)};
    return layout;
  }
  return std::nullopt;
}

engine::Vec3 CellCentre(GridType type, int x, int y) {
  std::optional<BoardLayout> layout = BoardLayoutOf(type);
  if (!layout) return {};
  // Whole cells from the middle one (on an even side, the one past the middle): the lattice is integral.
  const int column = x - layout->columns / 2, row = y - layout->rows / 2;
  return layout->position +
         engine::Vec3{layout->spacing * static_cast<float>(column), 0.0f, layout->spacing * static_cast<float>(row)};
}

std::string_view GridTypeName(GridType type) { return NameOf(kGridTypeNames, static_cast<int>(type)); }
std::string_view GridTextureName(GridTexture texture) {
  return NameOf(kGridTextureNames, static_cast<int>(texture));
}
std::string_view GridWallTextureName(GridWallTexture texture) {
  return NameOf(kGridWallTextureNames, static_cast<int>(texture));
}

std::optional<GridType> ParseGridType(std::string_view text) {
  if (auto v = ParseName(kGridTypeNames, text)) return static_cast<GridType>(*v);
  return std::nullopt;
}
std::optional<GridTexture> ParseGridTexture(std::string_view text) {
  if (auto v = ParseName(kGridTextureNames, text)) return static_cast<GridTexture>(*v);
  return std::nullopt;
}
std::optional<GridWallTexture> ParseGridWallTexture(std::string_view text) {
  if (auto v = ParseName(kGridWallTextureNames, text)) return static_cast<GridWallTexture>(*v);
  return std::nullopt;
}

}  // namespace game
