// The revive in the real gameplay scene: granted at once on every advert path (an early close of the
// rewarded video included), what it puts back, how the budget grows across rescues, the five-second
// real-time countdown, the request with no advert and the cancel.
#include <string>
#include <vector>

#include "scenes/RescueFixture.h"

namespace game {
namespace {

class RescueReviveTest : public RescueFixture {
 protected:
  // Dies in the trap with an advert of `kind` loaded, so that the revive offer opens.
  void DieWithAnAdvert(AdTypes kind) {
    Stock(kind);
    DieInTheTrap();
    ASSERT_TRUE(Shown("Revive Offer"));
  }
  // Runs frames until the revive offer opens (at most `seconds` of simulation time); false if it did not.
  bool UntilTheReviveOfferOpens(double seconds) {
    const double until = engine::Time::timeAsDouble() + seconds;
    while (!Shown("Revive Offer") && engine::Time::timeAsDouble() < until) Frames(1);
    return Shown("Revive Offer");
  }
  static bool Detecting() { return ChaserDetection().enemyDetectionCollider->enabled(); }
  static DetectPlayerAndAttack& ChaserDetection() { return *engine::FindObjectOfType<DetectPlayerAndAttack>(true); }
};

TEST_F(RescueReviveTest, EveryAdvertPathRevivesAtOnceEvenARewardedVideoClosedEarly) {
  struct Case {
    const char* name;
    AdTypes kind;
    const char* end;  // how the advert ends
    const char* shows;
  };
  for (const Case& c : {Case{"rewarded, watched", AdTypes::Rewarded, "ad watch", "REWARD_AD"},
                        Case{"rewarded, closed early", AdTypes::Rewarded, "ad close", "REWARD_AD"},
                        Case{"video", AdTypes::Video, "ad close", "VIDEO"},
                        Case{"interstitial", AdTypes::Interstitial, "ad watch", "INTERSTITIAL"}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    Play(16);
    DieWithAnAdvert(c.kind);
    EXPECT_FALSE(Hero().isAlive);
    EXPECT_EQ(Constants::PLAYER_MOVES, 8);  // up, then right into the trap
    const size_t rewardedAsked = RewardedRequests();
    Press("Revive Button");
    EXPECT_EQ(ShowingKind(), c.shows);
    // Granted before the advert ends.
    EXPECT_EQ(Constants::PLAYER_MOVES, 10);
    EXPECT_EQ(Constants::LEVEL_MOVES, 12);
    EXPECT_TRUE(Hero().isAlive);
    EXPECT_TRUE(Hero().playerCollider->enabled());
    EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 5})) << "back on its last resting place";
    EXPECT_TRUE(Shown("HUD Buttons"));
    EXPECT_EQ(TextOf("Moves"), "<color=green>10</color>");
    EXPECT_TRUE(Detecting());
    EXPECT_FALSE(Shown("Revive Offer")) << "hidden on the frame after the grant";
    Run(c.end);
    EXPECT_FALSE(AdvertShowing());
    EXPECT_EQ(engine::Time::timeScale(), GameSpeed());
    EXPECT_EQ(Constants::PLAYER_MOVES, 10) << "no second grant when the reward comes";
    EXPECT_EQ(RewardedRequests(), rewardedAsked + 1) << "the next rewarded video is asked for";
    Wait(3.2);
    EXPECT_TRUE(Shown("Magic Pillar Blast"));
    // No failed screen from the offer's own countdown: it stopped with the offer.
    Run("wait-real 6");
    EXPECT_FALSE(Shown("Level Failed"));
    Swipe("down");
    EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 0}));
    EXPECT_EQ(Constants::PLAYER_MOVES, 9);
  }
}

TEST_F(RescueReviveTest, TwoRevivesAddFourMovesToTheMovesLeftAndToTheBudget) {
  Play(16);
  DieWithAnAdvert(AdTypes::Video);  // 2 swipes
  Press("Revive Button");
  Run("ad close");
  Frames(1);
  DieWithAnAdvert(AdTypes::Interstitial);  // 1 more, from (0, 5)
  Press("Revive Button");
  Run("ad close");
  EXPECT_EQ(Constants::PLAYER_MOVES, 10 - 3 + 4);
  EXPECT_EQ(Constants::LEVEL_MOVES, 10 + 4);
}

TEST_F(RescueReviveTest, AReviveRaisesTheBudgetThatTheNextExtraMovesAreComputedFrom) {
  Play(16);
  Stock(AdTypes::Video);
  RunOutOfMoves();
  EXPECT_EQ(TextOf("Moves To Add"), "3");
  Press("Watch Video Button");
  Run("ad close");
  EXPECT_EQ(Constants::LEVEL_MOVES, 13);
  Frames(1);
  DieWithAnAdvert(AdTypes::Video);
  Press("Revive Button");
  Run("ad close");
  EXPECT_EQ(Constants::LEVEL_MOVES, 15);
  RunOutOfMoves();
  ASSERT_TRUE(Shown("Extra Moves Offer"));
  EXPECT_EQ(TextOf("Moves To Add"), "4");
}

TEST_F(RescueReviveTest, WithNoAdvertTheReviveButtonDoesNothingAndTheCountdownDeclinesAfterFiveRealSeconds) {
  Play(16);
  // An advert was loaded when the trap struck, so the offer opens; it is gone by the time the button is
  // pressed.
  Ads().IsVideoAdLoaded = true;
  Swipe("up");
  Swipe("right");
  Wait(8.4);
  ASSERT_TRUE(UntilTheReviveOfferOpens(0.3));
  const double opened = engine::Time::realtimeAsDouble();
  Ads().IsVideoAdLoaded = false;
  EXPECT_EQ(TextOf("Revive Countdown"), "5");

  Press("Revive Button");
  EXPECT_FALSE(AdvertShowing());
  EXPECT_FALSE(Shown("No Ad Available")) << "the revive shows no notice";
  EXPECT_FALSE(Hero().isAlive);
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
  EXPECT_EQ(Constants::LEVEL_MOVES, 10);
  EXPECT_TRUE(Shown("Revive Offer"));

  // 5, 4, 3, 2, 1, 0, one a real second, then the offer closes itself.
  std::vector<std::string> shown{TextOf("Revive Countdown")};
  while (Shown("Revive Offer") && engine::Time::realtimeAsDouble() - opened < 10) {
    Frames(1);
    if (TextOf("Revive Countdown") != shown.back()) shown.push_back(TextOf("Revive Countdown"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_NEAR(engine::Time::realtimeAsDouble() - opened, 5.0, 0.1);
  EXPECT_FALSE(Shown("Revive Offer"));
  EXPECT_FALSE(Shown("Level Failed"));
  Wait(0.9);
  EXPECT_FALSE(Shown("Level Failed"));
  Wait(0.2);
  EXPECT_TRUE(Shown("Level Failed"));
}

TEST_F(RescueReviveTest, TheCountdownRunsOnRealTimeWhilePausedAndRestartsFromFiveOnEachOpening) {
  Play(16);
  DieWithAnAdvert(AdTypes::Video);
  engine::GameObject* offer = Hud().reviveScreen.Get();
  Run("timescale 0");
  Run("wait-real 2.05");
  EXPECT_EQ(TextOf("Revive Countdown"), "3");
  offer->SetActive(false);
  offer->SetActive(true);
  EXPECT_EQ(TextOf("Revive Countdown"), "5");
  Run("wait-real 4.9");
  EXPECT_TRUE(Shown("Revive Offer"));
  Run("wait-real 0.2");
  EXPECT_FALSE(Shown("Revive Offer"));
  EXPECT_FALSE(Shown("Level Failed")) << "the failed screen waits for the game to run again";
  Run("timescale 3");
  Wait(1.1);
  EXPECT_TRUE(Shown("Level Failed"));
}

TEST_F(RescueReviveTest, CancelClosesTheOfferAndTheFailedScreenFollowsASecondLater) {
  Play(16);
  DieWithAnAdvert(AdTypes::Rewarded);
  Press("Revive Cancel Button");
  EXPECT_FALSE(Shown("Revive Offer"));
  EXPECT_FALSE(AdvertShowing());
  Wait(0.9);
  EXPECT_FALSE(Shown("Level Failed"));
  Wait(0.2);
  EXPECT_TRUE(Shown("Level Failed"));
  Run("wait-real 6");
  EXPECT_EQ(engine::AdService::ShowRequests().size(), 0u);
}

}  // namespace
}  // namespace game
