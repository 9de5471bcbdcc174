// Engine debug log: the process-wide sink, its mutex, the standard-error sink and LogCapture.
//
// The sink is held in a function-local static so logging works during static initialisation of other
// files. Each line is handed to standard error in a single fwrite so lines from different threads never
// interleave inside a line.
#include "platform/Log.h"

#include <cstdlib>

#include <cstdio>

namespace engine {

namespace {

struct SinkState {
  std::mutex mutex;
  LogSink sink;  // empty: the standard-error sink
};

SinkState& State() {
  static SinkState state;
  return state;
}

}  // namespace

std::string_view LogPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "[warn] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

void Log::Write(LogLevel level, std::string_view text) {
  SinkState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.sink) {
    state.sink(level, text);
  } else {
    WriteToStandardError(level, text);
  }
}

LogSink Log::SetSink(LogSink sink) {
  SinkState& state = State();
  std::lock_guard lock(state.mutex);
  LogSink previous = std::move(state.sink);
  state.sink = std::move(sink);
  return previous;
}

void Log::WriteToStandardError(LogLevel level, std::string_view text) {
  std::string line(LogPrefix(level));
  line.append(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back(LogEntry{level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const LogEntry& entry : entries_) {
    if (entry.level == level && entry.text.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const LogEntry& entry : entries_) {
    if (entry.text.find(text) != std::string::npos) ++count;
  }
  return count;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const LogEntry& entry : entries_) {
    if (entry.level == level) ++count;
  }
  return count;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  lines.reserve(entries_.size());
  for (const LogEntry& entry : entries_) lines.push_back(entry.text);
  return lines;
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

namespace {
#ifdef NDEBUG
bool failFast = false;
#else
bool failFast = true;
#endif
}  // namespace

void SetFailFast(bool on) { failFast = on; }
bool FailFast() { return failFast; }

void ProgrammerError(std::string_view text) {
  Log::Error(text);
  if (failFast) {
    // The sink may be a quiet one (the tests'): say it where it cannot be missed.
    Log::WriteToStandardError(LogLevel::Error, text);
    std::abort();
  }
}

}  // namespace engine
