// The headless driver: runs the real game frame by frame from a script, one command a line.
//
// Every command lives in one table (CommandTable.cpp builds it from each group's registration
// function), with its usage text and argument counts, so a new command is one entry. `print` writes one
// JSON object on one line, assembled from the print sections registered the same way. Log lines go to
// standard error, so standard output holds only the printed states.
//
// A bad command or argument stops the script with "line N: reason" and exit status 2; a script that
// runs to its end answers 0. Any other failure of a line stops the script the same way, so the driver
// never dies of an uncaught exception.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontends/headless/HeadlessOptions.h"

namespace game {

class ScriptDriver;

// Thrown by a command handler for a bad argument or a state the command cannot work in.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptCommand {
  std::string usage;  // e.g. "frames N"
  size_t minArgs = 0;
  size_t maxArgs = 0;
  std::function<void(ScriptDriver&, const std::vector<std::string>&)> run;
};

using CommandTable = std::map<std::string, ScriptCommand, std::less<>>;
// A print section adds its keys to the printed object.
using PrintSection = std::function<void(nlohmann::ordered_json&)>;

// Built once from every group of commands and print sections (CommandTable.cpp).
const CommandTable& Commands();
const std::vector<PrintSection>& PrintSections();

class ScriptDriver {
 public:
  // What the commands print goes to `out`, or, in the page (which carries no streams), to `print`.
  ScriptDriver(const HeadlessOptions& options, std::ostream& out);
  ScriptDriver(const HeadlessOptions& options, std::function<void(std::string_view)> print);

  // Runs a whole script; answers the exit status (0, or 2 after printing the error to `errors`).
  int Run(std::istream& script, std::ostream& errors);
  // Runs one line (no comment handling of its own beyond '#'); throws ScriptError.
  void RunLine(const std::string& line);
  // The loop of Run: each line to `runLine`, flushing `out` after each; the first line that throws
  // stops the script with "line N: reason" on `errors` and answers 2, whatever it threw.
  static int RunLines(std::istream& script, std::ostream& errors, std::ostream& out,
                      const std::function<void(const std::string&)>& runLine);

  // --- used by command handlers
  // One frame of options().frameDt real seconds: a script's frame (RunScriptFrame, frontends/FrontEnd.h),
  // in whichever front end the driver runs, so that the script alone feeds the input.
  void Frame();
  // Loads a scene as the game does and runs frames until it has replaced the current one.
  void LoadScene(const std::string& name);
  const HeadlessOptions& options() const { return options_; }
  void Print(std::string_view text) const { print_(text); }
  nlohmann::ordered_json State() const;
  // State() as one line of JSON. Never throws: bytes that are not UTF-8 (a folder name, say) come out
  // as U+FFFD, so a damaged text can never cost the printed state.
  std::string StateLine() const;
  long framesRun() const { return framesRun_; }

  // Argument helpers that throw ScriptError naming the argument.
  static long ParseCount(const std::string& text, const char* what, long max);
  // A whole number from `min` to `max`; anything else, a sign or a fraction included, gets one message.
  static long ParseWhole(const std::string& text, const char* what, long min, long max);
  // `text` as it is shown in a message (ShownText): quoted, control bytes escaped, cut to kShownLength
  // characters.
  static std::string Shown(std::string_view text) { return ShownText(text); }
  static double ParseNumber(const std::string& text, const char* what);
  static int ParseInt(const std::string& text, const char* what);

 private:
  HeadlessOptions options_;
  std::ostream* stream_ = nullptr;  // the stream Run flushes after each line, when there is one
  std::function<void(std::string_view)> print_;
  long framesRun_ = 0;
};

// The groups of commands; each adds its entries (and print sections) to the table.
void AddCoreCommands(CommandTable& table, std::vector<PrintSection>& sections);
void AddPlayCommands(CommandTable& table, std::vector<PrintSection>& sections);
void AddAdCommands(CommandTable& table, std::vector<PrintSection>& sections);
void AddInputCommands(CommandTable& table, std::vector<PrintSection>& sections);
void AddAppCommands(CommandTable& table, std::vector<PrintSection>& sections);
void AddPowerUpCommands(CommandTable& table, std::vector<PrintSection>& sections);
void AddFlowCommands(CommandTable& table, std::vector<PrintSection>& sections);
void AddFeatureCommands(CommandTable& table, std::vector<PrintSection>& sections);
void AddPresentationCommands(CommandTable& table, std::vector<PrintSection>& sections);
void AddDailyCommands(CommandTable& table, std::vector<PrintSection>& sections);

}  // namespace game
