// The shortest winning lines of a level and what each asks of a player, measured on the graph of
// resting states (Figures.h):
//
//   - a line is a shortest win without waits (as par is); every one is measured, up to a cap;
//   - a swipe of a line is forced when it is the only swipe from that rest (waits included) that keeps a
//     win within the moves then left;
//   - a deviation is a swipe of the line that the 3-look player (Players.h) would not make from that rest:
//     the level's idea, which a player looking three swipes ahead for the exit does not see;
//   - the rests are the start and each place the hero comes to rest on the line, with the chaser's cell;
//     a loop is a run of two or more rests (hero's cell and chaser's cell) that the line meets again, and
//     a line stops on one cell (the hero's) at most so many times;
//   - the chaser's nearest approach is the fewest cells (Manhattan) between the two at any rest after a
//     swipe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/levelcheck/Figures.h"
#include "tools/levelcheck/Players.h"

namespace game::levelcheck {

struct LineFigures {
  std::vector<SwipeDirection> swipes;
  int forced = 0;      // forced swipes
  int deviations = 0;  // swipes the 3-look player would not make there
  int mostStops = 0;   // the most rests on one cell of the hero (the start counts)
  int loop = 0;        // the longest run of rests met again (0: none; a loop is 2 or more)
  int heroLoop = 0;    // the same with the hero's cells alone
  int revisits = 0;    // rests on a cell of the hero's already stopped on
  int nearest = 0;     // the chaser's nearest approach at rest (a large number when the line has no rest)
  double ForcedShare() const {
    return swipes.empty() ? 0 : static_cast<double>(forced) / static_cast<double>(swipes.size());
  }
};

struct LinesFigures {
  int64_t count = 0;               // shortest lines in all
  std::vector<LineFigures> lines;  // the first `cap` of them, in the search's order of swipes
  // The worst over the measured lines.
  double mostForcedShare = 0;
  int fewestDeviations = 0;
  int mostStops = 0;
  int longestLoop = 0;
  int longestHeroLoop = 0;
  int farthestNearest = 0;  // the line whose nearest approach is the farthest
};

// Measures the shortest lines of a level explored with `budget` moves (which must win).
LinesFigures MeasureLines(Exploration& exploration, Lookahead& lookahead, int budget, size_t cap = 64);

// The longest run of at least two consecutive entries of `rests` that appears again later, not
// overlapping itself (0 when none does).
template <typename T>
int LongestRepeatedRun(const std::vector<T>& rests) {
  int best = 0;
  const int n = static_cast<int>(rests.size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      int length = 0;
      while (j + length < n && i + length < j &&
             rests[static_cast<size_t>(i + length)] == rests[static_cast<size_t>(j + length)])
        ++length;
      if (length >= 2) best = std::max(best, length);
    }
  }
  return best;
}

}  // namespace game::levelcheck
