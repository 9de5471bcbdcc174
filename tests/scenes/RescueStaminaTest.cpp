// The extra-moves rescue in the real gameplay scene: the amount the offer shows and the grant adds, the
// three advert paths, a rewarded video closed early, the retry-only offer, the retry and the cancel.
#include "scenes/RescueFixture.h"

namespace game {
namespace {

// Drives the offer that opens once a level's move budget is spent, and checks what each of its
// buttons does to the moves, the budget and the screens. A scene test starts a level with Play,
// loads an advert with Stock if it needs one, empties the budget with RunOutOfMoves and then
// presses a button. Stock comes before the moves run out, so that the advert is already loaded
// when the offer opens. The remaining moves and the budget live in the static Constants, which the
// first test sets directly, without a scene.
class RescueStaminaTest : public RescueFixture {};

TEST(ExtraMovesAmount, ThirtyPercentOfTheBudgetTruncatedAndAtLeastOne) {
  struct Case {
    float budget;
    int amount;
  };
  // The product is cut, not rounded: 13 gives 3.9 and so 3, and 15 gives 4.5 and so 4. Budgets of
  // 3 and 0 would come to 0, and the minimum lifts both to 1.
  for (const Case& c : {Case{10, 3}, Case{13, 3}, Case{15, 4}, Case{7, 2}, Case{3, 1}, Case{4, 1}, Case{1, 1},
                        Case{34, 10}, Case{0, 1}}) {
    SCOPED_TRACE("budget " + std::to_string(c.budget));
    Constants::LEVEL_MOVES = c.budget;
    EXPECT_EQ(UIManager::ExtraMovesAmount(), c.amount);
  }
  // The budget is static, so the last case's 0 would otherwise stay behind for whatever runs next
  // in this process.
  Constants::ResetToInitialValues();
}

TEST_F(RescueStaminaTest, TheOfferShowsTheAmountAndEachAdvertKindGrantsIt) {
  struct Case {
    int level;
    const char* shows;
    float playerAfter, budgetAfter;
  };
  const AdTypes kinds[] = {AdTypes::Rewarded, AdTypes::Video, AdTypes::Interstitial};
  // The moves left are 0 at the grant, so the player ends with just the amount, while the budget
  // grows by it: 10 + 3 = 13 on level 16, 3 + 1 = 4 on level 17.
  for (const Case& c : {Case{16, "3", 3, 13}, Case{17, "1", 1, 4}}) {
    for (AdTypes kind : kinds) {
      SCOPED_TRACE("level " + std::to_string(c.level) + ", advert kind " + std::to_string(static_cast<int>(kind)));
      SetUp();
      Play(c.level);
      Stock(kind);
      RunOutOfMoves();
      ASSERT_TRUE(Shown("Extra Moves Offer"));
      EXPECT_EQ(TextOf("Moves To Add"), c.shows);
      EXPECT_EQ(Constants::PLAYER_MOVES, 0);
      const engine::GridIndex restingAt = HeroCell();
      // Counted after Stock, which itself asks for a rewarded video when that is the kind, so the
      // later + 1 covers only the request that follows the press.
      const size_t rewardedAsked = RewardedRequests();
      Press("Watch Video Button");
      EXPECT_TRUE(AdvertShowing());
      if (kind == AdTypes::Rewarded) {
        EXPECT_EQ(Constants::PLAYER_MOVES, 0) << "the rewarded path waits for the reward";
        Run("ad watch");
      } else {
        EXPECT_EQ(Constants::PLAYER_MOVES, c.playerAfter) << "the other kinds grant at once";
        Run("ad close");
      }
      EXPECT_EQ(Constants::PLAYER_MOVES, c.playerAfter);
      EXPECT_EQ(Constants::LEVEL_MOVES, c.budgetAfter);
      EXPECT_EQ(engine::Time::timeScale(), GameSpeed());
      Frames(1);
      EXPECT_FALSE(Shown("Extra Moves Offer"));
      EXPECT_EQ(TextOf("Moves"), "<color=green>" + std::string(c.level == 16 ? "3" : "1") + "</color>");
      EXPECT_TRUE(Hero().isAlive);
      EXPECT_EQ(HeroCell(), restingAt) << "the hero stays where it stands";
      // The burst 3 s after the grant, counted once the advert has closed.
      Wait(2.8);
      EXPECT_FALSE(Shown("Magic Pillar Blast"));
      Wait(0.4);
      EXPECT_TRUE(Shown("Magic Pillar Blast"));
      EXPECT_TRUE(Shown("Magic Buff"));
      // The next rewarded video is asked for, and play goes on.
      EXPECT_EQ(RewardedRequests(), rewardedAsked + 1);
      // Ten swipes on level 16 end at (0, 0) and three on level 17 at (0, 5), so the free
      // direction depends on the level.
      Swipe(restingAt.y == 0 ? "up" : "down");
      EXPECT_EQ(Constants::PLAYER_MOVES, c.playerAfter - 1);
    }
  }
}

TEST_F(RescueStaminaTest, AnEarlyCloseGrantsNothingAndTheOfferStaysForAnotherTry) {
  Play(16);
  Stock(AdTypes::Rewarded);
  RunOutOfMoves();
  Press("Watch Video Button");
  EXPECT_EQ(ShowingKind(), "REWARD_AD");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Run("ad close");
  EXPECT_EQ(engine::Time::timeScale(), GameSpeed());
  // A second of game time gives a late grant or a failed screen the chance to appear before both
  // are ruled out.
  Wait(1);
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
  EXPECT_EQ(Constants::LEVEL_MOVES, 10);
  EXPECT_TRUE(Shown("Extra Moves Offer"));
  EXPECT_FALSE(Shown("Level Failed"));
  // A second try with nothing loaded: the notice, for 6 s.
  Press("Watch Video Button");
  EXPECT_FALSE(AdvertShowing());
  EXPECT_TRUE(Shown("No Ad Available"));
  Wait(5.8);
  EXPECT_TRUE(Shown("No Ad Available"));
  Wait(0.4);
  EXPECT_FALSE(Shown("No Ad Available"));
  EXPECT_TRUE(Shown("Extra Moves Offer"));
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
}

TEST_F(RescueStaminaTest, TheOfferShowsTheAdvertButtonOrOnlyTheRetryButton) {
  for (bool advert : {true, false}) {
    SCOPED_TRACE(advert ? "an advert loaded" : "no advert");
    SetUp();
    Play(17);
    // Without this call nothing is loaded, because the fixture leaves the service filling no
    // request.
    if (advert) Stock(AdTypes::Interstitial);
    RunOutOfMoves();
    ASSERT_TRUE(Shown("Extra Moves Offer"));
    EXPECT_EQ(Shown("Watch Video Button"), advert);
    EXPECT_EQ(Shown("Retry Button"), !advert);
    EXPECT_TRUE(Shown("Extra Moves Cancel Button"));
    // No time limit.
    Run("wait-real 30");
    EXPECT_TRUE(Shown("Extra Moves Offer"));
  }
}

TEST_F(RescueStaminaTest, RetryRestartsTheLevelWithItsFullBudget) {
  Play(17);
  RunOutOfMoves();
  Press("Retry Button");
  // The press alone changes no moves; the budget comes back only with the reloaded scene.
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
  Wait(1.5);  // the loading screen, then the scene loads again
  Frames(3);
  EXPECT_EQ(Constants::PLAYER_MOVES, 3);
  EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 0}));
  EXPECT_FALSE(Shown("Extra Moves Offer"));
  EXPECT_TRUE(Hero().isAlive);
  EXPECT_EQ(engine::Time::timeScale(), GameSpeed());
}

TEST_F(RescueStaminaTest, CancelClosesTheOfferAndTheFailedScreenFollowsASecondLater) {
  Play(17);
  RunOutOfMoves();
  Press("Extra Moves Cancel Button");
  EXPECT_FALSE(Shown("Extra Moves Offer"));
  Wait(0.9);
  EXPECT_FALSE(Shown("Level Failed"));
  Wait(0.2);
  EXPECT_TRUE(Shown("Level Failed"));
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
}

}  // namespace
}  // namespace game
