// How a slide ends, in the real gameplay scene: the exit (the unlock, the door, the level-complete screen),
// the last move, running out of moves, traps with and without an advert, and the catch — mid-slide, the
// first one of an installation and the ones after it.
#include "core/LevelAsset.h"
#include "core/LevelModel.h"
#include "scenes/TurnFixture.h"
#include "support/DriverRun.h"

namespace game {
namespace {

class TurnOutcomeTest : public TurnFixture {};

// One outcome per swipe: on level 19 the hero slides onto the exit past the chaser, who stands beside it
// facing it; on level 22 into a trap that the chaser beyond it reaches in the same step. Met in one
// step, the exit and the trap win over the catch: no catch, no failed panel after a win, no death pose;
// and the rules model says the same.
TEST_F(TurnOutcomeTest, AnExitOrATrapMetInTheStepOfACatchWinsOverIt) {
  engine::AdService::SetMode(engine::AdMode::Never);
  struct Case {
    int level;
    TurnEnd model;
    const char* shown;      // after 9 s
    const char* notShown;
    const char* animation;  // the hero's, after 9 s
  };
  for (const Case& c : {Case{19, TurnEnd::won, "Level Complete", "Level Failed", "slowRun"},
                        Case{22, TurnEnd::trap, "Level Failed", "Level Complete", "trapDeath"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    auto parsed = LevelAsset::Load(MORVATH_TEST_DATA_DIR "/turn", c.level);
    ASSERT_TRUE(parsed) << parsed.error.Message();
    const LevelModel model(*parsed.level);
    EXPECT_EQ(model.Swipe(model.Start(), SwipeDirection::right).end, c.model);
    Level(c.level);
    Swipe("right");
    EXPECT_FALSE(Chaser().enemyAttack) << "no catch";
    EXPECT_EQ(Hero().outcome(), c.model == TurnEnd::won ? rules::Outcome::won : rules::Outcome::trapped);
    Wait(9);
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_FALSE(Shown(c.notShown));
    EXPECT_FALSE(Shown("Revive Offer"));
    EXPECT_FALSE(Shown("Solution Tutorial"));
    EXPECT_EQ(AnimationOf(HeroObject()), c.animation);
    EXPECT_FALSE(Chaser().enemyAttack);
  }
}

TEST_F(TurnOutcomeTest, TheExitUnlocksTheNextLevelOnlyWhenItIsNotUnlockedYet) {
  struct Case {
    int level;
    int unlockedBefore;
    int unlockedAfter;
  };
  for (const Case& c : {Case{20, 1, 21}, Case{20, 20, 21}, Case{20, 25, 25}, Case{35, 35, 35}, Case{35, 9, 9}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.unlockedBefore) + " unlocked");
    Constants::ENEMY_MOVE = 0;
    // A fresh install per case: a stored unlock never goes down again.
    engine::PreferenceStore::Instance().OpenInMemory();
    PreferenceManager::SetUnlockedLevels(c.unlockedBefore);
    Level(c.level);
    Swipe("up");
    EXPECT_EQ(PreferenceManager::GetUnlockedLevels(), c.unlockedAfter);
    EXPECT_FALSE(Hero().playerCollider->enabled());
    EXPECT_TRUE(Chaser().isPlayerEscape);
    EXPECT_EQ(Constants::ENEMY_MOVE, 0);
    EXPECT_FALSE(Shown("HUD Buttons"));
  }
}

TEST_F(TurnOutcomeTest, TheLevelCompleteScreenFollowsEightSecondsAfterTheExit) {
  Level(20);
  Swipe("up");
  // The checks at 7.8 and 8.1 seconds bracket the eight, with some room for the frames `settle`
  // may run after the contact.
  Wait(7.8);
  EXPECT_FALSE(Shown("Level Complete"));
  Wait(0.3);
  EXPECT_TRUE(Shown("Level Complete"));
}

TEST_F(TurnOutcomeTest, ByStairsTheHeroRunsOnAndByDoorItWaitsThreeSeconds) {
  Level(20);  // stairs
  Swipe("up");
  // `settle` has returned, yet the hero is still moving: by the stairs the run goes on without a
  // pause.
  EXPECT_TRUE(Hero().isMove);
  EXPECT_NEAR(HeroObject().eulerAngles().y, 0, 1e-3);  // the exit's way out

  Constants::ENEMY_MOVE = 0;
  Level(35);  // door
  Swipe("up");
  EXPECT_FALSE(Hero().isMove);
  // Not a death: isAlive is also false while the hero waits at the door. He must stand still at
  // 2.9 seconds and be running again at 3.1.
  EXPECT_FALSE(Hero().isAlive);
  const engine::Vec3 atDoor = HeroObject().position();
  Wait(2.9);
  EXPECT_EQ(HeroObject().position(), atDoor);
  Wait(0.2);
  EXPECT_TRUE(Hero().isMove);
  EXPECT_EQ(AnimationOf(HeroObject()), "slowRun");
  Wait(0.5);
  EXPECT_GT(HeroObject().position().z, atDoor.z);  // out through the open door
}

TEST_F(TurnOutcomeTest, TheLastMoveStillSlidesIntoTheExit) {
  Level(21);  // one move
  Swipe("right");
  // The count drops when the swipe is committed, so it is 0 before the hero arrives. The exit must
  // still win over the out-of-moves ending, which the next test reaches from the same level by
  // swiping up.
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
  EXPECT_TRUE(Chaser().isPlayerEscape);
  // 8.5 seconds is past the eight after which either screen opens, so a missing offer is not
  // merely late.
  Wait(8.5);
  EXPECT_TRUE(Shown("Level Complete"));
  EXPECT_FALSE(Shown("Extra Moves Offer"));
}

TEST_F(TurnOutcomeTest, OutOfMovesTheChaserCriesAndTheExtraMovesOfferOpensEightSecondsLater) {
  Level(21);  // one move
  Swipe("up");  // to the north wall
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
  EXPECT_FALSE(Hero().isAlive);
  EXPECT_EQ(AnimationOf(HeroObject()), "defeated");
  // This flag alone does not prove an exit: running out of moves sets it too, with the hero still
  // inside.
  EXPECT_TRUE(Chaser().isPlayerEscape);
  EXPECT_FALSE(Chaser().allowToMove);
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  EXPECT_EQ(History().playerPos.size(), 2u);  // the last rest is still recorded
  Wait(7.8);
  EXPECT_FALSE(Shown("Extra Moves Offer"));
  Wait(0.3);
  EXPECT_TRUE(Shown("Extra Moves Offer"));
  EXPECT_EQ(TextOf("Moves To Add"), "1");  // 30 % of one move, at least one
  EXPECT_EQ(AnimationOf(ChaserObject()), "Cry");
}

TEST_F(TurnOutcomeTest, ATrapOffersTheReviveWhenAnAdvertIsLoadedAndFailsOtherwise) {
  for (bool advert : {true, false}) {
    SCOPED_TRACE(advert ? "an advert loaded" : "no advert");
    Constants::ENEMY_MOVE = 0;
    Level(23);
    // The fixture lets no advert fill, so the flag is set by hand once the level is loaded. A trap
    // depends on the video flag, the later catch test on the rewarded one; they are not
    // interchangeable.
    TapdaqManager::Instance()->IsVideoAdLoaded = advert;
    Run("swipe up");
    Run("settle");
    EXPECT_FALSE(Hero().playerCollider->enabled());
    EXPECT_FALSE(Shown("HUD Buttons"));
    EXPECT_TRUE(Shown("Snap Effect"));
    // The box is off at the contact, but the death is checked a little later, after the last
    // stretch of the slide. The closing screen is then due between 8.25 and 8.55 seconds after
    // settling.
    Wait(0.25);
    EXPECT_FALSE(Hero().isAlive);
    EXPECT_EQ(AnimationOf(HeroObject()), "trapDeath");
    EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 3}));  // 0.2 s more, without a box
    Wait(8.0);
    EXPECT_FALSE(Shown("Revive Offer"));
    EXPECT_FALSE(Shown("Level Failed"));
    Wait(0.3);
    EXPECT_EQ(Shown("Revive Offer"), advert);
    EXPECT_EQ(Shown("Level Failed"), !advert);
    EXPECT_FALSE(Shown("Extra Moves Offer"));
    TapdaqManager::Instance()->IsVideoAdLoaded = false;
  }
}

TEST_F(TurnOutcomeTest, ASlidePastAWaitingChaserIsCaughtMidSlide) {
  PreferenceManager::SetSolutionTutorialStatus();  // not the first catch
  Level(14);  // the chaser at (2, 3) watches (2, 2)
  Swipe("right");
  EXPECT_FALSE(Hero().isMove);
  EXPECT_FALSE(Hero().isAlive);
  EXPECT_LT(HeroObject().position().x, CentreOf(2, 2).x);  // stopped on the way, not at the east wall
  EXPECT_TRUE(Chaser().enemyAttack);
  // The catch switches off both the chaser's component and its box; after a first catch the
  // tutorial has to switch the component on again.
  EXPECT_FALSE(Chaser().enabled());
  EXPECT_FALSE(Chaser().collider->enabled());
  EXPECT_FALSE(Shown("HUD Buttons"));
  EXPECT_EQ(AnimationOf(ChaserObject()), "Attack");
}

// The tutorial status is left unset here, unlike in the tests around it, so the same slide on
// level 14 takes the first-catch path.
TEST_F(TurnOutcomeTest, TheFirstCatchShowsTheSolutionTutorialThreeSecondsLaterWithBothWhereTheyMet) {
  Level(14);
  Swipe("right");
  const engine::Vec3 heroAt = HeroObject().position();
  const engine::Vec3 chaserAt = ChaserObject().position();
  Wait(2.9);
  EXPECT_FALSE(Shown("Solution Tutorial"));
  Wait(0.2);
  EXPECT_TRUE(Shown("Solution Tutorial"));
  // Showing the tutorial also stores its status, which is what sends later catches down the other
  // path. The attempt goes on from the meeting point, so the hero's state is restored without
  // moving anyone.
  EXPECT_EQ(PreferenceManager::GetSolutionTutorialStatus(), 1);
  EXPECT_TRUE(Hero().isAlive);
  EXPECT_TRUE(Hero().playerCollider->enabled());
  EXPECT_EQ(Hero().currentDirection, "null");
  EXPECT_TRUE(Chaser().enabled());
  EXPECT_FALSE(Chaser().enemyAttack);
  EXPECT_EQ(HeroObject().position(), heroAt);
  EXPECT_EQ(ChaserObject().position(), chaserAt);
  // No death, no offer, no failure.
  Wait(9);
  // By now 12.1 seconds have passed, well beyond the 8.65 by which a later catch has shown its
  // closing screen.
  EXPECT_NE(AnimationOf(HeroObject()), "death");
  EXPECT_FALSE(Shown("Revive Offer"));
  EXPECT_FALSE(Shown("Level Failed"));
}

TEST_F(TurnOutcomeTest, ALaterCatchLeadsToTheReviveOfferOrTheFailedScreen) {
  PreferenceManager::SetSolutionTutorialStatus();
  for (bool advert : {true, false}) {
    SCOPED_TRACE(advert ? "an advert loaded" : "no advert");
    Constants::ENEMY_MOVE = 0;
    Level(14);
    TapdaqManager::Instance()->IsRewardedAdLoaded = advert;
    Swipe("right");
    // The death animation must start between 0.75 and 0.85 seconds after settling, and the closing
    // screen must open between 8.35 and 8.65.
    Wait(0.75);
    EXPECT_NE(AnimationOf(HeroObject()), "death");
    Wait(0.1);
    EXPECT_EQ(AnimationOf(HeroObject()), "death");
    Wait(7.5);
    EXPECT_FALSE(Shown("Revive Offer"));
    EXPECT_FALSE(Shown("Level Failed"));
    Wait(0.3);
    EXPECT_EQ(Shown("Revive Offer"), advert);
    EXPECT_EQ(Shown("Level Failed"), !advert);
    EXPECT_FALSE(Shown("Solution Tutorial"));
    TapdaqManager::Instance()->IsRewardedAdLoaded = false;
  }
}

// Uses no fixture: the game runs as a separate process, and the temporary data folder keeps its
// saved progress apart from other runs.
TEST(TurnDriver, LevelOnePlayedWithItsSolutionReachesTheExit) {
  testing_support::TemporaryFolder data;
  // Each `print` yields one state: at rest after the first swipe, after the swipe into the exit,
  // and 8.5 seconds later.
  auto r = testing_support::RunDriver(
      "level 1\npress Level Description OK\nswipe up\nsettle\nprint\nswipe right\nsettle\nprint\nwait 8.5\nprint\n",
      {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto states = r.States();
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["player"]["cell"], nlohmann::json::array({0, 5}));
  EXPECT_EQ(states[0]["player"]["collideDirection"], "forward");
  // Two entries: the start place and the rest at the north wall.
  EXPECT_EQ(states[0]["history"]["player"], 2);
  EXPECT_EQ(states[1]["enemy"]["isPlayerEscape"], true);
  // The unlock is stored as soon as the exit is reached, before the level-complete screen opens.
  EXPECT_EQ(states[1]["prefs"]["LevelsUnlocked"], 2);
  bool complete = false;
  for (const auto& u : states[2]["ui"]) complete = complete || u["name"] == "Level Complete";
  EXPECT_TRUE(complete);
}

}  // namespace
}  // namespace game
