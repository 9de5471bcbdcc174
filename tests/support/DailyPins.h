// The pinned daily boards (tests/data/daily/pins.txt), read once for the native suites.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct DailyPin {
  std::string date;
  int day = 0;
  std::string fingerprint;
  std::string source;  // "generated" or "shipped"
  int seed = 0;        // the seed that passed, or the weekday of the shipped board
};

inline std::vector<DailyPin> DailyPins() {
  std::vector<DailyPin> pins;
  std::ifstream in(MORVATH_TEST_DATA_DIR "/daily/pins.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    DailyPin p;
    words >> p.date >> p.day >> p.fingerprint >> p.source >> p.seed;
    pins.push_back(p);
  }
  return pins;
}

}  // namespace testing_support
