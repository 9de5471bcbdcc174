/*
 * Turns calendar dates into a running count of days and back, and builds everything else on that
 * count. DaysFromCivil and CivilFromDays are inverses around 1970-01-01. Day numbers, weekdays and
 * UTC dates are small offsets or remainders of their result, so month lengths and leap years
 * matter only there and in Parse.
 */
#include "daily/DailyDate.h"

#include <charconv>

namespace game {

bool DailyDate::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DailyDate::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month out of range gives 0 instead of reading past the table.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Howard Hinnant's days-from-civil: eras of 400 years, the year starting in March.
int64_t DailyDate::DaysFromCivil(const CivilDate& date) {
  // January and February count to the year before, which puts the leap day at the very end of the
  // shifted year.
  const int64_t y = static_cast<int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are lowered first: −1 becomes −400 / 400 =
  // −1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (date.month + 9) % 12;
  // March is month 0. For 1970-01-01, mp is 10 and doy 306; with era 4 and yoe 369 that makes doe
  // 135080, and the sum comes to 0.
  const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate DailyDate::CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  // Takes out the leap days before dividing, so that the last day of a leap year does not spill
  // into the next.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

std::optional<CivilDate> DailyDate::Parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](size_t from, size_t length) -> std::optional<int> {
    int v = 0;
    for (size_t i = from; i < from + length; ++i)
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
    std::from_chars(text.data() + from, text.data() + from + length, v);
    return v;
  };
  const std::optional<int> y = number(0, 4), m = number(5, 2), d = number(8, 2);
  // The month is tested before the day's limit is looked up. 2027-02-29 is refused, as 29 is more
  // than 28.
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > DaysInMonth(*y, *m)) return std::nullopt;
  return CivilDate{*y, *m, *d};
}

std::string DailyDate::Format(const CivilDate& date) {
  char text[16];
  auto two = [](char* at, int v) {
    at[0] = static_cast<char>('0' + v / 10 % 10);
    at[1] = static_cast<char>('0' + v % 10);
  };
  two(text, date.year / 100);
  two(text + 2, date.year % 100);
  text[4] = '-';
  two(text + 5, date.month);
  text[7] = '-';
  two(text + 8, date.day);
  // The buffer has no terminating zero, so the length is given.
  return std::string(text, 10);
}

DayNumberResult DailyDate::DayNumber(const CivilDate& date) {
  // The + 1 makes the first day 1; the day before it gives 0 and is refused.
  const int64_t n = DaysFromCivil(date) - DaysFromCivil(kFirstDay) + 1;
  if (n < 1) return {0, Format(date) + " is before day 1 of the daily board (" + Format(kFirstDay) + ")"};
  if (n > kLastDayNumber)
    return {0, Format(date) + " is past the last day of the daily board (day " + std::to_string(kLastDayNumber) + ")"};
  return {static_cast<int>(n), {}};
}

CivilDate DailyDate::DateOfDay(int day) { return CivilFromDays(DaysFromCivil(kFirstDay) + day - 1); }

CivilDate DailyDate::UtcDate(int64_t unixSeconds) {
  // Rounds down before 1970 as well: −1 second gives day −1, 1969-12-31.
  const int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : -((-unixSeconds + 86399) / 86400);
  return CivilFromDays(days);
}

int DailyDate::Weekday(const CivilDate& date) {
  // 1970-01-01 was a Thursday (3 with Monday as 0).
  const int64_t d = DaysFromCivil(date);
  // The remainder can be negative, hence the + 7.
  return static_cast<int>(((d % 7) + 7 + 3) % 7);
}

}  // namespace game
