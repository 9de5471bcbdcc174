// The game as a program behaves as programs do: --version and --help, an install that runs from any
// folder and finds its assets (or says where it looked), and a start-up that says the advert and social
// services are simulated.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/HeadlessOptions.h"
#include "support/DriverRun.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunDriver;
using testing_support::TemporaryFolder;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Shell {
  int status = -1;
  std::string out, err;
};

// Runs a shell command line, with its output and errors kept.
Shell RunShell(const std::string& command, const fs::path& scratch) {
  const fs::path out = scratch / "out.txt", err = scratch / "err.txt";
  Shell r;
  const int status = std::system((command + " >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  return r;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

TEST(Conventions, VersionPrintsTheProjectVersion) {
  TemporaryFolder scratch;
  const Shell r = RunShell(Quote(MORVATH_BINARY) + " --version", scratch.Path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("morvath ") + MORVATH_EXPECTED_VERSION + "\n");
}

// Every option the parser takes is on one line of --help of its own, no line is wider than a terminal
// allows, and every option --help names is one the parser takes.
TEST(Conventions, HelpGivesEveryOptionALineOfItsOwn) {
  TemporaryFolder scratch;
  const Shell r = RunShell(Quote(MORVATH_BINARY) + " --help", scratch.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::map<std::string, int> listed;  // option -> lines that start with it
  bool window = false;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 110u) << line;
    if (line == "window options:") window = true;
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(R"(^  (--[a-z-]+))"))) continue;
    ++listed[(window ? "window " : "") + m[1].str()];
  }
  const std::vector<std::pair<std::string, std::string>> shared = {
      {"--headless", ""}, {"--data-dir", "/tmp"}, {"--levels-dir", "/tmp"}, {"--assets-dir", "/tmp"},
      {"--seed", "3"},    {"--frame-dt", "0.01"}, {"--ads", "never"},       {"--path-mode", "immediate"},
      {"--script", "-"},  {"--help", ""},         {"--version", ""}};
  for (const auto& [option, value] : shared) {
    EXPECT_EQ(listed[option], 1) << option << " should have one line of --help:\n" << r.out;
    std::vector<std::string> args{option};
    if (!value.empty()) args.push_back(value);
    EXPECT_EQ(game::ParseOptions(args).error, "") << option;
    listed.erase(option);
  }
  const bool desktop = std::system((Quote(MORVATH_BINARY) + " --has-desktop").c_str()) == 0;
  for (const char* option : {"--script", "--screenshot", "--frame-stats", "--frames", "--all-effects", "--window"}) {
    EXPECT_EQ(listed["window " + std::string(option)], desktop ? 1 : 0) << option << ":\n" << r.out;
    listed.erase("window " + std::string(option));
  }
  for (const auto& [option, count] : listed) ADD_FAILURE() << "--help names " << option << ", which this test does not know";
}

TEST(Conventions, StartUpSaysOnceThatTheAdvertAndSocialServicesAreSimulated) {
  TemporaryFolder data;
  const auto r = RunDriver("level 1\nframes 30\n", {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string said = "Adverts and the social network are simulated here";
  const size_t at = r.err.find(said);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << "said once";
  // The services' own lines stay as they are, after it.
  for (const char* line : {"Start initializing Facebook...", "AX >> Initialize Tapdaq", "AX >> Tapdaq Initialized"}) {
    const size_t where = r.err.find(std::string(line) + "\n");
    EXPECT_NE(where, std::string::npos) << line << "\n" << r.err;
    EXPECT_GT(where, at) << line;
  }
}

// cmake --install puts the game and its assets under a prefix; started from / it finds them there.
TEST(Conventions, TheInstalledGameRunsFromAnyFolder) {
  TemporaryFolder prefix("install");
  const Shell install = RunShell(
      Quote(MORVATH_CMAKE) + " --install " + Quote(MORVATH_BUILD_DIR) + " --prefix " + prefix.path(), prefix.Path());
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const fs::path game = prefix.Path() / "bin" / "morvath";
  ASSERT_TRUE(fs::exists(game)) << install.out;
  EXPECT_TRUE(fs::exists(prefix.Path() / "share" / "morvaths-maze" / "assets" / "levels" / "1.txt"));
  EXPECT_TRUE(fs::exists(prefix.Path() / "share" / "morvaths-maze" / "docs" / "privacy.html"));
  TemporaryFolder data;
  const Shell played =
      RunShell("cd / && printf 'level 1\\nprint\\n' | " + Quote(game.string()) + " --headless --data-dir " + data.path(),
               prefix.Path());
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find("\"scene\":\"GamePlay\""), std::string::npos) << played.out;
  EXPECT_EQ(played.err.find("could not be loaded"), std::string::npos) << played.err;
}

// A copy of the game with no assets anywhere near says where it looked and how to point it at them.
TEST(Conventions, AGameWithoutAssetsSaysWhereItLookedAndAssetsDirPointsIt) {
  TemporaryFolder lone("lone");
  const fs::path game = lone.Path() / "bin" / "morvath";
  fs::create_directories(game.parent_path());
  fs::copy_file(MORVATH_BINARY, game);
  TemporaryFolder data;
  const Shell lost =
      RunShell("cd / && " + Quote(game.string()) + " --headless --data-dir " + data.path() + " </dev/null", lone.Path());
  EXPECT_EQ(lost.status, 2);
  EXPECT_NE(lost.err.find("cannot find the game's assets"), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find((lone.Path() / "bin" / "assets").string()), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("--assets-dir"), std::string::npos) << lost.err;

  const Shell pointed = RunShell("cd / && printf 'level 2\\nprint\\n' | " + Quote(game.string()) +
                                     " --headless --data-dir " + data.path() + " --assets-dir " + Quote(MORVATH_ASSETS_DIR),
                                 lone.Path());
  ASSERT_EQ(pointed.status, 0) << pointed.err;
  EXPECT_NE(pointed.out.find("\"scene\":\"GamePlay\""), std::string::npos) << pointed.out;

  for (const auto& [folder, reason] : std::vector<std::pair<std::string, std::string>>{
           {"/nonexistent-morvath-assets", "no such folder"}, {lone.path(), "holds no levels folder"}}) {
    const Shell wrong =
        RunShell(Quote(game.string()) + " --headless --assets-dir " + Quote(folder) + " </dev/null", lone.Path());
    EXPECT_EQ(wrong.status, 2) << folder;
    EXPECT_NE(wrong.err.find(reason), std::string::npos) << wrong.err;
  }
}

}  // namespace
