// The freeze, slow-down and solution rescues from the HUD's buttons (and WATCH on the card that says what
// the advert buys) in the real gameplay scene, and the no-advert notice that every request but the revive
// falls back to.
#include <string>

#include "chaser/EnemyBehavior.h"
#include "platform/GameObject.h"
#include "ui/TransitionScale1.h"
#include "scenes/RescueFixture.h"

namespace game {
namespace {

class RescuePowerTest : public RescueFixture {
 protected:
  static bool RescueButtonsShown() { return Shown("Freeze Button") && Shown("Slow Button"); }
  static bool Frozen() { return Chaser().enemyType == EnemyBehavior::EnemyType::STATIC; }
  static bool Slowed() { return Shown("Slow Particles"); }
};

TEST_F(RescuePowerTest, AFreezeWithOnlyAnInterstitialStartsAtOnceAndHidesTheButtonsUntilItEnds) {
  Play(16);
  Stock(AdTypes::Interstitial);
  ASSERT_TRUE(RescueButtonsShown());
  const size_t rewardedAsked = RewardedRequests();
  Request("Freeze Button");
  EXPECT_EQ(ShowingKind(), "INTERSTITIAL");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Frozen()) << "granted in the same call as the show";
  EXPECT_FALSE(Shown("Freeze Button"));
  EXPECT_FALSE(Shown("Slow Button"));
  EXPECT_FALSE(Shown("Freeze Glare"));
  EXPECT_FALSE(Ads().IsInterstitialAdLoaded);
  EXPECT_EQ(RewardedRequests(), rewardedAsked + 1) << "the next rewarded video is asked for";
  UntilTheAdvertRunsOut();
  EXPECT_FALSE(AdvertShowing());
  EXPECT_EQ(engine::Time::timeScale(), GameSpeed());
  // The freeze lasts its 30 s of game time, counted from when the game runs again.
  Wait(29.5);
  EXPECT_TRUE(Frozen());
  EXPECT_FALSE(RescueButtonsShown());
  Wait(1.0);
  EXPECT_FALSE(Frozen());
  EXPECT_TRUE(RescueButtonsShown());
}

TEST_F(RescuePowerTest, RewardedFreezeAndSlowAreGrantedOnlyWhenTheRewardArrives) {
  struct Case {
    const char* button;
    bool (*granted)();
    const char* end;
    bool grants;
  };
  for (const Case& c : {Case{"Freeze Button", &Frozen, "ad watch", true}, Case{"Freeze Button", &Frozen, "ad close", false},
                        Case{"Slow Button", &Slowed, "ad watch", true}, Case{"Slow Button", &Slowed, "ad close", false}}) {
    SCOPED_TRACE(std::string(c.button) + ", " + c.end);
    SetUp();
    Play(16);
    Stock(AdTypes::Rewarded);
    Request(c.button);
    EXPECT_EQ(ShowingKind(), "REWARD_AD");
    EXPECT_FALSE(c.granted()) << "nothing before the reward";
    EXPECT_FALSE(RescueButtonsShown()) << "hidden at the request";
    Run(c.end);
    EXPECT_EQ(engine::Time::timeScale(), GameSpeed());
    EXPECT_EQ(c.granted(), c.grants);
    Wait(5);
    EXPECT_FALSE(RescueButtonsShown()) << "the buttons stay hidden either way";
  }
}

// A granted freeze switches the buttons' attention pulse off. With no further advert to announce, both
// buttons are back at their rest scale within 0.1 s of game time and stand still there, also once the
// freeze is over and the buttons are shown again.
TEST_F(RescuePowerTest, APulseSwitchedOffByAGrantedFreezeSettlesAtItsRestScale) {
  Play(16);
  Stock(AdTypes::Interstitial);
  UIManager& hud = Hud();
  ASSERT_TRUE(hud.freezeScale->enabled()) << "an advert was announced: the pulse is on";
  Frames(20);  // well into a pulse
  Request("Freeze Button");
  UntilTheAdvertRunsOut();
  ASSERT_TRUE(Frozen());
  Wait(0.1);
  auto expectAtRest = [&](const char* when) {
    for (const engine::Ref<TransitionScale1>& pulse : {hud.freezeScale, hud.slowScale}) {
      const engine::Vec3 scale = pulse->gameObject()->localScale();
      EXPECT_NEAR(scale.x, pulse->from.x, 1e-4) << when << ", " << pulse->gameObject()->name();
      EXPECT_NEAR(scale.y, pulse->from.y, 1e-4) << when << ", " << pulse->gameObject()->name();
      EXPECT_EQ(pulse->currentTween(), 0u) << when << ": nothing moves the button any more";
    }
  };
  for (int i = 0; i < 30; ++i) {
    expectAtRest("during the freeze");
    Frames(1);
  }
  Wait(30.5);
  ASSERT_FALSE(Frozen());
  ASSERT_TRUE(RescueButtonsShown());
  for (int i = 0; i < 30; ++i) {
    expectAtRest("after the freeze");
    Frames(1);
  }
}

TEST_F(RescuePowerTest, TheSolutionIsPlayedOnlyWhenTheRewardArrives) {
  for (const char* end : {"ad watch", "ad close"}) {
    SCOPED_TRACE(end);
    const bool grants = std::string(end) == "ad watch";
    SetUp();
    Play(16);
    Spend(3);
    Stock(AdTypes::Rewarded);
    Request("Solution Button");
    EXPECT_EQ(ShowingKind(), "REWARD_AD");
    Run(end);
    // The playback puts the board back to its start: the budget refilled, the HUD hidden, the hero on
    // its start mark.
    EXPECT_EQ(Constants::PLAYER_MOVES, grants ? 10 : 7);
    EXPECT_EQ(Shown("HUD Buttons"), !grants);
    EXPECT_EQ(HeroCell(), (engine::GridIndex{0, grants ? 0 : 5}));
  }
}

TEST_F(RescuePowerTest, WithNoAdvertEachRequestShowsTheNoticeForItsTime) {
  struct Case {
    const char* request;
    double noticeTime;
  };
  for (const Case& c : {Case{"Freeze Button", 5}, Case{"Slow Button", 5}, Case{"Solution Button", 5},
                        Case{"Watch Video Button", 6}}) {
    SCOPED_TRACE(c.request);
    SetUp();
    Play(16);
    if (std::string(c.request) == "Watch Video Button") {
      RunOutOfMoves();
      Ads().IsVideoAdLoaded = true;  // the offer shows its advert button...
      Hud().StaminaOffer->SetActive(false);
      Hud().StaminaOffer->SetActive(true);
      Ads().IsVideoAdLoaded = false;  // ...but the advert is gone by the press
    }
    if (std::string(c.request) == "Watch Video Button") Press(c.request);
    else Request(c.request);
    EXPECT_FALSE(AdvertShowing());
    EXPECT_TRUE(Shown("No Ad Available"));
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(Slowed());
    EXPECT_EQ(engine::Time::timeScale(), GameSpeed());
    Wait(c.noticeTime - 0.2);
    EXPECT_TRUE(Shown("No Ad Available"));
    Wait(0.4);
    EXPECT_FALSE(Shown("No Ad Available"));
  }
}

TEST_F(RescuePowerTest, ASecondRequestRestartsTheNoticeTime) {
  Play(16);
  Request("Freeze Button");
  ASSERT_TRUE(Shown("No Ad Available"));
  Wait(3);
  Request("Slow Button");
  Wait(2.5);  // 5.5 s after the first request
  EXPECT_TRUE(Shown("No Ad Available"));
  Wait(2.3);  // 4.8 s after the second
  EXPECT_TRUE(Shown("No Ad Available"));
  Wait(0.4);
  EXPECT_FALSE(Shown("No Ad Available"));
  EXPECT_TRUE(RescueButtonsShown()) << "no advert, so the buttons were never hidden";
}

}  // namespace
}  // namespace game
