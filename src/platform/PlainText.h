// Files read and written whole, and numbers written as text, without the standard streams.
//
// The streams bring the whole locale machinery with them (every facet, from numbers to money and
// dates), which is a large share of the browser's download for the few places that used them; the
// code that ships in the page uses these instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
// Replaces the file's contents with `text`; false when it cannot be opened or written.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view text);
// `value` as a stream writes it by default (six significant digits, "%g"): 3, 2.5, 1e+07, nan, inf.
std::string NumberText(double value);

}  // namespace engine
