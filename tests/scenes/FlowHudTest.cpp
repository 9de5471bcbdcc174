// The HUD's level flow on the real gameplay scene: pause and resume, the previous-level button with its
// wrap-around, restart and return home through the loading screen, the floating deduction label, and the
// freeze and slow buttons' pulse.
#include "core/PreferenceManager.h"
#include "platform/audio/AudioListener.h"
#include "scenes/FlowFixture.h"

namespace game {
namespace {

class FlowHudTest : public FlowFixture {};

TEST_F(FlowHudTest, PauseStopsTheSlideTheChaserTheCountdownAndScheduledCallsWhileRealTimePiecesRunOn) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    PreferenceManager::SetSoundStatus(sound);
    Level(1);
    Press("Level Description OK");
    Run("swipe up");  // a long slide up the left column; the chaser (step 1) sets off as well
    ASSERT_TRUE(Hero().isMove);
    Ui().ShowLevelFail(1.0f);
    Ui().PowerupBtnsAnimations(true);
    Frames(2);
    ASSERT_TRUE(Chaser().CheckEnemyIsMoving());

    Press("Pause Button");
    EXPECT_TRUE(Shown("Pause Screen"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    const engine::Vec3 hero = HeroObject().position();
    const engine::Vec3 chaser = ChaserObject().position();
    const std::string timer = TimerText().text();
    const double sim = Now();
    const engine::GameObject& freeze = *Ui().freezeButton->gameObject();
    const engine::Vec3 pulseBefore = freeze.localScale();
    // Half a beat off the pulse's whole cycles (0.5 s each way), so that a beating pulse cannot land
    // back where it started.
    Run("wait-real 3.25");
    EXPECT_EQ(Now(), sim);
    EXPECT_EQ(HeroObject().position(), hero);
    EXPECT_EQ(ChaserObject().position(), chaser);
    EXPECT_EQ(TimerText().text(), timer);
    EXPECT_FALSE(Shown("Level Failed")) << "a scheduled call waits";
    EXPECT_NE(freeze.localScale(), pulseBefore) << "the buttons' pulse beats on real time";

    Press("Pause Resume");
    EXPECT_FALSE(Shown("Pause Screen"));
    EXPECT_EQ(engine::Time::timeScale(), 3);
    EXPECT_EQ(engine::AudioListener::volume(), static_cast<float>(sound));
    Wait(1.0);
    EXPECT_TRUE(Shown("Level Failed"));
    EXPECT_NE(HeroObject().position(), hero);
  }
}

TEST_F(FlowHudTest, PreviousLevelStepsBackAndWrapsFromTheFirstToTheLast) {
  struct Case {
    int from, to;
  };
  for (Case c : {Case{1, 35}, Case{6, 5}}) {
    SCOPED_TRACE("level " + std::to_string(c.from));
    Level(c.from);
    engine::Time::SetTimeScale(1);
    Press("Previous Level Button");
    EXPECT_EQ(Constants::CURRENT_LEVEL, c.to);
    EXPECT_EQ(engine::Time::timeScale(), 3);
    EXPECT_TRUE(Shown("Loading Screen"));
    EXPECT_EQ(Constants::PLAYER_MOVES, 0);
    EXPECT_EQ(Constants::ENEMY_MOVE, 0);
    EXPECT_TRUE(Ui().IsInvoking("LoadGameplayScene"));
    ASSERT_TRUE(WaitForReload(2.0));
    EXPECT_FALSE(Shown("Loading Screen"));
    EXPECT_EQ(TextOf("Moves"), "<color=green>4</color>");  // levels 35 and 5 both allow 4 moves
  }
}

TEST_F(FlowHudTest, TheLoadingScreenCoversTheOneSecondBeforeTheReload) {
  Level(5);
  Press("Pause Button");
  Press("Pause Restart");
  EXPECT_EQ(engine::Time::timeScale(), 3) << "restart resumes the game";
  EXPECT_TRUE(Shown("Loading Screen"));
  Wait(0.9);
  EXPECT_TRUE(Shown("Loading Screen"));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "GamePlay");
  ASSERT_TRUE(WaitForReload(1.0));
  EXPECT_EQ(Constants::CURRENT_LEVEL, 5);
  EXPECT_FALSE(Shown("Pause Screen"));
}

TEST_F(FlowHudTest, HomeFromThePauseScreenResumesAndLoadsTheMainMenu) {
  Level(5);
  Press("Pause Button");
  Press("Pause Home");
  EXPECT_EQ(engine::Time::timeScale(), 3);
  EXPECT_TRUE(Shown("Loading Screen"));
  for (int i = 0; i < 10 && engine::SceneManager::activeSceneName() != "MainMenu"; ++i) Frames(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
}

TEST_F(FlowHudTest, ADeductionDuringThePreviousOneStartsTheLabelAfresh) {
  Level(5);
  engine::GameObject& label = *Ui().moveAnimator;
  Ui().PlayMoveDeductionAnimation();
  Run("wait-real 0.5");  // its motion is on real time
  EXPECT_LT(label.localPosition().y, 0);
  Ui().PlayMoveDeductionAnimation();
  EXPECT_EQ(label.localPosition(), (engine::Vec3{133, 4, 0}));
  Run("wait-real 0.6");  // past the end of the first deduction's motion
  EXPECT_TRUE(label.activeSelf()) << "the first deduction's end must not hide the second";
  EXPECT_GT(label.localPosition().y, -110.6f);
  Run("wait-real 0.5");
  EXPECT_FALSE(label.activeSelf());
  EXPECT_FLOAT_EQ(label.localPosition().y, -110.6f);
  Wait(0.2);
  EXPECT_EQ(label.GetComponent<engine::Widget>()->opacity(), 1) << "ready to start opaque";
}

TEST_F(FlowHudTest, AnAdvertBecomingAvailableStartsTheButtonsPulseAndARescueStopsIt) {
  Level(5);
  engine::GameObject& freeze = *Ui().freezeButton->gameObject();
  EXPECT_FALSE(Ui().freezeScale->enabled());
  EXPECT_FALSE(Shown("Freeze Glare"));
  // A rewarded video that the service now fills makes the buttons call for attention.
  Run("wait-real 1");  // the level start's own request has been answered (nothing, in this fixture)
  EXPECT_FALSE(Ui().freezeScale->enabled());
  engine::AdService::SetMode(engine::AdMode::Always);
  TapdaqManager::Instance()->LoadAd(AdTypes::Rewarded);
  Run("wait-real 1");
  ASSERT_TRUE(TapdaqManager::Instance()->IsRewardedAdLoaded);
  EXPECT_TRUE(Ui().freezeScale->enabled());
  EXPECT_TRUE(Ui().slowScale->enabled());
  EXPECT_TRUE(Shown("Freeze Glare"));
  EXPECT_TRUE(Shown("Slow Glare"));
  Run("wait-real 0.2");
  EXPECT_NE(freeze.localScale(), Ui().freezeScale->from);

  Ui().PowerupBtnsAnimations(false);
  EXPECT_EQ(freeze.localScale(), Ui().freezeScale->from) << "at rest at once";
  EXPECT_FALSE(Shown("Freeze Glare"));
  Run("wait-real 0.3");
  EXPECT_EQ(freeze.localScale(), Ui().freezeScale->from);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A swipe that goes nowhere is heard and seen: the knock plays and the bump time moves on. Played on the
// open board of level 7 from the hero's start in the south-west corner.
class FlowBumpTest : public FlowFixture {};

TEST_F(FlowBumpTest, ASwipeThatGoesNowhereBumps) {
  struct Case {
    const char* swipe;
    bool spends;
    bool bumps;
  };
  const Case cases[] = {
      {"left", true, true},    // counted, but straight into the west wall
      {"left", false, true},   // towards the wall it rests against: nothing spent
      {"up", true, false},     // a real slide
      {"down", true, false},   // and back
  };
  Level(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swipe);
    const double before = Ui().lastBumpTime();
    const float moves = Constants::PLAYER_MOVES;
    Swipe(c.swipe);
    Frames(2);
    EXPECT_EQ(Constants::PLAYER_MOVES, c.spends ? moves - 1 : moves);
    EXPECT_EQ(Ui().lastBumpTime() > before, c.bumps);
    if (c.bumps) {
      EXPECT_TRUE(Ui().bumpSound->isPlaying());
    }
    Wait(1.5);  // the knock ends
  }
}

}  // namespace
}  // namespace game
