// Level files as the checker edits and writes them: putting a solution into a file's `solution:` line,
// and drawing a board the search found back into a complete level file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelAsset.h"
#include "tools/levelcheck/LevelModel.h"

namespace game::levelcheck {

// `text` with the value of its `solution:` line replaced by `swipes`; everything else is kept byte for
// byte. Empty when the text has no solution line.
std::optional<std::string> WithSolution(const std::string& text, const std::vector<SwipeDirection>& swipes);

// `text` with its `par:` line saying `par`: the value replaced when the line is there, otherwise a new
// line put in before `board:`. Everything else is kept byte for byte. Empty when the text has no board.
std::optional<std::string> WithPar(const std::string& text, int par);

// What a generated level should be like.
struct GenerateSpec {
  GridType grid = GridType::grid6_6;
  GridTexture floor = GridTexture::chess;
  GridWallTexture wall = GridWallTexture::orange;
  EscapeKind exitKind = EscapeKind::stairs;
  int step = 1;
  int parMin = 3, parMax = 4;
  int slack = 2;
  int traps = 0;
  int powerUps = 0;
  bool chaserMatters = true;  // every shortest route that ignores the chaser must be caught
  int maxFirstWins = 4;       // at most this many first swipes may still lead to a win
  double blockDensity = 0.18;
  int iterations = 4000;
  int timeToComplete = 60;
  engine::Color light{1, 1, 1, 1};
  std::string title;  // first comment line
  uint32_t seed = 1;
};

struct Generated {
  std::string text;  // the level file
  LevelFigures figures;
};

// Searches random boards (a hill climb over single-cell changes) for one that meets `spec`. Empty when
// none was found within the iterations.
std::optional<Generated> GenerateLevel(const GenerateSpec& spec, const ModelSettings& settings = {});

// The drawing and record of `level` as a level file (its solution as given).
std::string LevelText(const ParsedLevel& level, const std::string& title);

}  // namespace game::levelcheck
