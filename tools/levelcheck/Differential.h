// The differential run: seeded random swipe sequences played in the model and in the headless game,
// compared turn by turn, so that the model is shown to predict exactly what the game does.
//
// For every level, sequence i is drawn from its own seed (the run's seed, the level and i): each turn
// picks one of the swipes the game counts (any direction but the side of the last stop, so waits into
// an adjacent wall are among them) until the attempt ends or the budget is spent. The model plays it
// first; the game then plays the same swipes once per frame duration and path-finding mode, many
// sequences to one `morvath --headless` process (one script, a `level N` restart per sequence), the
// processes spread over the cores. After each turn both must agree on the outcome (at rest, won,
// caught, trapped, out of moves), the moves left, the chaser's cell and — at rest, out of moves and
// caught — the hero's cell. The game plays with every one-time hint seen (so the first catch is behind
// the player) and from a copy of the level without its countdown and its power-up points, which the
// model does not have.
//
// The report ends with the line `differential: S sequences, T turns, M mismatches` (S counts every
// play of a sequence in one game set-up, T the turns compared, M the plays that disagreed somewhere);
// when M > 0 the first mismatch is shown turn by turn above it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelFigures.h"

namespace game::levelcheck {

struct DifferentialOptions {
  int sequences = 10;                                  // per level
  std::vector<double> frameDts{1.0 / 60, 1.0 / 144};   // real seconds per frame
  std::vector<std::string> pathModes{"workers", "deterministic", "immediate"};
  int jobs = 0;       // game processes at once; 0: half the cores
  int batch = 25;     // sequences per game process
  bool spread = false;  // play sequence i in set-up i mod the set-ups only, not in every one
  uint32_t seed = 1;  // base seed of the sequences
  std::filesystem::path game;
  ModelSettings model;
};

struct DifferentialLevel {
  std::string name;  // as reported
  int number = 0;    // the number the game loads it as
  std::string text;  // the level file
};

// The swipes of sequence `index` of a level, drawn with the model (`model` must be of that level).
std::vector<SwipeDirection> DifferentialSequence(const LevelModel& model, uint32_t seed, int level, int index);

// The level file as the game plays it in the differential run: no countdown, no power-up points.
std::string WithoutCountdownAndPowerUps(const std::string& text);

// Runs the comparison and writes the report to `out` (progress goes to `progress`). Answers 0 when
// every turn agreed, 1 when some did not or the game could not be run.
int RunDifferential(const std::vector<DifferentialLevel>& levels, const DifferentialOptions& options, std::ostream& out,
                    std::ostream& progress);

}  // namespace game::levelcheck
