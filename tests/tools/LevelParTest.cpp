// The level file's `par` line as the checker handles it: written where it belongs, kept byte for byte
// elsewhere, and a file whose par is not what the search finds fails the check until --write mends it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/levelcheck/LevelFiles.h"

namespace game::levelcheck {
namespace {

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct CliRun {
  int status = -1;
  std::string out;
};

CliRun RunChecker(const std::string& args) {
  CliRun run;
  FILE* pipe = popen((std::string("'") + LEVELCHECK_BINARY + "' " + args + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(LevelCheckPar, WithParReplacesTheLineOrPutsOneBeforeTheBoard) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"levelMoves: 9\npar: 3\nboard:\nE.\n", "levelMoves: 9\npar: 7\nboard:\nE.\n"},
      {"  par :  12\r\nboard:\r\nE.\r\n", "  par : 7\r\nboard:\r\nE.\r\n"},
      {"# par: in a comment\nlevelMoves: 9\nboard:\nE.\n", "# par: in a comment\nlevelMoves: 9\npar: 7\nboard:\nE.\n"},
      {"levelMoves: 9\r\nboard:\r\nE.\r\n", "levelMoves: 9\r\npar: 7\r\nboard:\r\nE.\r\n"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> out = WithPar(c.text, 7);
    ASSERT_TRUE(out) << c.text;
    EXPECT_EQ(*out, c.expected);
  }
  EXPECT_FALSE(WithPar("levelMoves: 4\n", 3));
}

// wrong-solution.txt is won in three swipes (right forward left); a par of 2 or 5 is refused, --write
// puts 3 in, and the mended file passes.
TEST(LevelCheckPar, AParTheSearchDisagreesWithFailsUntilWritten) {
  const std::string fixture = ReadText(std::string(MORVATH_TEST_DATA_DIR) + "/levelcheck/wrong-solution.txt");
  ASSERT_FALSE(fixture.empty());
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("levelcheck-par-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (int wrong : {2, 5}) {
    const std::filesystem::path file = dir / "wrong-par.txt";
    std::optional<std::string> text = WithPar(fixture, wrong);
    ASSERT_TRUE(text);
    std::ofstream(file, std::ios::binary) << *text;
    CliRun check = RunChecker("--no-replay '" + file.string() + "'");
    EXPECT_EQ(check.status, 1) << check.out;
    // The authored solution loses too; that is reported first and mended by the same --write.
    CliRun written = RunChecker("--no-replay --write '" + file.string() + "'");
    EXPECT_EQ(written.status, 0) << written.out;
    EXPECT_NE(written.out.find("par written: 3 (was " + std::to_string(wrong) + ")"), std::string::npos)
        << written.out;
    const std::string mended = ReadText(file);
    EXPECT_NE(mended.find("\npar: 3\n"), std::string::npos) << mended;
    CliRun again = RunChecker("--no-replay '" + file.string() + "'");
    EXPECT_EQ(again.status, 0) << again.out;
    // With the solution right and only the par wrong, the par is what fails.
    std::ofstream(file, std::ios::binary) << *WithPar(mended, wrong);
    CliRun parOnly = RunChecker("--no-replay '" + file.string() + "'");
    EXPECT_EQ(parOnly.status, 1) << parOnly.out;
    EXPECT_NE(parOnly.out.find("FAIL: par: the file says " + std::to_string(wrong) + ", the shortest win takes 3"),
              std::string::npos)
        << parOnly.out;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::levelcheck
