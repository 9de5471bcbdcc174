// The data folder as the game finds it: values out of range in the preferences, and something other
// than a file (a named pipe, a link to somebody else's file, a folder) where the game keeps each of its
// files. The game starts, plays and saves every time, never waits on a pipe, never writes through a
// link, and moves what it found aside with a message naming it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/DriverRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunDriver;
using testing_support::TemporaryFolder;

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The entries of `folder` whose names start with `prefix`.
std::vector<fs::path> EntriesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

// Starts the game, turns the sound off, goes to the background and back (the week of reminders is
// scheduled) and prints: every file of the data folder is read and written once.
const char* const kTouchEveryFile = "scene Splash\nframes 90\npref set SoundStatus 0\napp pause\napp resume\nprint\n";

enum class Planted { pipe, link, folder };

TEST(DataFolder, SomethingOtherThanAFileInPlaceOfEachFileIsMovedAsideAndTheGameGoesOn) {
  struct Case {
    const char* file;
    Planted planted;
    const char* named;    // how the message names it
    const char* written;  // what the game's own new file holds
  };
  const Case cases[] = {
      {"preferences.json", Planted::pipe, "is a named pipe (FIFO), not a file", "\"SoundStatus\": 0"},
      {"preferences.json", Planted::link, "is a symbolic link, not a file", "\"SoundStatus\": 0"},
      {"preferences.json", Planted::folder, "is a folder, not a file", "\"SoundStatus\": 0"},
      {"analytics.log", Planted::pipe, "is a named pipe (FIFO), not a file", "activate_app"},
      {"analytics.log", Planted::link, "is a symbolic link, not a file", "activate_app"},
      {"analytics.log", Planted::folder, "is a folder, not a file", "activate_app"},
      {"notifications.json", Planted::pipe, "is a named pipe (FIFO), not a file", "\"notifications\""},
      {"notifications.json", Planted::link, "is a symbolic link, not a file", "\"notifications\""},
      {"notifications.json", Planted::folder, "is a folder, not a file", "\"notifications\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.named);
    TemporaryFolder data("planted"), elsewhere("decoy");
    const fs::path entry = data.Path() / c.file, decoy = elsewhere.Path() / "decoy";
    std::ofstream(decoy) << "somebody else's file\n";
    ASSERT_EQ(::chmod(decoy.c_str(), 0644), 0);
    switch (c.planted) {
      case Planted::pipe: ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); break;
      case Planted::link: fs::create_symlink(decoy, entry); break;
      case Planted::folder: fs::create_directory(entry); break;
    }

    const auto r = RunDriver(kTouchEveryFile, {"--data-dir", data.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.States().size(), 1u);
    EXPECT_EQ(r.States()[0]["prefs"]["SoundStatus"], 0);

    // Moved aside as it was (the link itself, still pointing at the decoy), and named in the log.
    const std::vector<fs::path> aside = EntriesStartingWith(data.Path(), std::string(c.file) + ".set-aside-");
    ASSERT_EQ(aside.size(), 1u);
    const fs::file_status kept = fs::symlink_status(aside[0]);
    switch (c.planted) {
      case Planted::pipe: EXPECT_EQ(kept.type(), fs::file_type::fifo); break;
      case Planted::link: EXPECT_EQ(fs::read_symlink(aside[0]), decoy); break;
      case Planted::folder: EXPECT_EQ(kept.type(), fs::file_type::directory); break;
    }
    EXPECT_NE(r.err.find("\"" + entry.string() + "\" " + c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(aside[0].string()), std::string::npos) << r.err;

    // The game's own file in its place; the decoy neither written nor changed in mode.
    EXPECT_EQ(fs::symlink_status(entry).type(), fs::file_type::regular);
    EXPECT_NE(FileText(entry).find(c.written), std::string::npos) << FileText(entry);
    EXPECT_EQ(FileText(decoy), "somebody else's file\n");
    struct stat st {};
    ASSERT_EQ(::stat(decoy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
  }
}

// The data folder itself may be reached through a link (a home folder on another disk): only the last
// part of each file's path is checked.
TEST(DataFolder, AFolderReachedThroughALinkWorksAsBefore) {
  TemporaryFolder place("real-data");
  const fs::path real = place.Path() / "real", link = place.Path() / "link";
  fs::create_directory(real);
  fs::create_directory_symlink(real, link);
  const auto r = RunDriver(kTouchEveryFile, {"--data-dir", link.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("not a file"), std::string::npos) << r.err;
  for (const char* file : {"preferences.json", "analytics.log", "notifications.json"})
    EXPECT_EQ(fs::symlink_status(real / file).type(), fs::file_type::regular) << file;
  EXPECT_NE(FileText(real / "preferences.json").find("\"SoundStatus\": 0"), std::string::npos);
}

// An analytics log the player already has keeps its mode: only a file the game makes is made private.
TEST(DataFolder, AnExistingAnalyticsLogKeepsItsModeAndANewOneIsPrivate) {
  TemporaryFolder data("analytics-mode");
  std::ofstream(data.Path() / "analytics.log") << "";
  ASSERT_EQ(::chmod((data.Path() / "analytics.log").c_str(), 0644), 0);
  ASSERT_EQ(RunDriver(kTouchEveryFile, {"--data-dir", data.path()}).exitCode, 0);
  struct stat st {};
  ASSERT_EQ(::stat((data.Path() / "analytics.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_NE(FileText(data.Path() / "analytics.log").find("activate_app"), std::string::npos);

  TemporaryFolder fresh("analytics-new");
  ASSERT_EQ(RunDriver(kTouchEveryFile, {"--data-dir", fresh.path()}).exitCode, 0);
  ASSERT_EQ(::stat((fresh.Path() / "analytics.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "only the player may read what would be reported";
}

// Stored values out of range: PLAY opens a level that exists, and nothing earned is lowered.
TEST(DataFolder, AnUnlockOutOfRangeIsBroughtIntoRangeAndPlayOpensALevel) {
  struct Case {
    const char* stored;
    int level;
  };
  for (const Case& c : {Case{"0", 1}, Case{"-5", 1}, Case{"36", 35}, Case{"2147483647", 35}}) {
    SCOPED_TRACE(c.stored);
    TemporaryFolder data("unlock-range");
    std::ofstream(data.Path() / "preferences.json") << "{\"LevelsUnlocked\": " << c.stored << "}";
    const auto r = RunDriver("scene MainMenu\npress Play Button\nframes 120\nprint\n", {"--data-dir", data.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto states = r.States();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["scene"], "GamePlay");
    EXPECT_EQ(states[0]["constants"]["CURRENT_LEVEL"], c.level);
    EXPECT_FALSE(testing_support::Shows(states[0], "Level Error"));
    EXPECT_EQ(states[0]["prefs"]["LevelsUnlocked"], c.level);
    EXPECT_NE(r.err.find(std::string("Preference LevelsUnlocked stored as ") + c.stored + " is outside 1 to 35"),
              std::string::npos)
        << r.err;
  }
}

TEST(DataFolder, TheDriverRefusesValuesOutOfRange) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"pref set LevelsUnlocked 0", "line 1: LevelsUnlocked takes 1 to 35, not 0"},
      {"pref set LevelsUnlocked 2147483647", "line 1: LevelsUnlocked takes 1 to 35, not 2147483647"},
      {"pref set SoundStatus 2", "line 1: SoundStatus takes 0 to 1, not 2"},
      {"pref set LevelStars_4 4", "line 1: LevelStars_4 takes 0 to 3, not 4"},
      {"pref set LevelBest_6 3", "line 1: LevelBest_6 takes 0 (none) or 8 to 999, not 3"},
  };
  for (const Case& c : cases) {
    TemporaryFolder data("pref-range");
    const auto r = RunDriver(std::string(c.line) + "\n", {"--data-dir", data.path()});
    EXPECT_EQ(r.exitCode, 2) << c.line;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(data.Path() / "preferences.json")) << c.line;
  }
  TemporaryFolder data("pref-range");
  EXPECT_EQ(RunDriver("pref set LevelBest_6 8\npref set LevelsUnlocked 35\n", {"--data-dir", data.path()}).exitCode, 0);
}

}  // namespace

namespace {

int TimesTold(const std::string& log) {
  int n = 0;
  for (size_t at = 0; (at = log.find("told the player that progress could not be saved", at)) != std::string::npos; ++at)
    ++n;
  return n;
}

// A save that fails is shown on screen, once for a run of failures, and again when a save has succeeded
// in between; the game plays on and the progress goes into the next save that works.
TEST(DataFolder, AFailedSaveIsShownOnScreenOnceUntilASaveSucceedsAgain) {
  TemporaryFolder place("save-fails");
  const fs::path data = place.Path() / "data";
  fs::create_directory(data);
  testing_support::DriverSession game({"--data-dir", data.string()});
  ASSERT_TRUE(game.started());
  game.Send("scene MainMenu\npref set SoundStatus 0\n");
  EXPECT_FALSE(testing_support::Shows(game.State(), "Save Notice"));

  // The folder goes (a disk unplugged): two changes fail, the banner shows once.
  fs::rename(data, place.Path() / "gone");
  std::ofstream(data) << "a file where the folder was";
  game.Send("pref set MusicStatus 0\nframes 1\n");
  const nlohmann::json failed = game.State();
  EXPECT_TRUE(testing_support::Shows(failed, "Save Notice"));
  EXPECT_EQ(testing_support::TextOf(failed, "Save Notice Text"),
            "Your progress could not be saved: the save folder cannot be written to.\n"
            "You can play on: the game tries again with the next change.");
  game.Send("level 5\nframes 30\npref set AimPreview 0\nframes 5\n");
  const nlohmann::json playing = game.State();
  EXPECT_EQ(playing["scene"], "GamePlay") << "the game goes on";
  EXPECT_TRUE(testing_support::Shows(playing, "Save Notice")) << "over the gameplay scene too";

  // Back again: the next change saves everything kept meanwhile; a later failure is shown again.
  fs::remove(data);
  fs::rename(place.Path() / "gone", data);
  game.Send("pref set DeadEndWarning 0\n");
  game.State();
  EXPECT_NE(FileText(data / "preferences.json").find("\"MusicStatus\": 0"), std::string::npos);
  EXPECT_NE(FileText(data / "preferences.json").find("\"AimPreview\": 0"), std::string::npos);
  fs::rename(data, place.Path() / "gone");
  std::ofstream(data) << "a file again";
  game.Send("pref set SoundStatus 1\nframes 1\n");
  game.State();
  EXPECT_EQ(game.Finish(), 0);
  EXPECT_EQ(TimesTold(game.Log()), 2) << game.Log();
}

TEST(DataFolder, NoSaveFolderAtAllIsShownOnScreenAtTheFirstChange) {
  TemporaryFolder place("no-folder");
  std::ofstream(place.Path() / "file") << "not a folder";
  const auto r = RunDriver("scene MainMenu\npref set SoundStatus 0\nframes 1\nprint\n",
                           {"--data-dir", (place.Path() / "file" / "data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(testing_support::TextOf(r.States()[0], "Save Notice Text"),
            "Your progress could not be saved: the game cannot make its save folder.\n"
            "You can play on: the game tries again with the next change.");
}

}  // namespace
