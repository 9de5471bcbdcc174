// Level files: any bytes must give either a level or a clear error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/LevelAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::LevelLoadResult r = game::LevelAsset::Parse(text, "fuzz.txt");
  if (r) {
    // A level that parsed can be slid on everywhere without leaving its board.
    const game::ParsedLevel& level = *r.level;
    for (int d = 0; d < 4; ++d) (void)level.Slide(level.playerCell, static_cast<game::SwipeDirection>(d));
  } else {
    (void)r.error.Message();
  }
  return 0;
}
