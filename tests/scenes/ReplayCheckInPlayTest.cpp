// Replay codes of attempts that used the rescues — a revive after a trap, extra moves once the moves
// were spent, a freeze — pass the replay check and play to their win; an event that the events alone
// cannot rule out but the scene can (a revive where nothing had happened) stops the replay there, with
// the reason on its banner. Played on the rescue fixtures (tests/data/rescue).
#include <algorithm>
#include <string>
#include <variant>

#include "core/ReplayCheck.h"
#include "core/ReplayCode.h"
#include "scenes/RescueFixture.h"
#include "ui/AttemptRecorder.h"
#include "ui/ReplayPlayer.h"

namespace game {
namespace {

class ReplayCheckInPlayTest : public RescueFixture {
 protected:
  // Watches `code` from the menu to its end (or for `seconds` of game time).
  void Watch(const std::string& code, double seconds = 60) {
    Run("scene MainMenu");
    Frames(2);
    Run("replay watch " + code);
    for (int i = 0; i < 400 && !ReplayPlayer::Playing(); ++i) Frames(1);
    ASSERT_TRUE(ReplayPlayer::Playing()) << "the code was refused: " << TextOf("Replay Notice Text");
    Wait(seconds);
  }
  static std::string CodeOfTheWin() {
    const AttemptRecorder* recorder = AttemptRecorder::Find();
    EXPECT_TRUE(recorder && recorder->won());
    return recorder ? recorder->Code().value_or("") : "";
  }
};

TEST_F(ReplayCheckInPlayTest, AttemptsWithRescuesPassTheCheckAndPlayToTheirWin) {
  enum class Rescue { revive, extraMoves, freeze };
  struct Case {
    const char* what;
    Rescue rescue;
  };
  const Case cases[] = {{"a revive after the trap", Rescue::revive},
                        {"extra moves once the moves are spent", Rescue::extraMoves},
                        {"a freeze, then the win", Rescue::freeze}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Play(16);
    switch (c.rescue) {
      case Rescue::revive:
        Stock(AdTypes::Rewarded);
        DieInTheTrap();
        Press("Revive Button");
        UntilTheAdvertRunsOut();
        Wait(1);
        Swipe("down");
        Swipe("right");
        break;
      case Rescue::extraMoves:
        Stock(AdTypes::Interstitial);
        RunOutOfMoves();
        Press("Watch Video Button");
        UntilTheAdvertRunsOut();
        Wait(1);
        if (HeroCell().y != 0) Swipe("down");
        Swipe("right");
        break;
      case Rescue::freeze:
        Stock(AdTypes::Interstitial);
        Request("Freeze Button");
        UntilTheAdvertRunsOut();
        Swipe("right");
        break;
    }
    Wait(1);
    const std::string code = CodeOfTheWin();
    ASSERT_FALSE(code.empty());
    const Replay replay = std::get<Replay>(ReplayCode::Decode(code));
    const ReplayEventKind used = c.rescue == Rescue::revive       ? ReplayEventKind::revive
                                 : c.rescue == Rescue::extraMoves ? ReplayEventKind::extraMoves
                                                                  : ReplayEventKind::freeze;
    EXPECT_TRUE(std::any_of(replay.events.begin(), replay.events.end(), [&](const ReplayEvent& e) {
      return e.kind == used;
    })) << "the rescue is in the code";
    const LevelLoadResult level = LevelAsset::Load(MORVATH_TEST_DATA_DIR "/rescue", 16);
    EXPECT_FALSE(ReplayCheck::Refusal(*level.level, replay).has_value()) << code;
    Watch(code);
    ASSERT_TRUE(ReplayPlayer::Playing());
    EXPECT_TRUE(ReplayPlayer::Playing()->finished());
    EXPECT_EQ(ReplayPlayer::Playing()->refusal(), "");
    EXPECT_TRUE(AttemptRecorder::Find()->won());
  }
}

TEST_F(ReplayCheckInPlayTest, AReviveWhereNothingHappenedStopsTheReplayThere) {
  // A swipe up, then a revive: the events alone allow it (a swipe could have ended in a trap or a catch),
  // but in play the hero is at rest at (0, 5), and nothing is to be revived.
  const LevelLoadResult level = LevelAsset::Load(MORVATH_TEST_DATA_DIR "/rescue", 16);
  ASSERT_TRUE(level);
  const Replay forged{
      16,
      ReplayCode::BoardFingerprint(*level.level),
      5,
      {{ReplayEventKind::swipeForward, 100}, {ReplayEventKind::revive, 400}, {ReplayEventKind::swipeRight, 500}},
      true};
  ASSERT_FALSE(ReplayCheck::Refusal(*level.level, forged).has_value());
  Watch(*ReplayCode::Encode(forged), 20);
  const ReplayPlayer* player = ReplayPlayer::Playing();
  ASSERT_TRUE(player);
  EXPECT_EQ(
      player->refusal(),
      "This replay stops here: it revives the hero with no trap or catch before (event 2), which cannot happen in play.");
  EXPECT_EQ(player->nextEvent(), 1u) << "nothing after it is played";
  EXPECT_EQ(Constants::PLAYER_MOVES, 9) << "no revive's moves";
  EXPECT_EQ(TextOf("Replay Banner Text"), "REPLAY STOPPED \xC2\xB7 it revives the hero with no trap or catch before");
}

}  // namespace
}  // namespace game
