// The preference file: any bytes parse or are refused with a place in the message; what parses holds only
// UTF-8 keys, and formats and parses back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto parsed = engine::ParsePreferenceText(text, &error);
  if (!parsed && error.find(" at line ") == std::string::npos) std::abort();
  if (parsed) {
    // Every key is well-formed UTF-8: nlohmann's strict writer throws on anything else, which ends the run.
    for (const auto& entry : *parsed) (void)nlohmann::json(entry.first).dump();
    auto again = engine::ParsePreferenceText(engine::FormatPreferenceText(*parsed));
    if (!again || *again != *parsed) std::abort();
  }
  return 0;
}
