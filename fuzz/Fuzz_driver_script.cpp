// Driver scripts: any bytes, run line by line through the headless driver on a freshly booted game,
// either play or stop with the driver's own "bad line" error — never crash, never fail any other way.
//
// Each input starts from a clean engine and an empty data folder. Lines that would only make the run
// slow without reaching new code are left out: real-time waits, time scales between 0 and kMinTimeScale
// (every simulated second would take many frames) and numbers above kMaxNumber (a wait of a million
// frames finds nothing that a wait of thirty does not). A run also stops after kMaxFrames.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "frontends/headless/ScriptDriver.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/Boot.h"

namespace {

constexpr double kMaxNumber = 30;
constexpr double kMinTimeScale = 0.5;
constexpr long kMaxFrames = 20'000;
constexpr size_t kMaxLines = 64;

const std::filesystem::path& DataFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvath-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(DataFolder(), ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// True for a line worth running: no real-time wait, no slow time scale, no number too large to be quick.
bool Quick(const std::string& line) {
  std::istringstream words(line.substr(0, line.find('#')));
  std::string command, word;
  if (!(words >> command)) return true;
  if (command == "wait-real") return false;
  while (words >> word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end == word.data()) continue;
    if (!std::isfinite(value) || std::fabs(value) > kMaxNumber) return false;
    if (command == "timescale" && value > 0 && value < kMinTimeScale) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  engine::Engine::Reset();
  std::error_code ec;
  std::filesystem::remove_all(DataFolder(), ec);
  game::BootOptions boot;
  boot.dataDirectory = DataFolder();
  boot.seed = 1;
  game::Boot(boot);
  engine::Application::UseHeadless();

  game::HeadlessOptions options;
  options.headless = true;
  std::ostringstream out;
  game::ScriptDriver driver(options, out);
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  size_t lines = 0;
  for (std::string line; std::getline(script, line) && lines < kMaxLines && driver.framesRun() < kMaxFrames; ++lines) {
    if (!Quick(line)) continue;
    try {
      driver.RunLine(line);
    } catch (const game::ScriptError&) {
      break;  // the driver's answer to a bad line: the script stops there
    }
  }
  return 0;
}
