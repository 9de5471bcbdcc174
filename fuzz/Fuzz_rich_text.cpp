// Interface mark-up: any text gives runs whose plain text never grows beyond the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/widgets/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto runs = engine::ParseRichText(text);
  size_t total = 0;
  for (const auto& r : runs) total += r.text.size();
  if (total > text.size()) std::abort();
  (void)engine::StripRichText(text);
  return 0;
}
