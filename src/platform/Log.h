// Engine debug log: information, warning and error lines, one line per call.
//
// Every call goes to one sink, a function of (level, text). The default sink writes the line to standard
// error: information lines exactly as given (so "AX >> Initialize Tapdaq" appears verbatim on a line of
// its own), warnings prefixed "[warn] " and errors prefixed "[error] ". A sink may be installed for the
// whole process (the front ends do, tests use LogCapture). Calls are serialised by one mutex, so the
// path-finder's worker threads may log while the main thread does; a sink therefore must not log itself.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The prefix the default sink puts before a line of this level: "", "[warn] " or "[error] ".
std::string_view LogPrefix(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Installs a sink and returns the one it replaces. An empty function restores the default sink
  // (standard error); the returned function is empty when the default sink was in place.
  static LogSink SetSink(LogSink sink);
  // The default sink itself: one line on standard error with the level's prefix.
  static void WriteToStandardError(LogLevel level, std::string_view text);
};

// A programmer's mistake the code can name (a call scheduled or a button bound by a method name that no
// component registered): logged as an error, and fatal at once where mistakes should be found — debug
// builds and the tests (SetFailFast) — so that a misspelt name cannot pass as a log line.
void ProgrammerError(std::string_view text);
void SetFailFast(bool on);
bool FailFast();

struct LogEntry {
  LogLevel level;
  std::string text;
  bool operator==(const LogEntry&) const = default;
};

// Records every log line written while it lives, in order, instead of printing them; restores the
// previous sink when destroyed. Captures nest (the innermost sees the lines). Thread-safe.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // True when some recorded line contains `text` (a substring match).
  bool Contains(std::string_view text) const;
  // True when some recorded line of this level contains `text`.
  bool Contains(LogLevel level, std::string_view text) const;
  // How many recorded lines contain `text`.
  int Count(std::string_view text) const;
  // How many lines of this level were recorded.
  int Count(LogLevel level) const;
  // The recorded texts in order, without prefixes.
  std::vector<std::string> Lines() const;
  std::vector<LogEntry> Entries() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  LogSink previous_;
};

}  // namespace engine
