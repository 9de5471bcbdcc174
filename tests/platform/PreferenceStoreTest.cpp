// Tests of the preference store: defaults, write-through and reopening, the strict file format, corrupt
// files kept aside, writers killed in the middle of a save, and locations that cannot be written.
#include "platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/DataFile.h"
#include "platform/Log.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_support::TemporaryFolder;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Makes `file` look an hour old.
void Age(const fs::path& file) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// The names in `folder` that start with `prefix`.
std::vector<fs::path> EntriesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class PreferenceStoreTest : public testing::Test {
 protected:
  fs::path File() const { return folder_.Path() / "preferences.json"; }

  TemporaryFolder folder_;
};

TEST_F(PreferenceStoreTest, AFreshInstallHasNoKeysAndEveryDefaultApplies) {
  LogCapture log;
  PreferenceStore store;
  store.Open(File());
  EXPECT_FALSE(store.HasKey("LevelsUnlocked"));
  EXPECT_EQ(store.GetInt("LevelsUnlocked", 1), 1);
  EXPECT_EQ(store.GetInt("MusicStatus", 1), 1);
  EXPECT_EQ(store.GetInt("RateUs", 0), 0);
  EXPECT_TRUE(store.Values().empty());
  EXPECT_FALSE(fs::exists(File())) << "reading must not create the file";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, ValuesAreWrittenAtOnceAndSurviveReopening) {
  const std::vector<std::pair<std::string, int>> values = {
      {"LevelsUnlocked", 7},          {"MusicStatus", 0},     {"lowest", INT_MIN}, {"highest", INT_MAX},
      {"with \"quotes\" and \\", -1}, {"caf\xC3\xA9", 2},     {"line\nbreak", 3},  {"", 4},
  };
  {
    PreferenceStore store;
    store.Open(File());
    for (const auto& [key, value] : values) store.SetInt(key, value);
    store.SetInt("LevelsUnlocked", 8);  // overwrite
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    EXPECT_TRUE(store.LastSaveSucceeded());
    // No flush and no destructor needed: each set is already on disk.
    PreferenceStore reader;
    reader.Open(File());
    EXPECT_EQ(reader.GetInt("LevelsUnlocked", 1), 8);
    EXPECT_FALSE(reader.HasKey("gone"));
  }
  PreferenceStore reopened;
  reopened.Open(File());
  for (const auto& [key, value] : values) {
    if (key == "LevelsUnlocked") continue;
    EXPECT_TRUE(reopened.HasKey(key)) << key;
    EXPECT_EQ(reopened.GetInt(key, 12345), value) << key;
  }
  EXPECT_EQ(reopened.Values().size(), values.size());

  reopened.DeleteAll();
  PreferenceStore afterDeleteAll;
  afterDeleteAll.Open(File());
  EXPECT_TRUE(afterDeleteAll.Values().empty());
}

TEST_F(PreferenceStoreTest, TheFileIsOneSortedKeyPerLine) {
  PreferenceStore store;
  store.Open(File());
  store.SetInt("SoundStatus", 0);
  store.SetInt("LevelsUnlocked", 3);
  EXPECT_EQ(ReadFile(File()), "{\n  \"LevelsUnlocked\": 3,\n  \"SoundStatus\": 0\n}\n");
  store.DeleteAll();
  EXPECT_EQ(ReadFile(File()), "{}\n");
}

TEST_F(PreferenceStoreTest, AMissingDataFolderIsCreatedOnTheFirstSave) {
  const fs::path nested = folder_.Path() / "data" / "morvaths-maze" / "preferences.json";
  PreferenceStore store;
  store.Open(nested);
  store.SetInt("RateUs", 1);
  EXPECT_TRUE(store.LastSaveSucceeded());
  EXPECT_EQ(ReadFile(nested), "{\n  \"RateUs\": 1\n}\n");
}

// Files the game reads, each with what it holds; an older file, written before the reader was strict,
// reads as it always did.
struct GoodFile {
  const char* what;
  std::string text;
  PreferenceMap values;
  std::vector<std::string> ignoredKeys;
};

// (One file a row, as the reader meets them: clang-format leaves the tables as they are.)
// clang-format off
const std::vector<GoodFile>& GoodFiles() {
  static const std::vector<GoodFile> files = {
      {"empty object", "{}", {}, {}},
      {"written by the game", "{\n  \"LevelsUnlocked\": 3,\n  \"SoundStatus\": 0\n}\n", {{"LevelsUnlocked", 3}, {"SoundStatus", 0}}, {}},
      {"any white space", " \r\n\t{ \"a\" : -5 , \"b\":0}\n", {{"a", -5}, {"b", 0}}, {}},
      {"32-bit extremes and escapes", "{\"\\u00e9\\ud83d\\ude00\\n\": 2147483647, \"m\": -2147483648}",
       {{"\xC3\xA9\xF0\x9F\x98\x80\n", INT_MAX}, {"m", INT_MIN}}, {}},
      {"minus zero", "{\"a\": -0}", {{"a", 0}}, {}},
      {"older writer's escapes", "{\"\\u0008\\u000c\\u001f\": 1, \"\\/\": 2}", {{"\b\f\x1f", 1}, {"/", 2}}, {}},
      {"a key that is not UTF-8 is left out, the rest kept", "{\"LevelsUnlocked\": 9,\n \"bad\xC3\x28key\": 1}",
       {{"LevelsUnlocked", 9}}, {"the key at line 2, column 2 is not UTF-8 text"}},
      {"texts, escapes read", "{\"KeptAttempt\": \"6 63 MM2-80RW\", \"e\": \"\", \"q\": \"\\\"\\u00e9\"}",
       {{"KeptAttempt", "6 63 MM2-80RW"}, {"e", ""}, {"q", "\"\xC3\xA9"}}, {}},
      {"a text that is not UTF-8 is left out, the rest kept", "{\"a\": 1,\n  \"t\": \"x\xFFy\"}", {{"a", 1}},
       {"the text of the key at line 2, column 3 is not UTF-8 text"}},
  };
  return files;
}
// clang-format on

// Files the game refuses, each with the exact message: what is wrong, at which line and column.
struct BadFile {
  std::string text;
  std::string error;
};

// clang-format off
const std::vector<BadFile>& BadFiles() {
  static const std::vector<BadFile> files = {
      // Emptied, or not an object at the top.
      {"", "the file is empty; expected a JSON object at line 1, column 1"},
      {"   \n", "the file is empty; expected a JSON object at line 2, column 1"},
      {"[1, 2]", "expected '{' to open the object at line 1, column 1"},
      {"\n 5", "expected '{' to open the object at line 2, column 2"},
      {"\"LevelsUnlocked\"", "expected '{' to open the object at line 1, column 1"},
      // Duplicate keys: the second one is named where it stands.
      {"{\"a\": 1, \"a\": 2}", "duplicate key \"a\" at line 1, column 10"},
      {"{\n  \"LevelsUnlocked\": 12,\n  \"LevelsUnlocked\": 3\n}\n", "duplicate key \"LevelsUnlocked\" at line 3, column 3"},
      {"{\"\\u0041\": 1, \"A\": 2}", "duplicate key \"A\" at line 1, column 15"},
      // Values that are not integers, or not 32-bit ones.
      {"{\"a\": 1.5}", "the value of \"a\" is not an integer (found 1.5) at line 1, column 7"},
      {"{\"a\": 1e3}", "the value of \"a\" is not an integer (found 1e3) at line 1, column 7"},
      {"{\"a\": 2.0}", "the value of \"a\" is not an integer (found 2.0) at line 1, column 7"},
      {"{\"a\": null}", "the value of \"a\" is not an integer (found null) at line 1, column 7"},
      {"{\"a\": true}", "the value of \"a\" is not an integer (found true) at line 1, column 7"},
      {"{\"a\": {\"b\": 1}}", "the value of \"a\" is not an integer (found an object) at line 1, column 7"},
      {"{\"a\": [1]}", "the value of \"a\" is not an integer (found an array) at line 1, column 7"},
      {"{\"a\": 2147483648}", "the value of \"a\" is outside the 32-bit integer range at line 1, column 7"},
      {"{\"a\": -2147483649}", "the value of \"a\" is outside the 32-bit integer range at line 1, column 7"},
      {"{\"a\": 99999999999999999999999}", "the value of \"a\" is outside the 32-bit integer range at line 1, column 7"},
      {"{\"line\\nbreak\": 0.5}", "the value of \"line\\nbreak\" is not an integer (found 0.5) at line 1, column 17"},
      {"{\n  \"LevelsUnlocked\": 3,\n  \"MusicStatus\": on\n}\n",
       "syntax error while parsing value - invalid literal; last read: '\"MusicStatus\": o' at line 3, column 18"},
      // Broken JSON, in nlohmann's words.
      {"{\"a\": 01}", "syntax error while parsing object - unexpected number literal; expected '}' at line 1, column 8"},
      {"{a: 1}", "syntax error while parsing object key - invalid literal; last read: '{a'; expected string literal at line 1, column 2"},
      {"{\"a\": 1,}", "syntax error while parsing object key - unexpected '}'; expected string literal at line 1, column 9"},
      {"{\"a\" 1}", "syntax error while parsing object separator - unexpected number literal; expected ':' at line 1, column 6"},
      {"{\"a\": 1", "syntax error while parsing object - unexpected end of input; expected '}' at line 1, column 8"},
      {"{\"a\": 1} {}", "syntax error while parsing value - unexpected '{'; expected end of input at line 1, column 10"},
      {"{\"a\nb\": 1}", "syntax error while parsing object key - invalid string: control character U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"a<U+000A>'; expected string literal at line 1, column 4"},
      {"{\"\\q\": 1}", "syntax error while parsing object key - invalid string: forbidden character after backslash; last read: '\"\\q'; expected string literal at line 1, column 4"},
      {"{\"\\ud83d\": 1}", "syntax error while parsing object key - invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\ud83d\"'; expected string literal at line 1, column 9"},
      {"{\"\\u12\": 1}", "syntax error while parsing object key - invalid string: '\\u' must be followed by 4 hex digits; last read: '\"\\u12\"'; expected string literal at line 1, column 7"},
      {"{\"abc", "syntax error while parsing object key - invalid string: missing closing quote; last read: '\"abc'; expected string literal at line 1, column 6"},
      {"{\"a\": 1 /* no comments */}", "syntax error while parsing object - invalid literal; last read: '1 /'; expected '}' at line 1, column 9"},
      // Bytes that are no text.
      {"{\"a\": 1}\xFF", "unexpected byte 0xFF, which is not UTF-8 text at line 1, column 9"},
      {std::string("{\"a\": 1}\0{}", 11), "a NUL byte, which has no place in the file at line 1, column 9"},
      {std::string("{\"a\0\": 1}", 9), "a NUL byte, which has no place in the file at line 1, column 4"},
      {std::string("\0\xff\xfe garbage", 11), "a NUL byte, which has no place in the file at line 1, column 1"},
  };
  return files;
}
// clang-format on

TEST(PreferenceTextTest, GoodFilesReadAsTheyAlwaysDid) {
  for (const GoodFile& file : GoodFiles()) {
    SCOPED_TRACE(file.what);
    std::string error;
    std::vector<std::string> ignored;
    const std::optional<PreferenceMap> parsed = ParsePreferenceText(file.text, &error, &ignored);
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_EQ(*parsed, file.values);
    EXPECT_EQ(ignored, file.ignoredKeys);
  }
}

TEST(PreferenceTextTest, BadFilesAreRefusedWithWhatIsWrongAndWhere) {
  for (const BadFile& file : BadFiles()) {
    SCOPED_TRACE(file.text);
    std::string error;
    EXPECT_FALSE(ParsePreferenceText(file.text, &error).has_value());
    EXPECT_EQ(error, file.error);
  }
}

TEST(PreferenceTextTest, AnyKeysAndTextsComeBackUnchanged) {
  PreferenceMap values = {{"", 0},
                          {"\"\\/", 1},
                          {"\b\f\n\r\t", 2},
                          {std::string("\x01\x1f", 2), 3},
                          {std::string("nul\0inside", 10), 4},
                          {"\xE2\x82\xAC \xF0\x9F\x98\x80", -4},
                          {"text", std::string("\"\\/\b\n\x01 \xE2\x82\xAC\0end", 13)},
                          {"empty", ""}};
  const std::optional<PreferenceMap> parsed = ParsePreferenceText(FormatPreferenceText(values));
  ASSERT_TRUE(parsed.has_value()) << FormatPreferenceText(values);
  EXPECT_EQ(*parsed, values);
}

// Whatever is wrong with the file, what it holds is never lost: its bytes are kept aside under a name the
// log gives, with the message of the table, and the next save starts a good file beside it.
TEST_F(PreferenceStoreTest, ABadFileIsKeptAsideWithItsBytesAndTheDefaultsApply) {
  for (const BadFile& file : BadFiles()) {
    SCOPED_TRACE(file.text);
    WriteFile(File(), file.text);
    LogCapture log;
    PreferenceStore store;
    store.Open(File());

    EXPECT_TRUE(store.Values().empty());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", 1), 1);
    EXPECT_FALSE(fs::exists(File()));
    const std::vector<fs::path> kept = EntriesStartingWith(folder_.Path(), "preferences.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), file.text);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences file \"" + File().string() + "\" is unreadable or corrupt (" +
                                                  file.error + "); kept it as \"" + kept[0].string() + "\""));

    store.SetInt("LevelsUnlocked", 2);
    EXPECT_TRUE(store.LastSaveSucceeded());
    EXPECT_EQ(ReadFile(File()), "{\n  \"LevelsUnlocked\": 2\n}\n");
    EXPECT_EQ(ReadFile(kept[0]), file.text);

    fs::remove(kept[0]);
    fs::remove(File());
  }
}

TEST_F(PreferenceStoreTest, AnOverlongFileIsKeptAsideToo) {
  WriteFile(File(), "{\"LevelsUnlocked\": 7" + std::string(FilePreferenceBackend::kMaximumFileSize, ' ') + "}");
  LogCapture log;
  PreferenceStore store;
  store.Open(File());
  EXPECT_TRUE(store.Values().empty());
  EXPECT_EQ(EntriesStartingWith(folder_.Path(), "preferences.json.corrupt-").size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "larger than 1048576 bytes"));
}

TEST_F(PreferenceStoreTest, EachCorruptFileGetsItsOwnKeptCopy) {
  // Both within the same second, usually: the second copy must not replace the first.
  for (const std::string text : {"first damage", "second damage"}) {
    WriteFile(File(), text);
    LogCapture log;
    PreferenceStore store;
    store.Open(File());
  }
  const std::vector<fs::path> kept = EntriesStartingWith(folder_.Path(), "preferences.json.corrupt-");
  ASSERT_EQ(kept.size(), 2u);
  std::vector<std::string> contents = {ReadFile(kept[0]), ReadFile(kept[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(PreferenceStoreTest, LeftoverTemporaryFilesAreRemovedAndNeverRead) {
  WriteFile(File(), "{\"LevelsUnlocked\": 4}");
  const fs::path leftover = folder_.Path() / "preferences.json.tmp-Ab12Cd";
  WriteFile(leftover, "{\"LevelsUnlocked\": 35}");
  Age(leftover);
  // One as fresh as a save in progress stays, whoever made it: it may be another copy's.
  const fs::path fresh = folder_.Path() / "preferences.json.tmp-Ef34Gh";
  WriteFile(fresh, "{\"LevelsUnlocked\": 35}");
  const fs::path unrelated = folder_.Path() / "notifications.json.tmp-Ab12Cd";
  WriteFile(unrelated, "{}");
  PreferenceStore store;
  store.Open(File());
  EXPECT_EQ(store.GetInt("LevelsUnlocked", 1), 4);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(unrelated));
}

// A second copy of the game starting again and again on the same folder (each start tidies the folder)
// while the first saves: every save of the first goes through, and the file is whole at the end.
TEST_F(PreferenceStoreTest, ASecondCopyStartingRepeatedlyNeverBreaksTheFirstCopysSaves) {
  {
    PreferenceStore first;
    first.Open(File());
    first.SetInt("LevelsUnlocked", 1);
  }
  int stopPipe[2];
  ASSERT_EQ(::pipe(stopPipe), 0);
  const pid_t second = ::fork();
  ASSERT_GE(second, 0);
  if (second == 0) {
    ::close(stopPipe[1]);
    ::alarm(60);
    ::fcntl(stopPipe[0], F_SETFL, O_NONBLOCK);
    for (char c = 0; ::read(stopPipe[0], &c, 1) != 1;) {
      FilePreferenceBackend starting(File());
      starting.Load();
    }
    ::_exit(0);
  }
  ::close(stopPipe[0]);
  PreferenceStore first;
  first.Open(File());
  int failed = 0;
  constexpr int kSaves = 1500;
  for (int i = 0; i < kSaves; ++i) {
    first.SetInt("LevelsUnlocked", i % 35 + 1);
    if (!first.LastSaveSucceeded()) ++failed;
  }
  ASSERT_EQ(::write(stopPipe[1], "x", 1), 1);
  ::close(stopPipe[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(failed, 0) << "saves lost while the second copy started";
  std::string error;
  const std::optional<PreferenceMap> left = ParsePreferenceText(ReadFile(File()), &error);
  ASSERT_TRUE(left.has_value()) << error;
  EXPECT_EQ(left->at("LevelsUnlocked"), PreferenceValue((kSaves - 1) % 35 + 1));
}

// A file the game may not read is not damaged: it stays where it is, untouched, nothing is saved over
// it, and the log says why. (Run as an unprivileged user: root reads every file.)
TEST_F(PreferenceStoreTest, AFileThatMayNotBeReadIsKeptAndNeverSavedOver) {
  WriteFile(File(), "{\"LevelsUnlocked\": 17}");
  ASSERT_EQ(::chmod(File().c_str(), 0), 0);
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0777), 0);
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    std::vector<std::string> lines;
    Log::SetSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    PreferenceStore store;
    store.Open(File());
    if (store.GetInt("LevelsUnlocked", 1) != 1) ::_exit(11);  // defaults for this run
    store.SetInt("LevelsUnlocked", 2);
    store.SetInt("RateUs", 1);
    if (store.LastSaveSucceeded()) ::_exit(12);  // never saved over the file
    if (lines.empty() || lines[0].find("cannot be read") == std::string::npos ||
        lines[0].find("kept as it is") == std::string::npos)
      ::_exit(13);
    // Each save says why it did not save, once, and never calls the file damaged.
    if (lines.size() != 2 || lines[1].find("may not be read") == std::string::npos) ::_exit(14);
    for (const std::string& line : lines)
      if (line.find("damaged") != std::string::npos || line.find("corrupt") != std::string::npos) ::_exit(15);
    if (store.SaveProblem().find("may not read") == std::string::npos) ::_exit(16);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
  ASSERT_EQ(::chmod(File().c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(File()), "{\"LevelsUnlocked\": 17}") << "the file is untouched";
  EXPECT_TRUE(EntriesStartingWith(folder_.Path(), "preferences.json.corrupt-").empty()) << "not taken for corrupt";
}

// Every save takes the data folder's lock: while another copy holds it, a save waits a moment and then
// gives up (the value kept in memory), and the next save carries it.
TEST_F(PreferenceStoreTest, SavesTakeTheFoldersLockAndWaitForAnotherHolder) {
  PreferenceStore store;
  store.Open(File());
  store.SetInt("LevelsUnlocked", 2);
  int held[2], release[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::alarm(60);
    FolderLock lock(folder_.Path());
    char c = lock.held() ? 'h' : 'x';
    if (::write(held[1], &c, 1) != 1) ::_exit(3);
    ::read(release[0], &c, 1);
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(held[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'h');
  LogCapture log;
  store.SetInt("LevelsUnlocked", 3);
  EXPECT_FALSE(store.LastSaveSucceeded());
  EXPECT_EQ(store.SaveProblem(), "another copy of the game is busy saving");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot lock its folder"));
  EXPECT_EQ(ReadFile(File()), "{\n  \"LevelsUnlocked\": 2\n}\n") << "nothing written while another holds the lock";
  ASSERT_EQ(::write(release[1], "r", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  store.SetInt("RateUs", 1);
  EXPECT_TRUE(store.LastSaveSucceeded());
  EXPECT_EQ(ReadFile(File()), "{\n  \"LevelsUnlocked\": 3,\n  \"RateUs\": 1\n}\n");
}

TEST_F(PreferenceStoreTest, AKeyThatIsNotUtf8IsRefusedAndNeverWrittenBack) {
  WriteFile(File(), "{\"LevelsUnlocked\": 9, \"bad\xC3\x28key\": 1}");
  LogCapture log;
  PreferenceStore store;
  store.Open(File());
  EXPECT_EQ(store.GetInt("LevelsUnlocked", 1), 9) << "the rest of the file is kept";
  EXPECT_EQ(store.Values().size(), 1u);
  store.SetInt("also\xFF" "bad", 3);
  EXPECT_FALSE(store.HasKey("also\xFF" "bad"));
  store.SetInt("MusicStatus", 0);
  const std::string text = ReadFile(File());
  EXPECT_EQ(text.find("bad"), std::string::npos) << text;
  EXPECT_NE(text.find("MusicStatus"), std::string::npos) << text;
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences file \"" + File().string() +
                                                "\": the key at line 1, column 23 is not UTF-8 text; it is ignored "
                                                "and will not be written back"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "PreferenceStore::SetInt: the key is not UTF-8 text"));
  EXPECT_TRUE(EntriesStartingWith(folder_.Path(), "preferences.json.corrupt-").empty()) << "not taken for corrupt";
}

std::string KeyName(int k) { return "key" + std::string(k < 10 ? "0" : "") + std::to_string(k); }

// The child: opens the store, finishes the round an earlier writer was killed in, then forever sets
// every key to the next round number, one key per save, and says "started" through the pipe after its
// first save of a new round. Only the parent's SIGKILL ends it.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int keys, int startedPipe) {
  ::alarm(10);  // never outlive a parent that failed to kill us
  PreferenceStore store;
  store.Open(file);
  const int resume = store.GetInt(KeyName(0), 0);
  for (int k = 0; k < keys; ++k) {
    if (store.GetInt(KeyName(k), resume) != resume) store.SetInt(KeyName(k), resume);
  }
  bool told = false;
  for (int round = resume + 1;; ++round) {
    for (int k = 0; k < keys; ++k) {
      store.SetInt(KeyName(k), round);
      if (!store.LastSaveSucceeded()) ::_exit(3);
      if (!told) {
        told = true;
        if (::write(startedPipe, "s", 1) != 1) ::_exit(4);
      }
    }
  }
}

TEST_F(PreferenceStoreTest, AWriterKilledMidSaveLeavesTheOldOrTheNewValueOfEveryKey) {
  constexpr int kKeys = 12;
  constexpr int kKills = 8;
  {
    PreferenceStore initial;
    initial.Open(File());
    for (int k = 0; k < kKeys; ++k) initial.SetInt(KeyName(k), 0);
  }
  std::mt19937 delays(7);  // the kill points vary with timing anyway; the delays at least repeat
  int lastNewest = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      WriteUntilKilled(File(), kKeys, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    char started = 0;
    const ssize_t got = ::read(pipeEnds[0], &started, 1);
    ::close(pipeEnds[0]);
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 3000)(delays)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the writer stopped before its first save, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself, status "
                                                                    << status;

    // Read the file as it was left, before any store tidies the folder.
    std::string error;
    const std::optional<PreferenceMap> left = ParsePreferenceText(ReadFile(File()), &error);
    ASSERT_TRUE(left.has_value()) << "torn file: " << error;
    ASSERT_EQ(left->size(), static_cast<std::size_t>(kKeys));
    // Saves go key by key, so the file shows some first keys at the newest round and the rest one
    // round behind: each key holds its old or its new value.
    const int newest = std::get<int>(left->begin()->second);
    EXPECT_GT(newest, lastNewest) << "a finished save was lost";
    bool behind = false;
    for (const auto& [key, stored] : *left) {
      const int value = std::get<int>(stored);
      if (value == newest - 1) behind = true;
      EXPECT_TRUE(value == (behind ? newest - 1 : newest)) << key << " = " << value << ", newest " << newest;
    }
    lastNewest = newest;

    // A killed writer's temporary file is taken for abandoned once it is old and unlocked.
    for (const fs::path& leftover : EntriesStartingWith(folder_.Path(), "preferences.json.tmp-")) Age(leftover);
    LogCapture log;
    PreferenceStore reopened;
    reopened.Open(File());
    EXPECT_EQ(reopened.Values(), *left);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(EntriesStartingWith(folder_.Path(), "preferences.json.tmp-").empty());
    EXPECT_TRUE(EntriesStartingWith(folder_.Path(), "preferences.json.corrupt-").empty());
  }
}

TEST_F(PreferenceStoreTest, AnUnwritableLocationIsLoggedAndValuesStayInMemory) {
  // Permissions do not stop root, so the unwritable places are a folder that is really a file and a
  // folder of the kernel's.
  const fs::path blocker = folder_.Path() / "not-a-folder";
  WriteFile(blocker, "x");
  for (const fs::path& file : {blocker / "preferences.json", fs::path("/proc/morvath-preferences.json")}) {
    SCOPED_TRACE(file.string());
    LogCapture log;
    PreferenceStore store;
    store.Open(file);
    store.SetInt("LevelsUnlocked", 5);
    store.SetInt("SoundStatus", 0);
    EXPECT_FALSE(store.LastSaveSucceeded());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", 1), 5);
    EXPECT_EQ(store.GetInt("SoundStatus", 1), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences not saved to \"" + file.string() + "\""));
  }
  EXPECT_EQ(ReadFile(blocker), "x");
}

TEST(MemoryPreferenceBackendTest, StoresSharingStorageSeeEachOthersSaves) {
  auto storage = std::make_shared<PreferenceMap>();
  {
    PreferenceStore store;
    store.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
    store.SetInt("LevelsUnlocked", 9);
    store.SetInt("RateUs", 1);
    store.DeleteKey("RateUs");
  }
  EXPECT_EQ(*storage, (PreferenceMap{{"LevelsUnlocked", 9}}));
  PreferenceStore restarted;
  restarted.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
  EXPECT_EQ(restarted.GetInt("LevelsUnlocked", 1), 9);

  restarted.OpenInMemory();  // a fresh, empty memory
  EXPECT_FALSE(restarted.HasKey("LevelsUnlocked"));
}

TEST(MemoryPreferenceBackendTest, AFailedSaveIsLoggedAndTheValueKeptForTheRun) {
  auto storage = std::make_shared<PreferenceMap>(PreferenceMap{{"MusicStatus", 1}});
  auto backend = std::make_unique<MemoryPreferenceBackend>(storage);
  MemoryPreferenceBackend* raw = backend.get();
  PreferenceStore store;
  store.SetBackend(std::move(backend));
  raw->SetFailing(true);
  LogCapture log;
  store.SetInt("MusicStatus", 0);
  EXPECT_FALSE(store.LastSaveSucceeded());
  EXPECT_EQ(store.GetInt("MusicStatus", 1), 0);
  EXPECT_EQ(*storage, (PreferenceMap{{"MusicStatus", 1}}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);

  raw->SetFailing(false);
  store.SetInt("SoundStatus", 1);  // the next save carries the earlier change too
  EXPECT_TRUE(store.LastSaveSucceeded());
  EXPECT_EQ(*storage, (PreferenceMap{{"MusicStatus", 0}, {"SoundStatus", 1}}));
}

}  // namespace
}  // namespace engine
