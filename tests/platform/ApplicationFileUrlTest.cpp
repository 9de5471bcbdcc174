// The one kind of file address the application opens: an existing .html page inside the game's own
// documents folder, with every other file address refused, and FileUrl's encoding of paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Log.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Builds a real folder tree for each test, since acceptance depends on what exists on disk, and
// collects the addresses that get through instead of opening them.
class ApplicationFileUrlTest : public testing::Test {
 protected:
  void SetUp() override {
    Application::ResetForTests();
    // Answers true, so a false result from OpenURL in these tests comes from the address checks
    // and not from the opener.
    Application::SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
    root_ = folder_.Path();
    // The space makes every address of this folder contain %20, so the checks must decode an
    // address before comparing it with the folder.
    docs_ = root_ / "my docs";
    fs::create_directories(docs_ / "sub");
    for (const fs::path& p : {docs_ / "privacy.html", docs_ / "sub" / "page.html", docs_ / "notes.txt",
                              root_ / "outside.html"})
      std::ofstream(p) << "<html></html>";
    // A directory whose name ends in .html: the extension alone must not be enough.
    fs::create_directory(docs_ / "folder.html");
    // A link that lies inside the documents folder but leads outside it. It has to be judged by
    // its target.
    fs::create_symlink(root_ / "outside.html", docs_ / "link.html");
  }
  void TearDown() override {
    Application::ResetForTests();
  }
  testing_support::TemporaryFolder folder_{"docs"};
  fs::path root_, docs_;
  std::vector<std::string> opened_;
};

TEST_F(ApplicationFileUrlTest, FileUrlPercentEncodesEverythingButPlainPathCharacters) {
  // Encoding works byte by byte: the two UTF-8 bytes of the accented letter become %C3%A9, and a
  // literal percent sign becomes %25 so that it decodes back to itself.
  EXPECT_EQ(Application::FileUrl("/a b/Caf\xC3\xA9/x#y%.html"), "file:///a%20b/Caf%C3%A9/x%23y%25.html");
  // Dot segments are resolved on the text of the path; none of these folders needs to exist. A
  // relative path is made absolute first, as the next check shows.
  EXPECT_EQ(Application::FileUrl("/a/./b/../c.html"), "file:///a/c.html");
  EXPECT_EQ(Application::FileUrl("rel.html").rfind("file:///", 0), 0u);
}

TEST_F(ApplicationFileUrlTest, WithoutADocumentsFolderNoFileAddressIsOpened) {
  LogCapture log;
  // The page exists, so the refusal comes from the documents folder not being set. The file scheme
  // is then treated like any other scheme that is not allowed.
  EXPECT_FALSE(Application::OpenURL(Application::FileUrl(docs_ / "privacy.html")));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the scheme \"file\" is not allowed"));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(ApplicationFileUrlTest, OnlyExistingHtmlPagesInsideTheDocumentsFolderAreOpened) {
  Application::SetDocumentsDirectory(docs_);
  const std::string base = Application::FileUrl(docs_);
  struct Case {
    std::string url;
    std::string reason;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {base + "/privacy.html", ""},
      {base + "/sub/page.html", ""},
      {"file://localhost" + base.substr(7) + "/privacy.html", ""},
      {base + "/sub/../privacy.html", ""},
      {base + "/missing.html", "does not exist"},
      {base + "/notes.txt", "only .html pages"},
      {base + "/folder.html", "does not exist"},
      {base + "/../outside.html", "is not one of the game's own pages"},
      {base + "/link.html", "is not one of the game's own pages"},
      {base + "%2F..%2Foutside.html", "is not one of the game's own pages"},
      {Application::FileUrl(root_ / "my docs2" / "x.html"), "does not exist"},
      {base + "/privacy.html?x=1", "may not have a query or fragment"},
      {base + "/privacy.html#top", "may not have a query or fragment"},
      {base + "/privacy%2.html", "two hex digits"},
      {base + "/privacy%00.html", "NUL"},
      {"file://example.com" + base.substr(7) + "/privacy.html", "may not name another host"},
      {"file:" + base.substr(7) + "/privacy.html", "must start with \"file://\""},
      {"file://", "absolute path"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // A new capture for each case keeps a reason logged by an earlier address from satisfying a
    // later check.
    LogCapture log;
    const bool accepted = Application::OpenURL(c.url);
    if (c.reason.empty()) {
      EXPECT_TRUE(accepted) << c.url << ": " << testing::PrintToString(log.Lines());
      // The opener is expected to get the address as it was given, with "/sub/../" still in it,
      // not a tidied form.
      expected.push_back(c.url);
    } else {
      EXPECT_FALSE(accepted) << c.url;
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.url << ": " << testing::PrintToString(log.Lines());
    }
  }
  EXPECT_EQ(opened_, expected);
}

TEST_F(ApplicationFileUrlTest, APageInASiblingFolderWithTheSamePrefixIsOutside) {
  // With the page present this time, the location check is reached. The text of "my docs" is a
  // prefix of "my docs2", so a plain string comparison would let the page through; whole path
  // components must match.
  fs::create_directories(root_ / "my docs2");
  std::ofstream(root_ / "my docs2" / "x.html") << "<html></html>";
  Application::SetDocumentsDirectory(docs_);
  LogCapture log;
  EXPECT_FALSE(Application::OpenURL(Application::FileUrl(root_ / "my docs2" / "x.html")));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is not one of the game's own pages"));
}

}  // namespace
}  // namespace engine
