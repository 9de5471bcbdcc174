/*
 * Starts a game executable as a child process with posix_spawn and hands back what it printed. One
 * route runs a whole script in one go: script, output and errors are files in a temporary folder,
 * read back after the child exits. The other keeps the child alive between calls, with pipes on
 * its input and output, so a test can alternate sending lines and reading replies. The free
 * functions at the end look things up in a printed state.
 */
#include "support/DriverRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testing_support {
namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

std::vector<std::string> DriverResult::OutLines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::vector<nlohmann::json> DriverResult::States() const {
  std::vector<nlohmann::json> states;
  for (const auto& l : OutLines()) {
    // With exceptions off, a line that is not JSON gives a discarded value. A bare number such as
    // 12 does parse, so the object check is what drops it.
    auto j = nlohmann::json::parse(l, nullptr, false);
    if (!j.is_discarded() && j.is_object()) states.push_back(std::move(j));
  }
  return states;
}

namespace {
// Output goes to files rather than pipes, so the child cannot stall on a full pipe while waitpid
// blocks. The files vanish with io on return, so both are read into the result first.
DriverResult Run(const std::string& program, const std::string& script, const std::vector<std::string>& args, bool onStdin) {
  TemporaryFolder io;
  fs::path scriptFile = fs::path(io.path()) / "script.txt";
  // The unnamed stream closes at the end of this statement, which puts the script on disk before
  // the child opens it.
  std::ofstream(scriptFile) << script;
  fs::path outFile = fs::path(io.path()) / "out.txt", errFile = fs::path(io.path()) / "err.txt";

  std::vector<std::string> argv{program, "--headless"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--script");
  argv.push_back(onStdin ? "-" : scriptFile.string());
  std::vector<char*> raw;
  // These pointers lead into argv's strings, so argv must not change from here until the spawn.
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, onStdin ? scriptFile.c_str() : "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  DriverResult r;
  if (rc != 0) {
    r.err = "cannot start " + argv[0];
    return r;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal reports 128 plus its number, as shells do: signal 11 gives 139.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFile(outFile);
  r.err = ReadFile(errFile);
  return r;
}
}  // namespace

DriverResult RunDriver(const std::string& script, const std::vector<std::string>& args) {
  return Run(MORVATH_BINARY, script, args, false);
}

DriverResult RunDriverOnStdin(const std::string& script, const std::vector<std::string>& args) {
  return Run(MORVATH_BINARY, script, args, true);
}

DriverResult RunDriverProgram(const std::string& program, const std::string& script, const std::vector<std::string>& args) {
  return Run(program, script, args, false);
}

DriverSession::DriverSession(const std::vector<std::string>& args) {
  std::vector<std::string> argv{MORVATH_BINARY, "--headless"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--script");
  argv.push_back("-");
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  int toDriver[2], fromDriver[2];
  // Close-on-exec keeps the child from inheriting the parent's ends; holding the write end of its
  // own input, it would never see end of file. The copies made by adddup2 stay open.
  if (::pipe2(toDriver, O_CLOEXEC) != 0) return;
  if (::pipe2(fromDriver, O_CLOEXEC) != 0) {
    ::close(toDriver[0]);
    ::close(toDriver[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toDriver[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromDriver[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, (io_.Path() / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toDriver[0]);
  ::close(fromDriver[1]);
  in_ = toDriver[1];
  out_ = fromDriver[0];
  if (rc == 0) pid_ = pid;
}

DriverSession::~DriverSession() { Finish(); }

void DriverSession::Send(const std::string& lines) {
  std::string_view rest(lines);
  // A write may take only part of the text, so the loop drops what went out and offers the rest.
  while (in_ >= 0 && !rest.empty()) {
    const ssize_t n = ::write(in_, rest.data(), rest.size());
    if (n <= 0) break;
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

std::string DriverSession::ReadLine() {
  while (true) {
    // One read can bring several lines: from "a\nb\n" the first call returns "a" and the next
    // finds "b" here without reading.
    if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    char chunk[65536];
    const ssize_t n = out_ >= 0 ? ::read(out_, chunk, sizeof chunk) : 0;
    if (n <= 0) return "";
    buffered_.append(chunk, static_cast<size_t>(n));
  }
}

// Takes the next unread line, so earlier output must be read first. If the driver has ended, the
// result is a discarded value.
nlohmann::json DriverSession::State() {
  Send("print\n");
  return nlohmann::json::parse(ReadLine(), nullptr, false);
}

// Closing the input comes before the wait, since end of file is what ends the script. A repeated
// call returns -1, so the destructor may follow an explicit Finish.
int DriverSession::Finish() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  int status = 0;
  if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_)
    status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  else status = -1;
  pid_ = -1;
  if (out_ >= 0) ::close(out_);
  out_ = -1;
  return status;
}

std::string DriverSession::Log() const { return ReadFile(io_.Path() / "err.txt"); }

bool Shows(const nlohmann::json& state, const std::string& name) {
  for (const auto& u : state["ui"])
    if (u["name"] == name) return true;
  return false;
}

std::string TextOf(const nlohmann::json& state, const std::string& name) {
  for (const auto& u : state["ui"])
    if (u["name"] == name && u.contains("text")) return u["text"];
  return "";
}

}  // namespace testing_support
