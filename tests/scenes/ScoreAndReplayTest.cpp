// Par and stars, and replay codes, played through the driver.
//
// Level 4 is won with "right forward left forward" (4 counted swipes). A copy of the shipped levels
// gives it "par: 4"; another copy changes its budget, which makes it another board for a replay code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/DriverRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::Shows;
using testing_support::TextOf;
using testing_support::RunDriver;
using testing_support::TemporaryFolder;

const char* kWin = "swipe right\nsettle\nwait 0.6\nswipe up\nsettle\nwait 0.6\nswipe left\nsettle\nwait 0.6\nswipe up\nsettle\nwait 9\n";
// The same win with its first turn taken back and made again (right, undo, right: one more counted swipe).
const char* kWinWithUndo =
    "swipe right\nsettle\nwait 0.6\npress Undo Button\nwait 0.6\nswipe right\nsettle\nwait 0.6\nswipe up\nsettle\nwait 0.6\n"
    "swipe left\nsettle\nwait 0.6\nswipe up\nsettle\nwait 9\n";

// The shipped levels, with level 4's file changed by `edit` (a line put after its budget).
void CopyLevels(const fs::path& to, const std::string& afterBudget, const std::string& budget = "levelMoves: 6") {
  fs::copy(MORVATH_ASSETS_DIR "/levels", to, fs::copy_options::recursive);
  std::ifstream in(to / "4.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  const size_t at = s.find("levelMoves: 6");
  ASSERT_NE(at, std::string::npos);
  s.replace(at, std::string("levelMoves: 6").size(), budget + "\n" + afterBudget);
  std::ofstream(to / "4.txt", std::ios::trunc) << s;
}

class ScoreAndReplayTest : public ::testing::Test {
 protected:
  void SetUp() override { CopyLevels(levels.Path() / "levels", "par: 4"); }
  std::vector<json> Play(const std::string& script, const std::string& ads = "never") {
    auto r = RunDriver(script, {"--data-dir", data.path(), "--levels-dir", (levels.Path() / "levels").string(), "--ads", ads});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.States();
  }
  TemporaryFolder data;
  TemporaryFolder levels;
};

TEST_F(ScoreAndReplayTest, TheCompleteScreenScoresTheWinAgainstPar) {
  auto s = Play(std::string("level 4\nprint\n") + kWin + "print\n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(TextOf(s[0], "Par"), "PAR 4") << "the HUD shows par beside the moves";
  EXPECT_TRUE(Shows(s[1], "Level Complete"));
  EXPECT_EQ(TextOf(s[1], "Level Complete Stars"), "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85");
  EXPECT_EQ(TextOf(s[1], "Level Complete Result"), "4 swipes \xC2\xB7 par 4 \xC2\xB7 best 4");
  EXPECT_EQ(s[1]["levelResults"]["4"], (json{{"best", 4}, {"stars", 3}}));
  EXPECT_EQ(s[1]["prefs"]["LevelsUnlocked"], 5);
}

TEST_F(ScoreAndReplayTest, UndoRefundsNoSwipeAndTheBestIsKept) {
  // First a win in 5 (2 stars), then one in 4 (3 stars), then one in 5 again: the best stays 4 and 3.
  auto s = Play(std::string("level 4\n") + kWinWithUndo + "print\nlevel 4\n" + kWin + "print\nlevel 4\n" + kWinWithUndo + "print\n");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0]["attempt"]["swipes"], 5);
  EXPECT_EQ(s[0]["attempt"]["stars"], 2);
  EXPECT_EQ(TextOf(s[0], "Level Complete Stars"), "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x86");
  EXPECT_EQ(s[0]["levelResults"]["4"], (json{{"best", 5}, {"stars", 2}}));
  EXPECT_EQ(s[1]["levelResults"]["4"], (json{{"best", 4}, {"stars", 3}}));
  EXPECT_EQ(s[2]["attempt"]["stars"], 2);
  EXPECT_EQ(s[2]["levelResults"]["4"], (json{{"best", 4}, {"stars", 3}}));
}

TEST_F(ScoreAndReplayTest, OlderPreferenceFilesLoadUnchangedAndTilesShowStars) {
  // A file from before the per-level results: its values stay, the results read as none.
  std::ofstream(data.Path() / "preferences.json") << R"({"LevelsUnlocked": 9, "SoundStatus": 0, "SolutionTutorial": 1})";
  auto s = Play("scene MainMenu\nframes 2\nprint\npref set LevelStars_2 2\nframes 1\nprint\n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]["prefs"]["LevelsUnlocked"], 9);
  EXPECT_EQ(s[0]["prefs"]["SoundStatus"], 0);
  EXPECT_EQ(s[0]["prefs"]["SolutionTutorial"], 1);
  EXPECT_TRUE(s[0]["levelResults"].empty());
  EXPECT_EQ(TextOf(s[0], "Level 2 Stars"), "");
  EXPECT_EQ(TextOf(s[1], "Level 2 Stars"), "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x86");
}

TEST_F(ScoreAndReplayTest, AReplayCodeWatchedPlaysTheSameWinAndKeepsNothing) {
  // Won with an undo and a freeze bought with an advert; the code is shared, then watched from the menu.
  const std::string script = std::string("level 4\nswipe right\nsettle\nwait 0.6\npress Undo Button\nwait 0.6\n") +
                             "press Freeze Button\npress Rescue Offer Watch\nad watch\nwait 0.6\n" +
                             "swipe right\nsettle\nwait 0.6\nswipe up\nsettle\nwait 0.6\nswipe left\nsettle\nwait 0.6\n" +
                             "swipe up\nsettle\nwait 9\npress Share Replay\nprint\n" +
                             "scene MainMenu\nframes 2\npress Watch Replay\nwait 2\nprint\nwait 40\nprint\n";
  auto s = Play(script, "always");
  ASSERT_EQ(s.size(), 3u);
  const json& won = s[0];
  ASSERT_TRUE(won["attempt"]["won"]);
  const std::string code = won["attempt"]["code"];
  EXPECT_EQ(won["clipboard"], code);
  EXPECT_NE(TextOf(won, "Share Replay Notice").find(code), std::string::npos);
  std::vector<std::string> kinds;
  for (const auto& e : won["attempt"]["events"]) kinds.push_back(e["kind"]);
  EXPECT_EQ(kinds, (std::vector<std::string>{"right", "undo", "freeze", "right", "forward", "left", "forward"}));

  const json& watching = s[1];
  EXPECT_EQ(watching["scene"], "GamePlay");
  EXPECT_EQ(watching["replay"]["events"], 7);
  EXPECT_EQ(watching["attempt"]["seed"], won["attempt"]["seed"]);
  EXPECT_TRUE(Shows(watching, "Replay Banner"));

  const json& watched = s[2];
  EXPECT_EQ(watched["replay"]["finished"], true);
  EXPECT_TRUE(Shows(watched, "Level Complete"));
  EXPECT_EQ(watched["attempt"]["swipes"], won["attempt"]["swipes"]);
  EXPECT_EQ(watched["player"]["cell"], won["player"]["cell"]);
  EXPECT_EQ(watched["levelResults"], won["levelResults"]) << "watching a replay stores no result";
  EXPECT_EQ(watched["prefs"], won["prefs"]);
}

TEST_F(ScoreAndReplayTest, ABadCodeSaysWhatIsWrongAndChangesNothing) {
  // A real code, made on the par-4 copy of level 4, then watched against a changed level 4.
  auto made = Play(std::string("level 4\n") + kWin + "print\n");
  ASSERT_EQ(made.size(), 1u);
  const std::string code = made[0]["attempt"]["code"];
  std::string typo = code;
  typo[6] = typo[6] == 'A' ? 'B' : 'A';

  TemporaryFolder changed;
  CopyLevels(changed.Path() / "levels", "par: 4", "levelMoves: 7");
  struct Case {
    std::string code;
    std::string levelsDir;
    const char* says;
  };
  const Case cases[] = {
      {"not a code", (levels.Path() / "levels").string(), "not a replay code"},
      {typo, (levels.Path() / "levels").string(), "mistyped"},
      {code, (changed.Path() / "levels").string(), "another board"},
  };
  for (const Case& c : cases) {
    TemporaryFolder fresh;
    auto r = RunDriver("scene MainMenu\nframes 2\nprint\nreplay watch " + c.code + "\nwait 2\nprint\n",
                       {"--data-dir", fresh.path(), "--levels-dir", c.levelsDir, "--ads", "never"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = r.States();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1]["scene"], "MainMenu") << c.code;
    EXPECT_TRUE(Shows(s[1], "Replay Notice")) << c.code;
    EXPECT_NE(TextOf(s[1], "Replay Notice Text").find(c.says), std::string::npos) << TextOf(s[1], "Replay Notice Text");
    EXPECT_EQ(s[1]["prefs"], s[0]["prefs"]) << c.code;
    EXPECT_EQ(s[1]["constants"]["CURRENT_LEVEL"], s[0]["constants"]["CURRENT_LEVEL"]) << c.code;
  }
}

}  // namespace
