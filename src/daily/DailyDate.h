// The daily board's calendar: civil dates in UTC and their day numbers. Day 1 is 2027-01-01; every later
// date counts on by one a day, across month and year ends, leap days included. Whole-number arithmetic
// only (days from the civil date, the proleptic Gregorian calendar), so every build agrees on a day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CivilDate {
  int year = 2027;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
  bool operator==(const CivilDate&) const = default;
};

// Either a day number or the reason there is none.
struct DayNumberResult {
  int day = 0;  // 1 for 2027-01-01
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

class DailyDate {
 public:
  static constexpr CivilDate kFirstDay{2027, 1, 1};
  // The last day the game accepts (day numbers stay far below what an int holds).
  static constexpr int kLastDayNumber = 99999;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  // Days since 1970-01-01 (negative before it).
  static int64_t DaysFromCivil(const CivilDate& date);
  static CivilDate CivilFromDays(int64_t days);

  // "YYYY-MM-DD" read strictly: four digits, a dash, two, a dash, two, a real date.
  static std::optional<CivilDate> Parse(std::string_view text);
  static std::string Format(const CivilDate& date);

  // The day number of a date; a date before day 1 (or past the last) is refused with a message that
  // names it: "2026-12-31 is before day 1 of the daily board (2027-01-01)".
  static DayNumberResult DayNumber(const CivilDate& date);
  // The date of a day number (1 or more).
  static CivilDate DateOfDay(int day);
  // The date in UTC at `unixSeconds`.
  static CivilDate UtcDate(int64_t unixSeconds);
  // 0 for Monday … 6 for Sunday.
  static int Weekday(const CivilDate& date);
};

}  // namespace game
