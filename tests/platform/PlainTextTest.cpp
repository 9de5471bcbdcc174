// Whole files through stdio and numbers as text give what the standard streams gave: the same bytes
// back (binary ones included), a clear "cannot" for what cannot be read or written, and numbers written
// exactly as a stream writes them by default.
#include "platform/PlainText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "support/TemporaryFolder.h"

namespace engine {
namespace {

TEST(PlainTextTest, AFileWrittenWholeReadsBackByteForByte) {
  using namespace std::string_literals;  // a literal with a nul inside keeps all of it
  testing_support::TemporaryFolder folder("plain-text");
  const std::string big(20000, 'x');  // past one read buffer
  const std::string cases[] = {"", "one line", "two\nlines\n", "nul\0byte\r\n\xff"s, big + "end"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.size());
    const std::filesystem::path file = folder.Path() / "f.txt";
    ASSERT_TRUE(WriteWholeFile(file, text));
    EXPECT_EQ(ReadWholeFile(file), text);
  }
  // A shorter text replaces a longer one entirely.
  const std::filesystem::path file = folder.Path() / "f.txt";
  ASSERT_TRUE(WriteWholeFile(file, "short"));
  EXPECT_EQ(ReadWholeFile(file), "short");
}

TEST(PlainTextTest, WhatCannotBeOpenedIsReportedNotInvented) {
  testing_support::TemporaryFolder folder("plain-text");
  EXPECT_EQ(ReadWholeFile(folder.Path() / "missing.txt"), std::nullopt);
  EXPECT_FALSE(WriteWholeFile(folder.Path() / "no-such-folder" / "f.txt", "text"));
  // A folder opens under some C libraries but never reads as a file.
  EXPECT_EQ(ReadWholeFile(folder.Path()), std::nullopt);
}

TEST(PlainTextTest, NumbersAreWrittenAsAStreamWritesThem) {
  const double cases[] = {0,      3,       -3,      2.5,     0.1,   1.0 / 3,  123456,  1234567, 1e7,
                          1e-5,   -0.0,    42.0f,   7.25f,   1e300, 99999.95, 1e-300,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double value : cases) {
    std::ostringstream stream;
    stream << value;
    EXPECT_EQ(NumberText(value), stream.str()) << value;
  }
  EXPECT_EQ(NumberText(std::nan("")), "nan");
  EXPECT_EQ(NumberText(40), "40");  // the move counts the game shows
}

}  // namespace
}  // namespace engine
