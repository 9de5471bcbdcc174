// The preference file: any bytes parse or are refused; what parses formats and parses back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto parsed = engine::ParsePreferenceText(text, &error);
  if (parsed) {
    auto again = engine::ParsePreferenceText(engine::FormatPreferenceText(*parsed));
    if (!again || *again != *parsed) std::abort();
  }
  return 0;
}
