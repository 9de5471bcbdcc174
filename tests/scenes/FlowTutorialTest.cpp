// The tutorials on the real gameplay scene: the two-step swipe tutorial of level 1 with its footprint
// trails, the moves hint of level 2, the undo hint of level 3, the solution tutorial's button and the
// power-ups overlay's buttons; each one once per installation.
#include "chaser/EnemyBehavior.h"
#include "core/PreferenceManager.h"
#include "platform/presentation/Renderer.h"
#include "scenes/BoardCamera.h"
#include "scenes/FlowFixture.h"
#include "ui/FootprintsBlinking.h"
#include "ui/TutorialManager.h"

namespace game {
namespace {

// Drives each tutorial through the real UI: a test loads a level, presses widgets or swipes by
// name, then checks what is shown and which status flag is stored. The flags in PreferenceManager
// link the tests' steps: they outlive a level load within a test, so loading the same level again
// shows whether a tutorial counts as done. Tutorials tied to a moment of play are reached by
// swiping, while the solution and power-ups overlays are opened directly through TutorialManager.
class FlowTutorialTest : public FlowFixture {
 protected:
  // Looks the instance up on every call, so it follows a scene reload; it is dereferenced
  // unchecked, so a level must be loaded first.
  static TutorialManager& Tutorials() { return *TutorialManager::Instance; }
};

// The order matters: the first swipe hint opens only once the level description is dismissed.
TEST_F(FlowTutorialTest, TheSwipeTutorialLeadsThroughLevelOneOnceAndItsTrailBlinks) {
  Level(1);
  EXPECT_FALSE(Shown("Swipe Tutorial 1"));
  Press("Level Description OK");
  EXPECT_FALSE(Shown("Level Description"));
  EXPECT_EQ(TextOf("Level Description Text"), "");
  ASSERT_TRUE(Shown("Swipe Tutorial 1"));

  // The highlight walks the trail: after a step it lies on one of the footprints.
  auto& trail = *engine::FindObjectByName("Swipe Tutorial 1 Footprints")->GetComponent<FootprintsBlinking>();
  Wait(0.3);
  const engine::Vec3 lit = trail.highlightedFootstep->Child(0)->position();
  bool onAFootprint = false;
  // The highlight sits kRaise above the print it marks, so each print is raised by the same amount
  // before comparing. Any print will do, which keeps the check independent of where the walk
  // stands after 0.3 s.
  for (const auto& print : trail.footprints)
    onAFootprint |= print->Child(0)->position() + engine::Vec3{0, FootprintsBlinking::kRaise, 0} == lit;
  EXPECT_TRUE(onAFootprint);
  Wait(0.2);
  EXPECT_NE(trail.highlightedFootstep->Child(0)->position(), lit) << "and moves on";

  Swipe("up");  // stops on the marker
  EXPECT_FALSE(Shown("Swipe Tutorial 1"));
  EXPECT_TRUE(Shown("Swipe Tutorial 2"));
  Swipe("right");  // into the exit
  // The second hint outlasts the swipe itself and closes within the next 0.6 s; the status is
  // checked only after that.
  EXPECT_TRUE(Shown("Swipe Tutorial 2"));
  Wait(0.6);
  EXPECT_FALSE(Shown("Swipe Tutorial 2"));
  EXPECT_EQ(PreferenceManager::GetSwipeTutorialStatus(), 1);

  Level(1);
  Press("Level Description OK");
  EXPECT_FALSE(Shown("Swipe Tutorial 1")) << "done once, never again";
}

// Where a trail's pair of prints lies on the canvas.
engine::Vec2 CanvasPointOfPair(const engine::GameObject& trail, const engine::GameObject& pair) {
  // A pair's local position is an offset from the trail's centre, so the centre of the trail's
  // rectangle is added to it.
  const engine::Rect r = trail.GetComponent<engine::Widget>()->ScreenRect();
  return {r.x + r.width / 2 + pair.localPosition().x, r.y + r.height / 2 + pair.localPosition().y};
}

TEST_F(FlowTutorialTest, TheMarkerIsDrawnAndEachTrailWalksFromTheHeroToWhatItsHintNames) {
  Level(1);
  Press("Level Description OK");
  engine::GameObject* ring = engine::FindObjectByName("Marker Ring");
  ASSERT_NE(ring, nullptr) << "the marker the hint names is drawn";
  EXPECT_NE(ring->GetComponent<engine::SpriteRenderer>(), nullptr);
  struct Step {
    const char* trail;
    std::string target;
  };
  for (const Step& step : {Step{"Swipe Tutorial 1 Footprints", Constants::TAG::SwipeTutorialChange},
                           Step{"Swipe Tutorial 2 Footprints", Constants::TAG::escapePoint}}) {
    SCOPED_TRACE(step.trail);
    Frames(1);
    engine::GameObject* trail = engine::FindObjectByName(step.trail);
    ASSERT_NE(trail, nullptr);
    // Read afresh for each trail, because the first swipe has moved the hero to the marker where
    // the second trail begins. Both points are optional and must be checked before use.
    const auto hero = BoardCamera::CanvasPointOf(HeroObject().position());
    const auto target = BoardCamera::CanvasPointOf(engine::FindWithTag(step.target)->position());
    ASSERT_TRUE(hero && target);
    const engine::Vec2 way = *target - *hero;
    const float length = std::hypot(way.x, way.y);
    // Also keeps the divisions by length below well away from zero.
    ASSERT_GT(length, 100.0f);
    float last = 0;
    for (const auto& pair : trail->GetComponent<FootprintsBlinking>()->footprints) {
      const engine::Vec2 p = CanvasPointOfPair(*trail, *pair) - *hero;
      // Splits the pair's offset from the hero into distance along the way (dot product) and
      // sideways from it (cross product). With way (0, 200) and p (10, 50), along is 50 and across
      // is 10. As last starts at 0, even the first pair must lie ahead of the hero.
      const float along = (p.x * way.x + p.y * way.y) / length;
      const float across = std::fabs(p.x * way.y - p.y * way.x) / length;
      EXPECT_GT(along, last) << "each pair further on from the hero";
      EXPECT_LT(along, length) << "and short of the target";
      EXPECT_LT(across, 40.0f) << "on the way between them";
      last = along;
    }
    // Finishing the first step brings up the second trail, which the next round looks for.
    Swipe(step.target == Constants::TAG::SwipeTutorialChange ? "up" : "right");
  }
}

TEST_F(FlowTutorialTest, LeavingLevelOneThroughTheFailedScreenHidesTheTutorialAndOffersItAgain) {
  Level(1);
  Press("Level Description OK");
  ASSERT_TRUE(Shown("Swipe Tutorial 1"));
  // The failed screen is scheduled a second ahead, hence the wait of 1.1 s. The status must stay 0
  // here, or the retry would not offer the tutorial again.
  Ui().ShowLevelFail(1.0f);
  Wait(1.1);
  EXPECT_TRUE(Shown("Level Failed"));
  EXPECT_FALSE(Shown("Swipe Tutorial 1"));
  EXPECT_EQ(PreferenceManager::GetSwipeTutorialStatus(), 0);
  Press("Failed Retry");
  ASSERT_TRUE(WaitForReload(2.0));
  Press("Level Description OK");
  EXPECT_TRUE(Shown("Swipe Tutorial 1"));
}

TEST_F(FlowTutorialTest, TheMovesHintClosesWithATap) {
  Level(2);
  ASSERT_TRUE(Shown("Moves Hint"));
  Press("Moves Hint");
  EXPECT_FALSE(Shown("Moves Hint"));
}

TEST_F(FlowTutorialTest, TheUndoHintOpensOnLevelThreeAtAWallWithExactlyFourMovesLeftOncePerInstallation) {
  struct Case {
    int budget;  // two slides later, two fewer are left
    bool hint;
    int flagAfter;
  };
  // Budget 7 leaves 6 then 5 moves and budget 4 leaves 3 then 2, so neither meets four. Budget 6
  // leaves 5 then 4 and opens the hint. The last case repeats 6 and depends on the flag stored by
  // the third, so the order must stay.
  for (Case c : {Case{7, false, 0}, Case{4, false, 0}, Case{6, true, 1}, Case{6, false, 1}}) {
    SCOPED_TRACE("walls met with " + std::to_string(c.budget - 1) + " and " + std::to_string(c.budget - 2) + " moves left");
    Level(3);
    // Set after the level has loaded, so that the case's budget replaces the level's own.
    Constants::PLAYER_MOVES = static_cast<float>(c.budget);
    Swipe("right");
    EXPECT_FALSE(Shown("Undo Tutorial"));
    Swipe("up");
    EXPECT_EQ(Shown("Undo Tutorial"), c.hint);
    EXPECT_EQ(PreferenceManager::GetUndoTutorialStatus(), c.flagAfter);
  }
}

TEST_F(FlowTutorialTest, TheUndoHintsButtonUndoesTheLastMoveOneAndAHalfSecondsLaterAndClosesTheHint) {
  Level(3);
  Swipe("right");
  // The cell between the two slides: ending here proves that only the second was undone.
  const engine::GridIndex before = HeroCell();
  Swipe("up");
  ASSERT_TRUE(Shown("Undo Tutorial"));
  const double t0 = Now();
  Press("Undo Tutorial Button");
  EXPECT_FALSE(Shown("Undo Tutorial"));
  // The checks at 1.4 s and 1.6 s bracket the delay; settling then lets movement finish before the
  // cell is compared.
  WaitUntil(t0 + 1.4);
  EXPECT_NE(HeroCell(), before);
  WaitUntil(t0 + 1.6);
  Run("settle");
  EXPECT_EQ(HeroCell(), before);
}

TEST_F(FlowTutorialTest, TheSolutionTutorialsButtonPlaysTheSolutionFreeWithTheHintForFourSeconds) {
  Level(5);
  Tutorials().ShowSolutionTutorial(true);
  // The flag is stored on showing, before the player has pressed anything.
  EXPECT_EQ(PreferenceManager::GetSolutionTutorialStatus(), 1);
  ASSERT_TRUE(Shown("Solution Tutorial"));
  const double t0 = Now();
  Press("Solution Tutorial Button");
  EXPECT_FALSE(Shown("Solution Tutorial"));
  EXPECT_TRUE(Shown("Solution Text"));
  EXPECT_FALSE(Shown("HUD Buttons")) << "the playback has begun";
  EXPECT_FALSE(engine::AdService::IsShowing()) << "no advert for this one";
  WaitUntil(t0 + 3.9);
  EXPECT_TRUE(Shown("Solution Text"));
  WaitUntil(t0 + 4.1);
  EXPECT_FALSE(Shown("Solution Text"));
}

TEST_F(FlowTutorialTest, ThePowerUpsOverlaysButtonsFreezeOrSlowTheChaserAndCloseIt) {
  Level(5);
  // Kept so that the slow button is checked as one step less than the level's own value.
  const int step = Constants::ENEMY_MOVE_STEP;
  Tutorials().ShowPowerupsTutorial(true);
  EXPECT_EQ(PreferenceManager::GetPowerupsTutorialStatus(), 1);
  Press("Power-ups Tutorial Slow");
  EXPECT_FALSE(Shown("Power-ups Tutorial"));
  EXPECT_EQ(Constants::ENEMY_MOVE_STEP, step - 1);

  // A direct call opens the overlay again although its flag is already 1.
  Tutorials().ShowPowerupsTutorial(true);
  Press("Power-ups Tutorial Freeze");
  EXPECT_FALSE(Shown("Power-ups Tutorial"));
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::STATIC);
}

TEST_F(FlowTutorialTest, TheShowOperationsSetTheirFlagEvenWhenTheyHide) {
  Level(5);
  // Even a call that hides uses up the tutorial's one showing, since the flag is written whatever
  // the argument.
  Tutorials().ShowSolutionTutorial(false);
  Tutorials().ShowUndoTutorial(false);
  Tutorials().ShowPowerupsTutorial(false);
  EXPECT_EQ(PreferenceManager::GetSolutionTutorialStatus(), 1);
  EXPECT_EQ(PreferenceManager::GetUndoTutorialStatus(), 1);
  EXPECT_EQ(PreferenceManager::GetPowerupsTutorialStatus(), 1);
  EXPECT_FALSE(Shown("Solution Tutorial"));
  EXPECT_FALSE(Shown("Undo Tutorial"));
  EXPECT_FALSE(Shown("Power-ups Tutorial"));
}

}  // namespace
}  // namespace game
