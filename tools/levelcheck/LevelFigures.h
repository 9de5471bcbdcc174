// The level checker's view of the rules model (core/LevelModel.h, which the game uses too): the figures
// it reports per level, measured by searching that model.
#pragma once

#include <string>
#include <vector>

#include "core/LevelAsset.h"
#include "core/LevelModel.h"

namespace game::levelcheck {

using game::LevelModel;
using game::ModelSettings;
using game::Play;
using game::PlayOutcome;
using game::PlayState;
using game::SearchResult;
using game::ShortestWin;
using game::SwipesText;
using game::TurnEnd;
using game::TurnEndName;
using game::TurnResult;

// The figures the checker reports for one level.
struct LevelFigures {
  int columns = 0, rows = 0;
  int budget = 0;
  int step = 0;
  bool winnable = false;
  int par = 0;             // shortest win with the chaser (when winnable)
  int slack = 0;           // budget − par
  int firstSwipeWins = 0;  // first swipes from which a win within the budget remains
  int firstSwipes = 0;     // first swipes that move the hero at all
  bool freeWinnable = false;
  int freePar = 0;         // shortest win ignoring the chaser
  bool chaserMatters = false;  // every shortest route that ignores the chaser is caught
  std::vector<SwipeDirection> solution;  // the shortest win found
  bool authoredWins = false;             // the level's own solution wins in the model
  std::string authoredFault;             // why not
  long statesVisited = 0;
};

LevelFigures Analyse(const ParsedLevel& level, const ModelSettings& settings = {});

}  // namespace game::levelcheck
