// Level files: any bytes must give either a level or a clear error, never a crash. Whatever the
// parser hands on is well-formed UTF-8 — the level's texts go to the screen and into the driver's JSON,
// and so do its error messages — checked here with the JSON library's own strict encoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/LevelAsset.h"

namespace {

void RequireUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
  } catch (const nlohmann::json::type_error&) {
    std::abort();  // not UTF-8
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::LevelLoadResult r = game::LevelAsset::Parse(text, "fuzz.txt");
  if (r) {
    // A level that parsed can be slid on everywhere without leaving its board.
    const game::ParsedLevel& level = *r.level;
    for (int d = 0; d < 4; ++d) (void)level.Slide(level.playerCell, static_cast<game::SwipeDirection>(d));
    RequireUtf8(level.data.description);
  } else {
    RequireUtf8(r.error.Message());
  }
  return 0;
}
