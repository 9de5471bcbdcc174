// The floating-point stand-in for std::from_chars (used where the standard library lacks it) gives the
// standard library's answers: the value, where it stopped, and the error, for good and bad numbers.
#include "platform/FromChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

template <typename T>
void ExpectSameAsStandard(const std::string& text) {
  SCOPED_TRACE("\"" + text + "\"");
  T ours = static_cast<T>(-12345), standard = static_cast<T>(-12345);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto a = FromCharsFloat(first, last, ours);
  const auto b = std::from_chars(first, last, standard);
  EXPECT_EQ(a.ec, b.ec);
  EXPECT_EQ(a.ptr - first, b.ptr - first);
  if (std::isnan(standard)) EXPECT_TRUE(std::isnan(ours));
  else EXPECT_EQ(ours, standard);
}

const char* const kCases[] = {
    // plain numbers as level files, scripts and options write them
    "0", "1", "-1", "2.5", "0.02", "8.5", "-0.75", ".5", "5.", "-.5", "1e3", "1E-3", "2.5e+2", "007", "1.0000001",
    "3.14159265358979323846", "123456789012345678901234567890",
    // where the number stops
    "1.5s", "2x", "1e", "1e+", "1e-x", "1..2", "3 ", "4,5", "nanx", "inf0", "-infinityx",
    // not numbers at all
    "", "-", ".", "-.", "+1", " 1", "x", "e5", "0x1p3", "--1", "\t2",
    // special values
    "inf", "-inf", "INF", "Infinity", "-INFINITY", "nan", "NaN", "-nan", "nan(123)", "nan(",
    // out of range
    "1e400", "-1e400", "1e-400",
};

TEST(FromCharsTest, DoubleMatchesTheStandardLibrary) {
  for (const char* text : kCases) ExpectSameAsStandard<double>(text);
}

TEST(FromCharsTest, FloatMatchesTheStandardLibrary) {
  for (const char* text : kCases) ExpectSameAsStandard<float>(text);
  for (const char* text : {"3.4e38", "3.5e38", "1e39", "1e-50", "16777217"}) ExpectSameAsStandard<float>(text);
}

TEST(FromCharsTest, StopsAtTheEndOfTheGivenRange) {
  // The text goes on past `last`; only the given part is read.
  const std::string text = "12.75e3";
  double value = 0;
  const auto r = FromCharsFloat(text.data(), text.data() + 4, value);
  EXPECT_EQ(r.ec, std::errc{});
  EXPECT_EQ(r.ptr, text.data() + 4);
  EXPECT_EQ(value, 12.7);
}

TEST(FromCharsTest, IntegersGoToTheStandardLibrary) {
  const std::string text = "-42z";
  int value = 0;
  const auto r = FromChars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(r.ec, std::errc{});
  EXPECT_EQ(value, -42);
  EXPECT_EQ(*r.ptr, 'z');
}

}  // namespace
}  // namespace engine
