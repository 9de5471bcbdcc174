// Tests of the application services: data directory rules, which web addresses may be opened and how
// they reach the opener (an argument vector, never a shell), headless runs, quitting and the clipboard.
#include "platform/Application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets (or with nullopt unsets) an environment variable and puts the old value back afterwards.
class ScopedEnvironment {
 public:
  // The old value is copied into a string before Set runs, because the pointer from getenv may
  // stop being valid once the variable changes.
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  // Objects in one scope are destroyed in reverse order, so nested changes to the same variable
  // unwind correctly.
  ~ScopedEnvironment() { Set(old_); }

 private:
  // An empty string sets the variable to empty, which is not the same as unsetting it; the data
  // directory cases rely on the difference.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Just the pointer is kept, so the name must outlive this object. The tests pass string
  // literals.
  const char* name_;
  // Holds nullopt when the variable did not exist before, and the destructor then removes it
  // again.
  std::optional<std::string> old_;
};

using testing_support::TemporaryFolder;

// Application keeps its state in statics, such as the opener, the data directory override and the
// quit flag. Resetting on both sides keeps one test's settings out of the next, even after a
// failure.
class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override { Application::ResetForTests(); }
  void TearDown() override { Application::ResetForTests(); }
};

TEST_F(ApplicationTest, NamesTheProduct) {
  EXPECT_EQ(Application::ProductName(), "Morvath's Maze");
  EXPECT_EQ(Application::Identifier(), "com.morvathsmaze.game");
}

// For the two variables nullopt means unset and "" means set but empty. An empty `override` stands
// for no override.
struct DataDirectoryCase {
  const char* what;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::string override;
  std::string expected;
};

TEST_F(ApplicationTest, DataDirectoryFollowsOverrideThenXdgThenHome) {
  // The game's own folder name is appended to the XDG or home location, while an override is used
  // exactly as given. A relative override such as "saves" is accepted, whereas a relative XDG
  // value falls back to the home folder.
  const std::vector<DataDirectoryCase> cases = {
      {"XDG set", "/xdg/data", "/home/ana", "", "/xdg/data/morvaths-maze"},
      {"XDG unset", std::nullopt, "/home/ana", "", "/home/ana/.local/share/morvaths-maze"},
      {"XDG empty", "", "/home/ana", "", "/home/ana/.local/share/morvaths-maze"},
      {"XDG relative is ignored", "rel/data", "/home/ana", "", "/home/ana/.local/share/morvaths-maze"},
      {"override beats XDG", "/xdg/data", "/home/ana", "/srv/run-7", "/srv/run-7"},
      {"override beats home", std::nullopt, "/home/ana", "saves", "saves"},
  };
  for (const DataDirectoryCase& c : cases) {
    ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnvironment home("HOME", c.home);
    // Set in every round, also when empty, so that no override carries over from the previous
    // case.
    Application::SetDataDirectory(c.override);
    EXPECT_EQ(Application::DataDirectory(), fs::path(c.expected)) << c.what;
  }
  // An empty override removes it again.
  ScopedEnvironment xdg("XDG_DATA_HOME", "/xdg/data");
  Application::SetDataDirectory("/srv/run-7");
  Application::SetDataDirectory("");
  EXPECT_EQ(Application::DataDirectory(), fs::path("/xdg/data/morvaths-maze"));
}

TEST_F(ApplicationTest, TheDataDirectoryIsCreatedWhenAskedFor) {
  TemporaryFolder folder;
  // The "share" folder does not exist yet, so the call has to create the missing parent as well.
  ScopedEnvironment xdg("XDG_DATA_HOME", (folder.Path() / "share").string());
  EXPECT_EQ(Application::EnsureDataDirectory(), std::nullopt);
  EXPECT_TRUE(fs::is_directory(folder.Path() / "share" / "morvaths-maze"));
  EXPECT_EQ(Application::EnsureDataDirectory(), std::nullopt) << "an existing folder is fine";

  // A regular file stands where a parent folder would be needed, so creating the directory must
  // fail. The returned text is expected to name the path that could not be made.
  std::ofstream(folder.Path() / "file") << "x";
  Application::SetDataDirectory(folder.Path() / "file" / "data");
  const std::optional<std::string> error = Application::EnsureDataDirectory();
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find((folder.Path() / "file" / "data").string()), std::string::npos) << *error;
}

struct UrlCase {
  std::string url;
  std::string reason;  // empty: accepted
};

TEST_F(ApplicationTest, OnlyPlainHttpAndHttpsAddressesReachTheOpener) {
  const std::vector<UrlCase> cases = {
      {"http://example.com", ""},
      {"https://example.com/app?id=com.morvathsmaze.game&hl=en#top", ""},
      {"HTTPS://Example.COM:8443/path", ""},
      {"https://user@example.com/", ""},
      {"", "the address is empty"},
      {"javascript:alert(1)", "the scheme \"javascript\" is not allowed"},
      {"file:///etc/passwd", "the scheme \"file\" is not allowed"},
      {"ftp://example.com/x", "the scheme \"ftp\" is not allowed"},
      {"http://a b", "a space, a control character"},
      {"https://example.com/\n", "a space, a control character"},
      {"https://exa\tmple.com", "a space, a control character"},
      {"https://example.com/\x7F", "a space, a control character"},
      {"https://caf\xC3\xA9.example", "non-ASCII"},
      {"https://example.com/\"onclick", "the character '\"'"},
      {"https://example.com/a|b", "the character '|'"},
      {"-flag", "has no scheme"},
      {"--help", "has no scheme"},
      {"example.com", "has no scheme"},
      {"https:example.com", "must start with \"https://\""},
      {"http://", "has no host"},
      {"https:///path", "has no host"},
      {"https://user@:80/", "has no host"},
  };
  std::vector<std::string> opened;
  Application::SetUrlOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  std::vector<std::string> expectedOpened;
  for (const UrlCase& c : cases) {
    LogCapture log;
    const bool accepted = Application::OpenURL(c.url);
    if (c.reason.empty()) {
      EXPECT_TRUE(accepted) << c.url;
      EXPECT_TRUE(log.Lines().empty()) << c.url;
      expectedOpened.push_back(c.url);
    } else {
      EXPECT_FALSE(accepted) << c.url;
      // Exactly one error for each refusal: checking stops at the first reason instead of
      // reporting several.
      EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.url;
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.url << ": " << testing::PrintToString(log.Lines());
    }
    // Compared after each case, not just at the end, so a refused address that slipped through is
    // reported with its own text.
    EXPECT_EQ(opened, expectedOpened) << c.url;
  }
  // Application's own record matches what the opener received, so it too leaves out refused
  // addresses.
  EXPECT_EQ(Application::OpenedUrls(), expectedOpened);
}

TEST_F(ApplicationTest, ARejectedAddressCannotBreakTheLogLine) {
  LogCapture log;
  // The address holds a line break followed by text shaped like a log entry. The log must show the
  // break as the visible characters \x0A and stay one line long.
  EXPECT_FALSE(Application::OpenURL("http://a\n[error] forged line"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos);
  EXPECT_TRUE(log.Contains("\"http://a\\x0A[error] forged line\""));
}

TEST_F(ApplicationTest, AnOpenerThatFailsMakesOpenUrlAnswerFalse) {
  // The address itself is valid, so the false can come from nothing but the opener's result being
  // passed on.
  Application::SetUrlOpener([](const std::string&) { return false; });
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
}

// The default opener runs "xdg-open" found on PATH. A stand-in script records its arguments, which
// shows the address arrives as one argument, byte for byte, and that no shell ever interprets it.
TEST_F(ApplicationTest, TheSystemOpenerPassesTheAddressAsOneArgument) {
  TemporaryFolder folder;
  const fs::path record = folder.Path() / "arguments";
  const fs::path fake = folder.Path() / "xdg-open";
  {
    // The inner scope closes the file before it is run: the content must be flushed, and Linux
    // refuses to execute a file that is still open for writing.
    std::ofstream script(fake);
    // The script prints the number of arguments and then each one on its own line. It writes to a
    // ".part" file and renames it, so once the record exists it is complete and the polling loop
    // below cannot read half of it.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\nmv '" << record.string()
           << ".part' '" << record.string() << "'\n";
  }
  fs::permissions(fake, fs::perms::owner_all);
  // The temporary folder comes first so that this xdg-open is found ahead of an installed one. The
  // system folders stay on the path because the script calls mv.
  ScopedEnvironment path("PATH", folder.Path().string() + ":/usr/bin:/bin");

  // Shell syntax that would create a file or run a command if a shell ever saw it.
  const std::string url = "https://example.com/?a=1&b=$(touch$IFS'pwned');touch$IFS'pwned2'&c=*";
  const fs::path workingDirectory = fs::current_path();
  // Makes the temporary folder current, so that files created by a misplaced shell would land
  // where the last two checks look for them.
  fs::current_path(folder.Path());
  EXPECT_TRUE(Application::OpenURL(url));
  // The opener does not wait for its child; wait here until the stand-in has written its record.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Goes back before the temporary folder is removed at the end of the test.
  fs::current_path(workingDirectory);

  std::ifstream in(record);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The leading 1 is the argument count; the rest must equal the address unchanged.
  EXPECT_EQ(written, "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(folder.Path() / "pwned"));
  EXPECT_FALSE(fs::exists(folder.Path() / "pwned2"));
}

TEST_F(ApplicationTest, AMissingSystemOpenerIsLogged) {
  TemporaryFolder emptyFolder;
  ScopedEnvironment path("PATH", emptyFolder.Path().string());
  LogCapture log;
  // Although the opener does not wait for the program to finish, a failure to start it still has
  // to come back as false.
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "starting xdg-open failed")) << testing::PrintToString(log.Lines());
}

TEST_F(ApplicationTest, HeadlessRunsRecordAddressesAndClipboardWithoutStartingAnything) {
  // With no xdg-open to be found, any attempt to start one would fail and be logged.
  TemporaryFolder emptyFolder;
  ScopedEnvironment path("PATH", emptyFolder.Path().string());
  Application::UseHeadless();
  LogCapture log;
  EXPECT_TRUE(Application::OpenURL("https://example.com/rate"));
  EXPECT_TRUE(Application::OpenURL("http://example.com/share"));
  // Headless mode replaces the opening, not the checks: a refused address is still refused, logged
  // and left out of the record.
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_EQ(Application::OpenedUrls(),
            (std::vector<std::string>{"https://example.com/rate", "http://example.com/share"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);  // only the rejected address

  Application::SetClipboardText("first");
  Application::SetClipboardText("https://example.com/share");
  EXPECT_EQ(Application::ClipboardText(), "https://example.com/share");
}

TEST_F(ApplicationTest, TheClipboardSinkReceivesEachText) {
  std::vector<std::string> received;
  Application::SetClipboardSink([&received](const std::string& text) { received.push_back(text); });
  Application::SetClipboardText("one");
  // An empty text is passed on like any other and replaces the stored one; it is not taken as
  // "nothing to copy".
  Application::SetClipboardText("");
  EXPECT_EQ(received, (std::vector<std::string>{"one", ""}));
  EXPECT_EQ(Application::ClipboardText(), "");
}

TEST_F(ApplicationTest, QuitRaisesAFlagForTheFrontEnd) {
  EXPECT_FALSE(Application::QuitRequested());
  // Quit returns normally and the process goes on; it is up to the caller's loop to look at the
  // flag.
  Application::Quit();
  EXPECT_TRUE(Application::QuitRequested());
  Application::ResetForTests();
  EXPECT_FALSE(Application::QuitRequested());
}

}  // namespace
}  // namespace engine
