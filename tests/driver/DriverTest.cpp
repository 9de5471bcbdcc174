// The headless driver as a program: options, script errors, waits, preferences and print.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontends/headless/ScriptDriver.h"
#include "support/DriverRun.h"

namespace {

using testing_support::RunDriver;
using testing_support::TemporaryFolder;

// Four script lines give two prints: the comment line and the blank line are skipped, and the
// trailing comment is cut before the command is read. Counting raw output lines as well as parsed
// states is what holds each object to a single line, since one spread over several lines would
// raise the line count above 2.
TEST(Driver, PrintWritesOneJsonObjectPerLine) {
  TemporaryFolder data;
  auto r = RunDriver("# a comment line\nprint\n\nprint   # trailing comment\n", {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = r.OutLines();
  ASSERT_EQ(lines.size(), 2u);
  auto states = r.States();
  ASSERT_EQ(states.size(), 2u) << r.out;
  const auto& s = states[0];
  for (const char* key : {"scene", "frame", "realTime", "simTime", "timeScale", "constants", "prefs"})
    EXPECT_TRUE(s.contains(key)) << key;
  // The script opens no level and the data folder is new, so these are the values the game has at
  // launch, with no saved file behind them.
  EXPECT_EQ(s["constants"]["CURRENT_LEVEL"], 24);
  EXPECT_EQ(s["constants"]["GAME_SPEED"], 3);
  EXPECT_EQ(s["timeScale"], 3.0) << "play runs at the game's speed from launch";
  EXPECT_EQ(s["prefs"]["LevelsUnlocked"], 1);
  EXPECT_EQ(s["prefs"]["MusicStatus"], 1);
}

// The same command arrives through standard input instead of a script file, and the output has to
// keep the same form of one JSON object on a line.
TEST(Driver, ReadsTheScriptFromStandardInput) {
  TemporaryFolder data;
  auto r = testing_support::RunDriverOnStdin("print\n", {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.OutLines().size(), 1u);
  EXPECT_EQ(r.States().size(), 1u) << "one valid JSON line: " << r.out;
}

// With frames of 0.01 s and the launch scale of 3, a frame adds 0.03 s of simulation time. "wait
// 1" therefore ends after about 34 frames, near 1.02 s simulated and 0.34 s real. The tolerances
// are one frame's step plus a little for rounding: 0.031 at scale 3, 0.011 for real time and for
// scale 1.
TEST(Driver, WaitsFollowSimulationOrRealTime) {
  TemporaryFolder data;
  // At time scale 0 only wait-real can end; a plain wait there is refused as a script error, as
  // the bad-script cases show.
  auto r = RunDriver("wait 1\nprint\ntimescale 0\nwait-real 0.5\nprint\ntimescale 1\nwait 0.25\nprint\n",
                     {"--data-dir", data.path(), "--frame-dt", "0.01"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto s = r.States();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[0]["simTime"].get<double>(), 1.0, 0.031);
  EXPECT_NEAR(s[0]["realTime"].get<double>(), 1.0 / 3, 0.011) << "at time scale 3 a second passes in a third";
  // Compared exactly, not within a tolerance: at scale 0 not even one frame's step may be added.
  EXPECT_EQ(s[1]["simTime"], s[0]["simTime"]) << "paused: simulation time stands still";
  EXPECT_NEAR(s[1]["realTime"].get<double>() - s[0]["realTime"].get<double>(), 0.5, 0.011);
  EXPECT_NEAR(s[2]["simTime"].get<double>() - s[1]["simTime"].get<double>(), 0.25, 0.011);
}

// Two runs of the program share one folder, so the second can know 5 and 0 only from the saved
// file. MusicStatus is never set and comes back as its default, 1, which shows that saving two
// keys leaves the others alone.
TEST(Driver, PreferencesPersistInTheDataDirectory) {
  TemporaryFolder data;
  auto first = RunDriver("pref set LevelsUnlocked 5\npref set SoundStatus 0\n", {"--data-dir", data.path()});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data.path()) / "preferences.json"));
  auto second = RunDriver("pref get LevelsUnlocked\npref get SoundStatus\npref get MusicStatus\n", {"--data-dir", data.path()});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.OutLines(), (std::vector<std::string>{"5", "0", "1"}));
}

TEST(Driver, BadScriptsStopWithTheLineAndAReason) {
  struct Case {
    std::string script;
    std::string expected;  // text that stderr must contain
  };
  const Case cases[] = {
      {"print\nfly away\n", "line 2: unknown command \"fly\""},
      {"frames\n", "line 1: usage: frames N"},
      {"frames -3\n", "line 1: the frame count must be a whole number"},
      {"frames 2 3\n", "line 1: usage: frames N"},
      {"wait soon\n", "line 1: the seconds to wait must be a number"},
      {"timescale 0\nwait 1\n", "line 2: simulation time is not advancing"},
      {"timescale -1\n", "line 1: the time scale must be from 0 to 100"},
      {"pref get Coins\n", "line 1: unknown preference key \"Coins\""},
      {"pref set LevelsUnlocked many\n", "line 1: the preference value must be a whole number"},
      {"pref poke LevelsUnlocked\n", "line 1: pref takes get or set"},
      {"# fine\n\nscene Nowhere\n", "line 3: unknown scene \"Nowhere\""},
      // Below and at zero, the level number gets the same message naming the whole range.
      {"level -3\n", "line 1: the level number must be a whole number from 1 to 1000000, not \"-3\""},
      {"level 0\n", "line 1: the level number must be a whole number from 1 to 1000000, not \"0\""},
      {"level 2.5\n", "line 1: the level number must be a whole number from 1 to 1000000, not \"2.5\""},
      // A bad word is a bad line even when no advert is on screen to end.
      {"ad nonsense\n", "line 1: ad takes watch, close or fail, not \"nonsense\""},
      // Any word from the script is quoted cut after 80 characters, its control bytes escaped.
      {std::string(500, 'x') + "\n", "line 1: unknown command \"" + std::string(80, 'x') + "...\"\n"},
      {"fly\x1b[2J\n", "line 1: unknown command \"fly\\x1b[2J\""},
      {"frames " + std::string(100000, '7') + "\n",
       "the frame count must be a whole number from 0 to 10000000, not \"" + std::string(80, '7') + "...\"\n"},
      {"wait \x07\x1b]0;pwned\x07\n", "the seconds to wait must be a number, not \"\\x07\\x1b]0;pwned\\x07\""},
      {"timescale \x08\x08x\n", "the time scale must be a number, not \"\\x08\\x08x\""},
      {"pref set LevelsUnlocked \x1b[31m\n", "the preference value must be a whole number, not \"\\x1b[31m\""},
      {"press \x1b[2J\n", "line 1: no interface object named \"\\x1b[2J\""},
      // A cell outside the board is refused before it becomes a cell index.
      {"level 1\npickup freeze 65536 0\n", "line 2: the pick-up's column must be a whole number from 0 to 5, not \"65536\""},
      {"level 1\npickup slow 0 -1\n", "line 2: the pick-up's row must be a whole number from 0 to 5, not \"-1\""},
      {"level 1\npickup slow 2147483648 0\n", "line 2: the pick-up's column must be a whole number from 0 to 5"},
  };
  // Each script gets a new data folder, so a preference or level state left by one case cannot
  // change the message of the next.
  for (const Case& c : cases) {
    TemporaryFolder data;
    auto r = RunDriver(c.script, {"--data-dir", data.path()});
    EXPECT_EQ(r.exitCode, 2) << c.script;
    const size_t at = r.err.find(c.expected);
    // This must stop the test rather than just record a failure, because the next check uses the
    // position as a number.
    ASSERT_NE(at, std::string::npos) << c.script << "\nstderr: " << r.err;
    // The length runs from the start of the expected text to the end of its line. If no newline
    // follows, find returns npos, the difference is huge and the check fails, so an unfinished
    // line is caught too.
    EXPECT_LT(r.err.find('\n', at) - at, 200u) << "the message stays short: " << r.err;
  }
}

TEST(Driver, EveryPathModePlaysTheSameTurns) {
  // The ring of tests/data/turn/11.txt: the chaser (7 cells a swipe) follows the sliding hero round it,
  // asking for a path at every cell; the cells, moves and outcome of each turn are the same whether the
  // searches run on worker threads, at the upkeep or inside the request.
  const std::string script = "level 11\nswipe right\nsettle\nwait 0.6\nprint\nswipe up\nsettle\nwait 9\nprint\n";
  // Indexed as mode, then print, then field. The fields are, in order, the hero's cell, the
  // chaser's cell, the chaser's currentIndex, PLAYER_MOVES and isPlayerEscape.
  std::vector<std::vector<nlohmann::json>> turns;
  // The order matters: "deterministic" comes first and becomes turns[0], the reference the other
  // two modes are compared with.
  for (const char* mode : {"deterministic", "workers", "immediate"}) {
    TemporaryFolder data;
    auto r = RunDriver(script, {"--data-dir", data.path(), "--ads", "never", "--levels-dir",
                                MORVATH_TEST_DATA_DIR "/turn", "--path-mode", mode});
    ASSERT_EQ(r.exitCode, 0) << mode << ": " << r.err;
    std::vector<nlohmann::json> seen;
    for (const auto& s : r.States())
      seen.push_back({s["player"]["cell"], s["enemy"]["cell"], s["enemy"]["currentIndex"], s["constants"]["PLAYER_MOVES"],
                      s["enemy"]["isPlayerEscape"]});
    // Both prints must be there before the checks below index them; a run that printed less would
    // otherwise be read out of bounds.
    ASSERT_EQ(seen.size(), 2u) << mode;
    turns.push_back(seen);
  }
  // The reference run is checked against known results first. Without these two checks, three
  // modes that were all wrong in the same way would still compare equal.
  EXPECT_EQ(turns[0][0][1], nlohmann::json::array({2, 0})) << "the chaser turned east after the hero";
  EXPECT_EQ(turns[0][1][4], true) << "the way out wins";
  EXPECT_EQ(turns[1], turns[0]) << "workers";
  EXPECT_EQ(turns[2], turns[0]) << "immediate";
}

TEST(Driver, BadOptionsExitTwoWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  // The expected texts are fragments, so a long value needs only its beginning here. In the last
  // case the newline inside the folder name must appear as \x0a; printed raw, it would split the
  // message over two lines and the fragment would not be found.
  const Case cases[] = {
      {{"--ads", "sometimes"}, "--ads takes always, never or random"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--frame-dt", "0"}, "--frame-dt takes seconds above 0"},
      {{"--frame-dt"}, "--frame-dt needs a value"},
      {{"--path-mode", "threads"}, "--path-mode takes workers, deterministic or immediate"},
      {{"--colour", "blue"}, "unknown option \"--colour\""},
      {{"--ads", "\x1b[2J" + std::string(200, 'a')}, "--ads takes always, never or random, not \"\\x1b[2J"},
      {{"--levels-dir", "/nowhere\n" + std::string(300, 'b')}, "--levels-dir \"/nowhere\\x0a"},
  };
  for (const Case& c : cases) {
    auto r = RunDriver("print\n", c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    // The script holds a print, so empty output shows that the options were refused before its
    // first line ran.
    EXPECT_TRUE(r.out.empty());
    // The message quotes at most 80 characters of what it was given, on one line.
    EXPECT_LT(r.err.find('\n'), 200u) << r.err;
  }
}

TEST(Driver, ACorruptPreferenceFileGivesTheDefaultsAndIsKeptAside) {
  TemporaryFolder data;
  // The text breaks off after a comma, so it is not valid JSON although the value 7 can be read in
  // it. The stream is a temporary that closes at the end of this statement, so the file is
  // complete on disk before the driver starts.
  std::ofstream(std::filesystem::path(data.path()) / "preferences.json") << "{\"LevelsUnlocked\": 7,";
  auto r = RunDriver("pref get LevelsUnlocked\n", {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The answer is the default 1, not the 7 from the broken text: nothing is salvaged from a file
  // that does not parse. The run still ends with status 0, because a corrupt file is no script
  // error.
  EXPECT_EQ(r.OutLines(), std::vector<std::string>{"1"});
  EXPECT_NE(r.err.find("preferences.json"), std::string::npos) << "the log names the file: " << r.err;
  // The file set aside is recognised by the start of its name only, as the rest of the name
  // varies. Exactly one is expected, so keeping the damaged file twice would fail as well as
  // losing it.
  int asideCount = 0;
  for (auto& e : std::filesystem::directory_iterator(data.path()))
    if (e.path().filename().string().find("preferences.json.corrupt-") == 0) ++asideCount;
  EXPECT_EQ(asideCount, 1);
}

// Whatever a line throws, the script stops there with the line's number and exit status 2; the lines
// before it have run and their output is flushed.
TEST(Driver, AnyFailureOfALineStopsTheScriptWithItsNumber) {
  struct Case {
    const char* what;
    void (*fail)();
    std::string expected;
  };
  // The three forms of message differ: a ScriptError is shown with its text alone, any other
  // standard exception has "failed: " in front of it, and a thrown int, which has no text, is
  // reported as an unknown error. The byte 0xff is never valid in UTF-8, so dump() throws; the
  // expected text stops after the error's id, as the rest is the JSON library's wording.
  const Case cases[] = {
      {"a bad line", [] { throw game::ScriptError("usage: frames N"); }, "line 2: usage: frames N\n"},
      {"a standard exception", [] { throw std::out_of_range("vector index 9"); }, "line 2: failed: vector index 9\n"},
      {"text that JSON refuses",
       [] { (void)nlohmann::json(std::string("\xff")).dump(); },
       "line 2: failed: [json.exception.type_error.316]"},
      {"something that is no exception", [] { throw 42; }, "line 2: failed with an unknown error\n"},
  };
  for (const Case& c : cases) {
    std::istringstream script("first\nsecond\nthird\n");
    std::ostringstream errors, out;
    std::vector<std::string> ran;
    // RunLines is called directly, with this lambda in place of the game's commands. That lets a
    // line throw things that no script command could be made to throw on demand, and no game has
    // to be started.
    const int status = game::ScriptDriver::RunLines(script, errors, out, [&](const std::string& line) {
      // The line is noted before it can fail and written to the output only afterwards. "second"
      // therefore shows up in ran but not in out, while "third" must be in neither.
      ran.push_back(line);
      if (line == "second") c.fail();
      out << line << "\n";
    });
    EXPECT_EQ(status, 2) << c.what;
    // rfind with position 0 can match only at the very start, so this asks whether the error
    // output begins with the expected text.
    EXPECT_EQ(errors.str().rfind(c.expected, 0), 0u) << c.what << ": " << errors.str();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"})) << c.what;
    EXPECT_EQ(out.str(), "first\n") << c.what;
  }
}

// Folders and files the options name are looked at before anything runs.
TEST(Driver, OptionsNamingTheWrongKindOfPathExitTwoAtStart) {
  TemporaryFolder dir;
  const std::filesystem::path root(dir.path());
  std::filesystem::create_directory(root / "scripts");
  std::ofstream(root / "plain-file") << "print\n";
  // Each case needs exactly an option and its path, in that order: args[1] is used below as the
  // path that the message must name.
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"--script", (root / "scripts").string()}, "is a folder, not a script file"},
      {{"--levels-dir", (root / "nowhere").string()}, ": no such folder"},
      {{"--levels-dir", (root / "plain-file").string()}, "is not a folder"},
  };
  for (const Case& c : cases) {
    // Run directly: the shared runner appends a --script of its own.
    std::ostringstream command;
    // The quotes keep the shell from splitting or expanding the paths. They hold as long as no
    // path contains a single quote itself.
    command << "'" << MORVATH_BINARY << "' --headless --data-dir '" << (root / "data").string() << "'";
    for (const std::string& a : c.args) command << " '" << a << "'";
    // With /dev/null as its input, a driver that went on to read a script there would meet the end
    // at once instead of waiting. Each redirection truncates its file, so the out and err read
    // below belong to this case alone.
    command << " </dev/null >'" << (root / "out").string() << "' 2>'" << (root / "err").string() << "'";
    const int status = std::system(command.str().c_str());
    // std::system returns a wait status, not the exit code, so it has to be decoded: first that
    // the process exited at all, then with which code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << command.str();
    std::ifstream errFile(root / "err"), outFile(root / "out");
    const std::string err((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
    const std::string out((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(err.find(c.expected), std::string::npos) << command.str() << "\nstderr: " << err;
    EXPECT_NE(err.find(c.args[1]), std::string::npos) << "the message names the path: " << err;
    EXPECT_TRUE(out.empty()) << out;
  }
}

// A level "file" that is not a file is reported as what it is, on the level's error panel.
TEST(Driver, ALevelFileThatIsNoFileSaysWhatItIs) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& file);
    const char* expected;
  };
  // Each make is given the path where level 1 is looked for and puts something there, or, for
  // "missing", nothing.
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}, "1.txt: no such level file"},
      {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "1.txt: is a folder, not a level file"},
      {"symlink loop",
       [](const std::filesystem::path& f) {
         // A symbolic link may point at a name that does not exist yet, so 1.txt can be linked to
         // 2.txt first; the second link then closes the circle.
         std::filesystem::create_symlink(f.parent_path() / "2.txt", f);
         std::filesystem::create_symlink(f, f.parent_path() / "2.txt");
       },
       "1.txt: is a loop of symbolic links, not a level file"},
      {"device", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/null", f); },
       "1.txt: is a device or other special file, not a level file"},
  };
  for (const Case& c : cases) {
    TemporaryFolder data, levels;
    c.make(std::filesystem::path(levels.path()) / "1.txt");
    auto r = RunDriver("level 1\nprint\n", {"--data-dir", data.path(), "--levels-dir", levels.path()});
    // A level that cannot be loaded is not a script error: the run goes on to the print, and the
    // reason is found in the state under levelError.
    ASSERT_EQ(r.exitCode, 0) << c.what << ": " << r.err;
    auto states = r.States();
    ASSERT_EQ(states.size(), 1u) << c.what << ": " << r.out;
    // Reading a missing key with [] would give a null, and get<std::string> would throw on it, so
    // the key's presence is settled first.
    ASSERT_TRUE(states[0].contains("levelError")) << c.what;
    EXPECT_NE(states[0]["levelError"].get<std::string>().find(c.expected), std::string::npos)
        << c.what << ": " << states[0]["levelError"];
  }
}

// The level-error screen shows the error and nothing of an attempt behind it: no catch (and so no
// solution offer) between characters standing together with no board, no slow badge, however long it
// stays up.
TEST(Driver, TheLevelErrorScreenShowsOnlyTheError) {
  TemporaryFolder data, levels;
  std::filesystem::copy_file(std::string(MORVATH_TEST_DATA_DIR) + "/levels/bad_number.txt",
                             std::filesystem::path(levels.path()) / "5.txt");
  // One print comes 120 frames after the level fails and another after 100 more seconds of
  // simulation, so something that only turns up later is caught as well.
  auto r =
      RunDriver("level 5\nframes 120\nprint\nwait 100\nprint\n", {"--data-dir", data.path(), "--levels-dir", levels.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.States();
  ASSERT_EQ(states.size(), 2u);
  for (const auto& s : states) {
    EXPECT_TRUE(testing_support::Shows(s, "Level Error"));
    for (const char* stray : {"Solution Tutorial", "Slow Badge", "Revive Offer", "Level Failed", "Level Complete"})
      EXPECT_FALSE(testing_support::Shows(s, stray)) << stray;
  }
  // The screens could look right although a catch took place behind them; the log must not mention
  // one either.
  EXPECT_EQ(r.err.find("Caught"), std::string::npos) << r.err;
}

// Text that is not UTF-8 never costs the printed state: a level that has it is refused with its line,
// and a folder name that has it is printed with U+FFFD in place of the bad byte.
TEST(Driver, TextThatIsNotUtf8NeverStopsPrint) {
  TemporaryFolder data, dir;
  // The byte 0xff cannot occur in UTF-8 text. Making this folder needs a file system that accepts
  // arbitrary bytes in names.
  const std::filesystem::path levels = std::filesystem::path(dir.path()) / "levels-\xff";
  std::filesystem::create_directory(levels);
  std::filesystem::copy_file(std::string(MORVATH_TEST_DATA_DIR) + "/levels/description_not_utf8.txt", levels / "1.txt");
  auto r = RunDriver("level 1\nprint\n", {"--data-dir", data.path(), "--levels-dir", levels.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto states = r.States();
  ASSERT_EQ(states.size(), 1u) << r.out;
  const std::string error = states[0]["levelError"].get<std::string>();
  EXPECT_NE(error.find("levels-\xef\xbf\xbd/1.txt:9: description: not valid UTF-8"), std::string::npos) << error;
}

}  // namespace
