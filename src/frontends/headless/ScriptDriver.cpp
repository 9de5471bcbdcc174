/*
 * Turns the text of a script into calls on command handlers. Run hands each line through RunLines
 * to RunLine, which strips the comment, splits the words, finds the command in the table and calls
 * its handler with this driver. Handlers call back in to advance frames, switch scenes and parse
 * their arguments. A ScriptError thrown anywhere below RunLines ends the script there with status
 * 2.
 */
#include "frontends/headless/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <string_view>
#include <utility>

#include "frontends/FrontEnd.h"
#include "platform/FromChars.h"
#include "platform/Scene.h"

namespace game {
namespace {

// Quotes have no special meaning, so a name with spaces arrives as several words. Counting '\r' as
// space keeps a script with CRLF line ends from leaving it on the last word.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  for (std::size_t start = line.find_first_not_of(kSpace); start != std::string::npos;) {
    const std::size_t end = line.find_first_of(kSpace, start);
    words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? end : line.find_first_not_of(kSpace, end);
  }
  return words;
}

}  // namespace

ScriptDriver::ScriptDriver(const HeadlessOptions& options, std::ostream& out)
    : options_(options), stream_(&out), print_([&out](std::string_view text) { out << text; }) {}

// stream_ stays null here, so Run flushes its error stream instead.
ScriptDriver::ScriptDriver(const HeadlessOptions& options, std::function<void(std::string_view)> print)
    : options_(options), print_(std::move(print)) {}

void ScriptDriver::Frame() {
  RunScriptFrame(options_.frameDt);
  ++framesRun_;
}

void ScriptDriver::LoadScene(const std::string& name) {
  // Frames a scene switch may take before it is reported as stuck.
  constexpr int kSceneSwitchFrames = 600;
  engine::SceneManager::LoadScene(name);
  // The load is checked before the limit, so one that finishes during the 600th frame still
  // passes. With nothing pending, no frame runs.
  for (int i = 0; engine::SceneManager::loadPending(); ++i) {
    if (i >= kSceneSwitchFrames) throw ScriptError("scene " + Shown(name) + " did not load");
    Frame();
  }
}

nlohmann::ordered_json ScriptDriver::State() const {
  nlohmann::ordered_json state = nlohmann::ordered_json::object();
  // The sections fill one shared object in the order they were registered, and ordered_json prints
  // the keys in the order they were added.
  for (const PrintSection& section : PrintSections()) section(state);
  return state;
}

std::string ScriptDriver::StateLine() const {
  return State().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void ScriptDriver::RunLine(const std::string& rawLine) {
  // Without a '#', find answers npos and substr keeps the whole line. The cut falls even inside a
  // word: "press A#1" presses "A".
  std::string line = rawLine.substr(0, rawLine.find('#'));
  std::vector<std::string> words = SplitWords(line);
  if (words.empty()) return;
  const CommandTable& table = Commands();
  auto it = table.find(words[0]);
  if (it == table.end()) throw ScriptError("unknown command " + Shown(words[0]));
  const ScriptCommand& cmd = it->second;
  std::vector<std::string> args(words.begin() + 1, words.end());
  // Handlers index their arguments without checking, relying on this test.
  if (args.size() < cmd.minArgs || args.size() > cmd.maxArgs) throw ScriptError("usage: " + cmd.usage);
  cmd.run(*this, args);
}

int ScriptDriver::Run(std::istream& script, std::ostream& errors) {
  return RunLines(script, errors, stream_ ? *stream_ : errors, [this](const std::string& line) { RunLine(line); });
}

int ScriptDriver::RunLines(std::istream& script, std::ostream& errors, std::ostream& out,
                           const std::function<void(const std::string&)>& runLine) {
  std::string line;
  // Blank and comment lines count too, so the reported number matches the script's own lines.
  for (long number = 1; std::getline(script, line); ++number) {
    // ScriptError is itself a std::exception, so its handler must come first, or a bad argument
    // would be reported as "failed:".
    try {
      runLine(line);
    } catch (const ScriptError& e) {
      errors << "line " << number << ": " << e.what() << "\n";
      return 2;
    } catch (const std::exception& e) {
      // Not a bad line but a fault of the game or the driver: still reported against the line.
      errors << "line " << number << ": failed: " << e.what() << "\n";
      return 2;
    } catch (...) {
      errors << "line " << number << ": failed with an unknown error\n";
      return 2;
    }
    out.flush();
  }
  return 0;
}

long ScriptDriver::ParseCount(const std::string& text, const char* what, long max) {
  return ParseWhole(text, what, 0, max);
}

long ScriptDriver::ParseWhole(const std::string& text, const char* what, long min, long max) {
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 without an error;
  // only the comparison with the end rejects it.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw ScriptError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max) + ", not " + Shown(text));
  return value;
}

double ScriptDriver::ParseNumber(const std::string& text, const char* what) {
  double value = 0;
  auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw ScriptError(std::string(what) + " must be a number, not " + Shown(text));
  return value;
}

int ScriptDriver::ParseInt(const std::string& text, const char* what) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Negative numbers pass; a value too large for int sets ec instead of wrapping.
  if (ec != std::errc() || end != text.data() + text.size())
    throw ScriptError(std::string(what) + " must be a whole number, not " + Shown(text));
  return value;
}

}  // namespace game
