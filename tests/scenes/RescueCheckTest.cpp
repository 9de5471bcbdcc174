// The rescue check in the real gameplay scene, on pinned copies of levels 20 and 27 (tests/data/pinned):
// a slow that would take the attempt's last win away is refused before any advert, on its card — a second slow there
// leaves Morvath standing for good in the only way to the exit — while one that keeps a win is sold as
// before, and so is one the check cannot decide within its cap.
#include <string>
#include <vector>

#include "scenes/RescueFixture.h"
#include "ui/PlayAdvisor.h"

namespace game {
namespace {

class RescueCheckTest : public RescueFixture {
 protected:
  void SetUp() override {
    RescueFixture::SetUp();
    AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/pinned");
  }
  // Level `n` after the first `swipes` swipes of its authored solution.
  void PlayInto(int n, size_t swipes) {
    Play(n);
    const std::vector<SwipeDirection> solution = PlayAdvisor::Find()->ModelNow()->level().solution;
    for (size_t i = 0; i < swipes; ++i) Swipe(ScreenDirectionName(solution[i]).c_str());
  }
  static const char* Refusal() { return "Slowing Morvath now would leave no way to win. Not offered: no advert."; }
};

TEST_F(RescueCheckTest, ASecondSlowThatLeavesNoWinIsRefusedBeforeAnyAdvert) {
  struct Case {
    int level;
    size_t swipes;  // where along the solution the two slows come
  };
  for (const Case& c : {Case{27, 0}, Case{20, 5}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " after " + std::to_string(c.swipes) + " swipes");
    SetUp();
    PlayInto(c.level, c.swipes);
    // The first slow keeps a win: sold for an advert as before.
    Stock(AdTypes::Rewarded);
    Request("Slow Button");
    ASSERT_EQ(ShowingKind(), "REWARD_AD");
    Run("ad watch");
    Run("wait-real 1.5");  // the grant's request for the next advert is answered (unfilled)
    ASSERT_EQ(Constants::ENEMY_MOVE_STEP, 1);
    EXPECT_EQ(PlayAdvisor::Find()->Hint().verdict, PlayAdvisor::Verdict::win);
    // The buttons come back (as when a freeze runs out); the second slow would take his step to 0.
    Hud().PowerUpButtons(true);
    Stock(AdTypes::Rewarded);
    const size_t asked = RewardedRequests();
    const auto loaded = [] {
      return std::vector<bool>{Ads().IsRewardedAdLoaded, Ads().IsVideoAdLoaded, Ads().IsInterstitialAdLoaded};
    };
    const std::vector<bool> before = loaded();
    ASSERT_TRUE(before[0]) << "an advert is ready: only the check stands in the way";
    Press("Slow Button");
    EXPECT_FALSE(AdvertShowing()) << "no advert for a rescue that is refused";
    // The rescue's card says why, in place of its question, with no WATCH to press.
    EXPECT_TRUE(Shown("Rescue Offer"));
    EXPECT_FALSE(Shown("Rescue Offer Watch"));
    EXPECT_EQ(loaded(), before) << "the adverts are kept for a rescue that helps";
    EXPECT_EQ(RewardedRequests(), asked);
    EXPECT_EQ(Constants::ENEMY_MOVE_STEP, 1) << "nothing granted";
    EXPECT_EQ(TextOf("Rescue Offer Text"), Refusal());
    EXPECT_EQ(TextOf("Rescue Offer Close Label"), "OK");
    EXPECT_EQ(PlayAdvisor::Find()->Hint().verdict, PlayAdvisor::Verdict::win) << "the win is still there";
    // Closed, nothing is spent and the buttons stay.
    Press("Rescue Offer Close");
    EXPECT_FALSE(Shown("Rescue Offer"));
    EXPECT_FALSE(AdvertShowing());
    EXPECT_TRUE(Shown("Slow Button")) << "the buttons stay";
  }
}

// The check plays the grant in the model (PlayAdvisor::Granted); the game grants it for real. What the
// check says is what the hint says once the rescue is granted anyway.
TEST_F(RescueCheckTest, TheCheckAgreesWithTheHintAfterTheRealGrant) {
  struct Case {
    int level;
    size_t swipes;
  };
  int refused = 0, kept = 0;
  for (const Case& c : {Case{27, 0}, Case{27, 1}, Case{27, 3}, Case{27, 6}, Case{20, 3}, Case{20, 5}, Case{20, 6}}) {
    for (const bool freeze : {false, true}) {
      SCOPED_TRACE("level " + std::to_string(c.level) + " after " + std::to_string(c.swipes) + " swipes, " +
                   (freeze ? "freeze" : "slow"));
      SetUp();
      PlayInto(c.level, c.swipes);
      const PlayAdvisor::RescueCheck check =
          PlayAdvisor::Find()->CheckRescue(freeze ? PlayAdvisor::Rescue::freeze : PlayAdvisor::Rescue::slow);
      Run(freeze ? "powerup freeze" : "powerup slow");
      const PlayAdvisor::Verdict after = PlayAdvisor::Find()->Hint().verdict;
      switch (check) {
        case PlayAdvisor::RescueCheck::leavesAWin:
          EXPECT_EQ(after, PlayAdvisor::Verdict::win);
          ++kept;
          break;
        case PlayAdvisor::RescueCheck::takesTheWinAway:
          EXPECT_TRUE(after == PlayAdvisor::Verdict::restartOnly || after == PlayAdvisor::Verdict::undoHelps)
              << PlayAdvisor::VerdictName(after);
          ++refused;
          break;
        case PlayAdvisor::RescueCheck::noWinNow:
        case PlayAdvisor::RescueCheck::notKnown: break;
      }
    }
  }
  EXPECT_GE(refused, 2);
  EXPECT_GE(kept, 4);
}

TEST_F(RescueCheckTest, WhenTheCheckReachesItsCapTheRescueIsOfferedAsBefore) {
  // The position a forged replay code made (a slow, two extra-moves grants with moves left, a slow, and
  // the freeze potion its seed laid on the middle power-up point): the search from it runs past its cap,
  // so the game cannot tell, and sells the freeze as it always did.
  PlayInto(27, 0);
  Run("powerup slow");
  Hud().IncreaseStamina({});
  Hud().IncreaseStamina({});
  Run("powerup slow");
  Run("pickup freeze 4 4");
  Run("wait-real 1.5");  // the grants' requests for the next advert are answered (unfilled)
  ASSERT_EQ(PlayAdvisor::Find()->Hint().verdict, PlayAdvisor::Verdict::notKnown);
  EXPECT_EQ(PlayAdvisor::Find()->CheckRescue(PlayAdvisor::Rescue::freeze), PlayAdvisor::RescueCheck::notKnown);
  Stock(AdTypes::Rewarded);
  Request("Freeze Button");
  EXPECT_EQ(ShowingKind(), "REWARD_AD");
}

TEST_F(RescueCheckTest, WithNoWinNowTheRescueIsOffered) {
  // Two slows already: no win is left to take away, so a freeze is not the rescue's fault.
  PlayInto(27, 0);
  Run("powerup slow");
  Run("powerup slow");
  ASSERT_EQ(PlayAdvisor::Find()->Hint().verdict, PlayAdvisor::Verdict::restartOnly);
  EXPECT_EQ(PlayAdvisor::Find()->CheckRescue(PlayAdvisor::Rescue::slow), PlayAdvisor::RescueCheck::noWinNow);
  Stock(AdTypes::Rewarded);
  Request("Freeze Button");
  EXPECT_EQ(ShowingKind(), "REWARD_AD");
}

}  // namespace
}  // namespace game
