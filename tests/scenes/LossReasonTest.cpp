// Why a level was lost, told on the revive offer, the extra-moves offer and the failed screen: each way
// of losing played through the real gameplay scene, with and without an advert to revive for.
#include "scenes/RescueFixture.h"

namespace game {
namespace {

class LossReasonTest : public RescueFixture {};

enum class Way { Trap, SpendAllMoves, Caught, Clock };

struct Loss {
  const char* name;
  int level;
  bool advert;         // a rewarded video loaded, so a revive is offered
  Way way;             // played until the offer or the failed screen is up
  const char* offer;   // the offer that opens first, or nullptr
  const char* offerReason;
  const char* cancel;  // the offer's way out
  const char* reason;
};

TEST_F(LossReasonTest, TheOffersAndTheFailedScreenSayWhyTheLevelWasLost) {
  // The wrapper keeps an advert that was not shown, so the cases without one come first.
  const Loss losses[] = {
      {"trap, no advert", 16, false, Way::Trap, nullptr, nullptr, nullptr, "Trapped!"},
      {"caught, no advert", 18, false, Way::Caught, nullptr, nullptr, nullptr, "Caught!"},
      {"time up", 16, false, Way::Clock, nullptr, nullptr, nullptr, "Time's up"},
      {"moves spent", 17, false, Way::SpendAllMoves, "Extra Moves Offer", "Extra Moves Reason",
       "Extra Moves Cancel Button", "Out of moves"},
      {"trap, revive offered", 16, true, Way::Trap, "Revive Offer", "Revive Reason", "Revive Cancel Button", "Trapped!"},
      {"caught, revive offered", 18, true, Way::Caught, "Revive Offer", "Revive Reason", "Revive Cancel Button", "Caught!"},
  };
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.name);
    // The first catch ever shows the solution tutorial instead; this player has seen it.
    Run("pref set SolutionTutorial 1");
    Play(loss.level);
    if (loss.advert) Stock(AdTypes::Rewarded);
    switch (loss.way) {
      case Way::Trap: DieInTheTrap(); break;
      case Way::SpendAllMoves: RunOutOfMoves(); break;
      case Way::Caught:
        Swipe("right");
        Wait(9.5);
        break;
      case Way::Clock:
        Constants::TIME_TO_COMPLETE = 2;  // two steps of the clock from the first swipe
        Swipe("up");
        Wait(6.5);
        break;
    }
    if (loss.offer) {
      ASSERT_TRUE(Shown(loss.offer));
      EXPECT_EQ(TextOf(loss.offerReason), loss.reason);
      Press(loss.cancel);
      Wait(1.2);
    }
    ASSERT_TRUE(Shown("Level Failed"));
    EXPECT_EQ(TextOf("Level Failed Reason"), loss.reason);
  }
}

TEST_F(LossReasonTest, OneExtraMoveIsSingular) {
  for (const auto& [level, amount, words] : {std::tuple{17, "1", "extra move"}, std::tuple{16, "3", "extra moves"}}) {
    SCOPED_TRACE(level);
    Play(level);
    RunOutOfMoves();
    ASSERT_TRUE(Shown("Extra Moves Offer"));
    EXPECT_EQ(TextOf("Moves To Add"), amount);
    EXPECT_EQ(TextOf("Moves To Add Caption"), words);
  }
}

}  // namespace
}  // namespace game
