/*
 * Moves whole files between disk and memory as raw bytes through C stdio, with an owning handle
 * closing the file on early returns.
 */
#include "platform/PlainText.h"

#include <cstdio>
#include <memory>

namespace engine {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  File in(std::fopen(file.c_str(), "rb"));
  if (!in) return std::nullopt;
  std::string text;
  char buffer[8192];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) text.append(buffer, n);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(in.get())) return std::nullopt;
  return text;
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view text) {
  File out(std::fopen(file.c_str(), "wb"));
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size();
  // Buffered bytes may fail only when flushed, so fclose's result counts too; release() prevents a
  // second close.
  return std::fclose(out.release()) == 0 && written;
}

std::string NumberText(double value) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%g", value);
  return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace engine
