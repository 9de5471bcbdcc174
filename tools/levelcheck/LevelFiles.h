// Level files as the checker edits and writes them: putting a solution into a file's `solution:` line or
// a par into its `par:` line, and drawing a board the generator found back into a complete level file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelAsset.h"
#include "tools/levelcheck/LevelFigures.h"

namespace game::levelcheck {

// `text` with the value of its `solution:` line replaced by `swipes`; everything else is kept byte for
// byte. Empty when the text has no solution line.
std::optional<std::string> WithSolution(const std::string& text, const std::vector<SwipeDirection>& swipes);

// `text` with its `par:` line saying `par`: the value replaced when the line is there, otherwise a new
// line put in before `board:`. Everything else is kept byte for byte. Empty when the text has no board.
std::optional<std::string> WithPar(const std::string& text, int par);

// The drawing and record of `level` as a level file (its solution as given).
std::string LevelText(const ParsedLevel& level, const std::string& title);

}  // namespace game::levelcheck
