// Runs the game executable's headless driver on a script and collects what it printed.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TemporaryFolder.h"

namespace testing_support {

struct DriverResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  // Every line of standard output parsed as JSON (non-JSON lines are skipped).
  std::vector<nlohmann::json> States() const;
  std::vector<std::string> OutLines() const;
};

// Runs `morvath --headless <args> --script <file holding script>`.
DriverResult RunDriver(const std::string& script, const std::vector<std::string>& args = {});
// Runs `morvath --headless <args> --script -` with the script on standard input.
DriverResult RunDriverOnStdin(const std::string& script, const std::vector<std::string>& args = {});
// Runs another build of the driver, `<program> --headless <args> --script <file holding script>`.
DriverResult RunDriverProgram(const std::string& program, const std::string& script,
                              const std::vector<std::string>& args = {});

// A driver started on `--script -` and fed line by line, for tests that play two copies of the game
// side by side and decide the order in which each does what. Its log goes to a file (read with Log()).
class DriverSession {
 public:
  explicit DriverSession(const std::vector<std::string>& args);
  ~DriverSession();
  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  bool started() const { return pid_ > 0; }
  // Sends lines (each ends with a line break) without waiting for them to run.
  void Send(const std::string& lines);
  // The next line the driver prints ("" when it has ended): after Send("print\n"), the state when the
  // lines sent before it have run.
  std::string ReadLine();
  nlohmann::json State();  // Send("print\n") and the state it prints
  // Ends its script and waits for it: the exit status.
  int Finish();
  std::string Log() const;

 private:
  TemporaryFolder io_{"driver-session"};
  int pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffered_;
};

// In one printed state: is the interface object `name` visible, and its text ("" when it has none).
bool Shows(const nlohmann::json& state, const std::string& name);
std::string TextOf(const nlohmann::json& state, const std::string& name);

}  // namespace testing_support
