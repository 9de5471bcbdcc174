// Reading numbers from text: std::from_chars, with a checked stand-in for floating point where the
// standard library lacks it.
//
// Level files, driver scripts and options read their numbers through engine::FromChars, which takes the
// same arguments and gives the same answers as std::from_chars. Integers always go to the standard
// library. For float and double, libc++ (Emscripten's, up to now) declares from_chars deleted; there
// FromCharsFloat does the work: it accepts exactly what from_chars accepts in its general format — an
// optional '-', digits with an optional '.', an optional exponent, or "inf"/"infinity"/"nan" in any case —
// and nothing else (no '+', no leading white space, no hexadecimal), stops at the first character that
// cannot continue the number, and reports out-of-range values as std::errc::result_out_of_range with the
// value left unchanged, as the standard asks. The conversion itself is strtod/strtof on a bounded copy in
// the "C" locale's format; the grammar check before it keeps strtod's extras (hex floats, leading blanks,
// '+') out. The stand-in is compiled everywhere so the native tests hold it to the standard library.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

template <typename T>
std::from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
  const char* p = first;
  if (p != last && *p == '-') ++p;
  auto matchWord = [&](const char* word) {
    const char* q = p;
    for (const char* w = word; *w; ++w, ++q)
      if (q == last || std::tolower(static_cast<unsigned char>(*q)) != *w) return static_cast<const char*>(nullptr);
    return q;
  };
  const char* end = nullptr;
  const char* infinity = matchWord("infinity");
  const char* inf = infinity ? infinity : matchWord("inf");
  const char* nan = inf ? nullptr : matchWord("nan");
  if (inf) {
    end = inf;
  } else if (nan) {
    end = nan;
    // "nan(chars)" as from_chars takes it; an unclosed parenthesis leaves just "nan".
    if (end != last && *end == '(') {
      const char* c = end + 1;
      while (c != last && (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_')) ++c;
      if (c != last && *c == ')') end = c + 1;
    }
  } else {
    const char* d = p;
    bool digits = false;
    while (d != last && *d >= '0' && *d <= '9') ++d, digits = true;
    if (d != last && *d == '.') {
      ++d;
      while (d != last && *d >= '0' && *d <= '9') ++d, digits = true;
    }
    if (!digits) return {first, std::errc::invalid_argument};
    end = d;
    if (d != last && (*d == 'e' || *d == 'E')) {
      const char* e = d + 1;
      if (e != last && (*e == '+' || *e == '-')) ++e;
      if (e != last && *e >= '0' && *e <= '9') {
        while (e != last && *e >= '0' && *e <= '9') ++e;
        end = e;  // an exponent without digits is not part of the number
      }
    }
  }
  if (!end) return {first, std::errc::invalid_argument};

  const std::string text(first, end);  // strtod needs a terminated copy; `last` may be mid-buffer
  errno = 0;
  char* stop = nullptr;
  const T parsed = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &stop)) : static_cast<T>(std::strtod(text.c_str(), &stop));
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) {
    // Overflow, or underflow to zero/denormal: from_chars calls both out of range. A denormal result
    // that strtod flags is still representable, so only zero and infinity count.
    if (std::isinf(parsed) || parsed == 0) return {end, std::errc::result_out_of_range};
  }
  value = parsed;
  return {end, std::errc{}};
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(_LIBCPP_VERSION)
  if constexpr (std::is_floating_point_v<T>) {
    return FromCharsFloat(first, last, value);
  } else {
    return std::from_chars(first, last, value);
  }
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
