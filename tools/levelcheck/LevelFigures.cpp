// The checker's figures of a level, measured by searching the rules model.
#include "tools/levelcheck/LevelFigures.h"

namespace game::levelcheck {

namespace {

std::string CellText(engine::GridIndex c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

}  // namespace

// Builds two models of the level, one as given and one without the chaser, and compares their
// shortest wins, then replays the level's own solution in the first. Figures that no step sets
// keep their defaults.
LevelFigures Analyse(const ParsedLevel& level, const ModelSettings& settings) {
  LevelFigures f;
  f.columns = level.columns;
  f.rows = level.rows;
  f.budget = level.data.levelMoves;
  f.step = level.data.enemyMoveStep;
  const LevelModel model(level, settings);

  // A start already within the chaser's reach is not searched, so winnable stays false and par,
  // slack and both first-swipe counts stay 0.
  if (!model.CaughtAtStart()) {
    SearchResult best = ShortestWin(model, model.Start());
    f.statesVisited += best.statesVisited;
    f.winnable = best.won;
    if (best.won) {
      f.solution = best.solution;
      f.par = static_cast<int>(best.solution.size());
      f.slack = f.budget - f.par;
    }
    // Which first swipes still leave a win.
    const PlayState start = model.Start();
    for (int d = 0; d < 4; ++d) {
      const auto dir = static_cast<SwipeDirection>(d);
      if (level.Slide(start.hero, dir).passed.empty()) continue;
      ++f.firstSwipes;
      TurnResult t = model.Swipe(start, dir);
      if (t.end == TurnEnd::won) {
        ++f.firstSwipeWins;
      } else if (t.end == TurnEnd::rest) {
        // The state after the swipe has already paid for it, so this search is held to what is
        // left of the budget.
        SearchResult rest = ShortestWin(model, t.after);
        f.statesVisited += rest.statesVisited;
        if (rest.won) ++f.firstSwipeWins;
      }
    }
  }

  // The chaser is switched off in a copy because a model keeps the settings it was built with.
  ModelSettings alone = settings;
  alone.ignoreChaser = true;
  const LevelModel free(level, alone);
  SearchResult freeBest = ShortestWin(free, free.Start());
  f.freeWinnable = freeBest.won;
  f.freePar = freeBest.won ? static_cast<int>(freeBest.solution.size()) : 0;
  // With par 7 and freePar 5 the chaser matters; with both at 5 it does not, and a level won only
  // without it always counts.
  f.chaserMatters = f.freeWinnable && (!f.winnable || f.par > f.freePar);

  // The level's own solution, played with the chaser.
  if (model.CaughtAtStart()) {
    f.authoredFault = "the hero starts inside the chaser's reach";
  } else {
    PlayOutcome played = Play(model, level.solution);
    // An index below the size means a swipe ended the attempt; the size itself means that none
    // did.
    if (played.swipe < level.solution.size() && played.result.end == TurnEnd::won) {
      // A win counts only on the last swipe: reaching the exit at index 3 of six swipes is
      // reported as a fault.
      f.authoredWins = played.swipe + 1 == level.solution.size();
      if (!f.authoredWins) f.authoredFault = "the solution reaches the exit before its last swipe";
    } else if (played.swipe < level.solution.size()) {
      const TurnResult& t = played.result;
      std::string what = "swipe " + std::to_string(played.swipe + 1) + " (" +
                         std::string(SwipeDirectionName(level.solution[played.swipe])) + ")";
      switch (t.end) {
        case TurnEnd::caught:
          f.authoredFault = what + ": caught at " + CellText(t.caughtHero) + " by the chaser at " +
                            CellText(t.caughtChaser);
          break;
        case TurnEnd::trap: f.authoredFault = what + " runs into a trap"; break;
        case TurnEnd::outOfMoves: f.authoredFault = what + " spends the last move short of the exit"; break;
        default: f.authoredFault = what + ": " + std::string(TurnEndName(t.end)); break;
      }
    } else {
      f.authoredFault = "the solution never reaches the exit";
    }
  }
  return f;
}

}  // namespace game::levelcheck
