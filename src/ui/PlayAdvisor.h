// PlayAdvisor: the game asking its own rules model (core/LevelModel.h) about the position the player is
// in — the level's par when its file gives none, the Hint button's next swipe, whether a win remains at
// all (the dead-end notice), and what a swipe being aimed would do (the aiming preview).
//
// The model plays the level from the scene's state (CurrentPlayState: both characters exactly where
// they stand and face, the chaser's counted cell and unspent cells, the side of the last stop, the
// moves left, his step per swipe — lowered by a slow — and his freeze with the time it has left), on the
// board with the potions lying on it (PickUpsOnBoard): a line that runs over a potion gets its freeze or
// slow as the game gives it. The freeze is counted down by the turns' own time: a hint assumes that the
// swipes follow one another without a pause (asked again later, it starts from the time then left).
//
// A hint is the first swipe of a shortest win from here (waits — a counted swipe into an adjacent wall
// — included, since they are moves the player may make). With no win left it says so, and says whether
// a win remains from the level's start with the moves now left (then undo helps; else only a restart
// does). Answers are kept per position, so asking again costs nothing.
//
// Whether a win remains is asked after every turn (the dead-end notice), so it is kept cheap: the
// advisor remembers one winning line and the position it starts from — the level's authored solution
// at first, then the line of the last search. The model being exact, a player who makes the line's
// first swipe stands where the rest of the line starts, and a win still remains without a search. Only
// a step off the line costs a search.
//
// Every search is capped at kPlayerSearchTurns model turns (core/LevelModel.h), so that no position — a
// forged replay's, a hand-made level's — can hold the game up: past the cap the answer is "not known"
// (no hint, no dead-end notice, the rescue offered as usual).
//
// The rescue check: before FREEZE or SLOW is sold for an advert, the advisor plays the position as it
// would be after the grant (frozen for the power-up's time, or one cell less per swipe). A rescue that
// would take the last win away — a second slow that leaves Morvath standing for good in the only way to
// the exit — is refused; when there is no win now anyway, or the search reaches its cap, it is offered.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/LevelModel.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class LevelSpawner;

class PlayAdvisor : public engine::Component {
 public:
  engine::Ref<LevelSpawner> spawner;

  enum class Verdict { turnUnderWay, win, undoHelps, restartOnly, noMovesLeft, notKnown };
  // "turn under way", "win", "undo helps", "restart only", "no moves left", "not known".
  static std::string_view VerdictName(Verdict verdict);
  struct Advice {
    Verdict verdict = Verdict::turnUnderWay;
    std::optional<SwipeDirection> swipe;  // for win: the first swipe of a shortest win
    int swipesToWin = 0;                  // for win: its length
  };

  static PlayAdvisor* Find();

  // Works out the par of a level file without one (the level record is given it).
  void Start() override;

  bool ready() const { return base_ != nullptr; }
  // The position now, as the model sees it; nothing while a turn is under way or the attempt is over.
  std::optional<PlayState> Now() const;
  // Advice for the position now.
  Advice Hint();
  // Whether a win remains from the position now (true while a turn is under way: nothing to say yet).
  bool WinRemains();
  // Follows the player along the remembered line: called with each new resting position.
  void Observe();
  // What swiping `direction` from the position now does; nothing while a turn is under way.
  std::optional<TurnResult> Preview(SwipeDirection direction);

  // Whether granting a freeze or a slow now would leave the attempt without a win it has now.
  enum class Rescue { freeze, slow };
  enum class RescueCheck {
    leavesAWin,       // a win now and after the grant
    noWinNow,         // nothing to take away
    takesTheWinAway,  // a win now, none after the grant: refused
    notKnown,         // the search reached its cap: offered as usual
  };
  RescueCheck CheckRescue(Rescue rescue);
  // The position after the grant (exposed for the tests).
  static PlayState Granted(PlayState state, Rescue rescue, float freezeSeconds);
  // The model of the level with the potions now on the board, waits allowed.
  const LevelModel* ModelNow();
  // How many searches the advisor has run (answers it had already are not counted).
  long searches() const { return searches_; }

 private:
  struct Variant {
    ParsedLevel level;
    std::unique_ptr<LevelModel> model;
  };
  // The board's potions as a key, and the index of the model built for them.
  int BoardNow();

  std::unique_ptr<Variant> base_;
  std::vector<std::pair<std::string, std::unique_ptr<LevelModel>>> boards_;  // potions' key → model
  std::map<std::pair<int, uint64_t>, Advice> advice_;  // (board, key ^ moves) → advice
  struct Line {
    int step = 0;  // the board it was found on
    uint64_t from = 0;  // the position it starts from
    std::vector<SwipeDirection> swipes;
  };
  std::optional<Line> line_;
  std::optional<std::pair<int, uint64_t>> lastRest_;
  bool seedSolution_ = false;
  long searches_ = 0;
  int lastMoves_ = -1;
  std::pair<engine::GridIndex, engine::GridIndex> lastCells_{};
};

// A shortest win from `start` in `model`, as ShortestWin answers it (capped at `maxTurns` the same way),
// found best first: a position is
// taken in order of the swipes spent plus the fewest swipes that could still reach the exit — the hero's
// slides alone, the chaser left out, which can only make a win longer — so positions that cannot win in
// the moves left are never expanded. A swipe's turn is simulated only when its position comes up (the
// drawn board's slide tells its place in the order beforehand), so swipes that could not win in time, or
// that run into a trap, are never simulated. The answer's length equals ShortestWin's.
SearchResult HintSearch(const LevelModel& model, const PlayState& start, long maxTurns = kPlayerSearchTurns);

// "up", "down", "left" or "right": the driver's (and the screen's) name of a board direction.
// The screen word of a swipe ("up" for forward …), as the driver and the hint name it.
std::string ScreenDirectionName(SwipeDirection direction);

}  // namespace game
