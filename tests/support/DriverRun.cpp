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
    auto j = nlohmann::json::parse(l, nullptr, false);
    if (!j.is_discarded() && j.is_object()) states.push_back(std::move(j));
  }
  return states;
}

namespace {
DriverResult Run(const std::string& program, const std::string& script, const std::vector<std::string>& args, bool onStdin) {
  TemporaryFolder io;
  fs::path scriptFile = fs::path(io.path()) / "script.txt";
  std::ofstream(scriptFile) << script;
  fs::path outFile = fs::path(io.path()) / "out.txt", errFile = fs::path(io.path()) / "err.txt";

  std::vector<std::string> argv{program, "--headless"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--script");
  argv.push_back(onStdin ? "-" : scriptFile.string());
  std::vector<char*> raw;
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
