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

// In one printed state: is the interface object `name` visible, and its text ("" when it has none).
bool Shows(const nlohmann::json& state, const std::string& name);
std::string TextOf(const nlohmann::json& state, const std::string& name);

}  // namespace testing_support
