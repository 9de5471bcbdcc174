// Swipe input in the real gameplay scene: the four sectors and their boundary angles, the dead zone of a
// finger's drift, what a tap and a swipe towards the last stop spend, the keyboard form, and the
// finger-down latch. While a finger aims, the drawn figure turns; the hero himself turns at the fixed step
// the lift stamps the swipe with.
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "scenes/TurnFixture.h"
#include "ui/AttemptRecorder.h"
#include "support/DriverRun.h"

namespace game {
namespace {

using engine::Vec2;

constexpr Vec2 kCentre{270, 480};

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Where a finger that went down at the centre must be for the swipe angle to read `degrees`. For the
// boundary angles the point is nudged, one float step at a time, until the angle the game computes is
// exactly the boundary.
std::optional<Vec2> FingerAt(float degrees, bool exact) {
  const double r = degrees * 3.14159265358979 / 180.0;
  Vec2 lp{kCentre.x + static_cast<float>(200 * std::cos(r)), kCentre.y + static_cast<float>(200 * std::sin(r))};
  if (!exact) return lp;
  for (int step = 0; step < 4096; ++step) {
    float a = PlayerController::SwipeAngle(kCentre, lp);
    if (a == degrees) return lp;
    lp.y = std::nextafter(lp.y, a < degrees ? (degrees < 180 ? 1e9f : -1e9f) : (degrees < 180 ? -1e9f : 1e9f));
  }
  return std::nullopt;
}

class TurnInputTest : public TurnFixture {};

TEST_F(TurnInputTest, EachAngleAimsAtItsSectorAndTheBoundariesChangeNothing) {
  Level(10);
  Run("finger down");
  Run("touch down " + Num(kCentre.x) + " " + Num(kCentre.y));
  struct Case {
    float degrees;
    bool boundary;
    const char* direction;  // expected after this movement frame
    float heading;
  };
  // Each boundary case follows a case that aimed elsewhere, so "nothing changes" is visible.
  const Case cases[] = {
      {90, false, "forward", 0},   {180, false, "left", 270}, {270, false, "backward", 180}, {360, false, "right", 90},
      {20, false, "right", 90},    {30, false, "forward", 0}, {25, true, "forward", 0},      {200, false, "left", 270},
      {115, true, "left", 270},    {210, false, "backward", 180}, {205, true, "backward", 180}, {300, false, "right", 90},
      {295, true, "right", 90},    {110, false, "forward", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    std::optional<Vec2> at = c.degrees == 360 ? Vec2{kCentre.x + 200, kCentre.y} : FingerAt(c.degrees, c.boundary);
    ASSERT_TRUE(at) << "no finger position reads exactly " << c.degrees;
    if (!c.boundary && c.degrees != 360) {
      auto sector = PlayerController::SwipeSector(PlayerController::SwipeAngle(kCentre, *at));
      ASSERT_TRUE(sector);
    }
    Run("touch move " + Num(at->x) + " " + Num(at->y));
    ASSERT_TRUE(Hero().aimed());
    EXPECT_EQ(Hero().aimed()->text, c.direction);
    EXPECT_NEAR(engine::FindObjectByName("Aim Pivot")->eulerAngles().y, c.heading, 1e-3);
    EXPECT_EQ(Hero().currentDirection, "null") << "the hero turns when the swipe takes effect";
    EXPECT_NEAR(HeroObject().eulerAngles().y, 0, 1e-3);
  }
  // Aiming spends nothing; only the lift commits, with the last aim (forward).
  EXPECT_EQ(Constants::PLAYER_MOVES, 9);
  EXPECT_FALSE(Hero().isMove);
  Run("touch up " + Num(kCentre.x) + " " + Num(kCentre.y + 200));
  Frames(2);
  EXPECT_EQ(Hero().currentDirection, "forward");
  EXPECT_NEAR(HeroObject().eulerAngles().y, 0, 1e-3);
  EXPECT_NEAR(engine::FindObjectByName("Aim Pivot")->eulerAngles().y, 0, 1e-3) << "the figure turns back with him";
  EXPECT_TRUE(Hero().isMove);
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
}

TEST_F(TurnInputTest, TheScreenAxesGiveTheFourDirections) {
  struct Case {
    const char* swipe;
    const char* direction;
    float heading;
  };
  for (const Case& c : {Case{"up", "forward", 0}, Case{"left", "left", 270}, Case{"down", "backward", 180},
                        Case{"right", "right", 90}}) {
    SCOPED_TRACE(c.swipe);
    Constants::ENEMY_MOVE = 0;  // as a restart leaves it
    Level(10);
    Run(std::string("swipe ") + c.swipe);
    EXPECT_EQ(Hero().currentDirection, c.direction);
    EXPECT_NEAR(HeroObject().eulerAngles().y, c.heading, 1e-3);
  }
}

// A finger never lands and lifts on one pixel. A touch whose movement stays within the dead zone of 10
// logical pixels (the screen's pixel ratio of them in screen pixels) is a tap: it aims nothing and spends
// nothing, and the attempt notes nothing; one that goes further aims as any swipe, even if it comes back.
TEST_F(TurnInputTest, AFingerThatDriftsWithinTheDeadZoneSpendsNothing) {
  struct Case {
    float ratio;
    std::vector<float> path;  // logical pixels up from the touch-down point, one movement frame each
    bool aims;
  };
  const Case cases[] = {
      {1, {1}, false}, {1, {5}, false},         {1, {9}, false},         {1, {12}, true},
      {1, {20}, true}, {1, {4, 9, 3}, false},   {1, {6, 14, 2}, true},   {2, {9}, false},
      {2, {12}, true}, {2.625f, {9.5f}, false}, {2.625f, {10.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ratio " + Num(c.ratio) + ", last " + Num(c.path.back()) + " px");
    Level(10);
    Run("pixel-ratio " + Num(c.ratio));
    Run("finger down");
    Run("touch down 270 480");
    for (float px : c.path) Run("touch move 270 " + Num(480 + px * c.ratio));
    EXPECT_EQ(Hero().aimed().has_value(), c.aims);
    Run("touch up 270 " + Num(480 + c.path.back() * c.ratio));
    Run("finger up");
    Run("settle");
    EXPECT_EQ(Constants::PLAYER_MOVES, c.aims ? 8 : 9);
    EXPECT_EQ(Hero().currentDirection, c.aims ? "forward" : "null");
    EXPECT_EQ(AttemptRecorder::Find()->replay().events.size(), c.aims ? 1u : 0u);
  }
  Run("pixel-ratio 1");
}

TEST_F(TurnInputTest, ATapAndASwipeTowardsTheLastStopSpendNothing) {
  Level(13);
  // At the start both texts are "null": a tap spends nothing.
  Run("finger down");
  Run("touch down 270 480");
  Run("touch up 270 480");
  Run("finger up");
  Run("settle");
  EXPECT_EQ(Constants::PLAYER_MOVES, 9);
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  EXPECT_FALSE(Hero().isMove);

  Swipe("up");  // to the north wall
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
  EXPECT_EQ(Hero().collideDirection, "forward");
  const engine::Vec3 rest = HeroObject().position();
  const size_t entries = History().playerPos.size();

  // Towards the wall it rests against, by swipe and by tap: nothing spent, nothing moves.
  Wait(1);
  Swipe("up");
  Wait(1);
  Run("finger down");
  Run("touch down 270 480");
  Run("touch up 270 480");
  Run("finger up");
  Run("settle");
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
  EXPECT_EQ(HeroObject().position(), rest);
  EXPECT_EQ(History().playerPos.size(), entries);
  EXPECT_EQ(TextOf("Moves"), "<color=green>8</color>");
  // Neither is an event of the attempt: they change nothing a replay would play (nor what its check counts).
  EXPECT_EQ(AttemptRecorder::Find()->replay().events.size(), 1u);

  // Any other way counts.
  Wait(1);
  Swipe("down");
  EXPECT_EQ(Constants::PLAYER_MOVES, 7);
  EXPECT_EQ(TextOf("Moves"), "<color=green>7</color>");
  EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 0}));
  EXPECT_EQ(AttemptRecorder::Find()->replay().events.size(), 2u);
}

TEST_F(TurnInputTest, InACornerASwipeIntoTheOtherWallStillSpendsAMove) {
  Level(16);
  Swipe("up");
  Wait(1);
  Swipe("right");  // along the north wall into the north-east corner
  ASSERT_EQ(Hero().collideDirection, "right");
  ASSERT_EQ(Constants::PLAYER_MOVES, 7);
  const size_t entries = History().playerPos.size();
  // Aiming north turns the hero on the spot, against the north wall: that is not a stop.
  Wait(1);
  Swipe("up");
  EXPECT_EQ(Constants::PLAYER_MOVES, 6) << "the north wall was not the last stop";
  EXPECT_EQ(Hero().collideDirection, "forward");
  EXPECT_EQ(History().playerPos.size(), entries + 1) << "the push into the wall ends a slide where it stands";
  EXPECT_FALSE(Hero().isMove);
}

TEST_F(TurnInputTest, ArrowKeysSwipeWithoutTheDeductionLabel) {
  Level(10);
  Run("key down up");
  ASSERT_TRUE(Hero().aimed());
  EXPECT_EQ(Hero().aimed()->text, "forward");
  EXPECT_FALSE(Hero().isMove);
  Run("key up up");
  EXPECT_TRUE(Hero().swipePending()) << "read on the frame, taken on the next steps";
  Frames(1);
  EXPECT_EQ(Hero().currentDirection, "forward");
  EXPECT_TRUE(Hero().isMove);
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
  EXPECT_FALSE(Shown("Move Deduction"));
  Run("settle");
  EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 5}));
}

TEST_F(TurnInputTest, ACountedSwipeShowsTheDeductionLabel) {
  Level(10);
  Run("swipe right");
  EXPECT_TRUE(Shown("Move Deduction"));
  Run("wait-real 1.0");  // its motion is on real time
  EXPECT_FALSE(Shown("Move Deduction"));
}

// The latch drops half a second after a lift, unless a finger goes down again before: a quick second
// touch is read.
TEST_F(TurnInputTest, TheLatchDropsHalfASecondAfterALiftUnlessAFingerGoesDownAgain) {
  Level(10);
  Run("finger down");
  Run("finger up");
  Wait(0.6);
  EXPECT_FALSE(Hero().isFingureDown);
  Run("finger down");
  Run("finger up");
  Run("finger down");  // within 0.5 s: the pending drop is cancelled
  Wait(0.6);
  EXPECT_TRUE(Hero().isFingureDown);
  Run("touch down 270 480");
  Run("touch move 270 680");
  Run("touch up 270 680");
  Run("settle");
  EXPECT_EQ(Hero().currentDirection, "forward");
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
}

TEST_F(TurnInputTest, ARestingHeroLiesInTheCellNextToTheWallAndThatCellIsThePlayersCell) {
  Level(13);
  Swipe("up");
  EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 5}));
  EXPECT_EQ(Board().currentPlayerIndex, (engine::GridIndex{0, 5}));
  EXPECT_LT(OffCentre(HeroObject().position()), Board().nodeSpacing / 2);
  Wait(1);
  Swipe("down");
  Wait(1);
  Swipe("right");  // stops against the block at (2, 0)
  EXPECT_EQ(HeroCell(), (engine::GridIndex{1, 0}));
  EXPECT_EQ(Board().currentPlayerIndex, (engine::GridIndex{1, 0}));
}

TEST_F(TurnInputTest, PressedDuringASlideALevelChangeStopsTheTurnOnTheOldBoard) {
  Level(11);  // step 7: the chaser walks while the hero slides
  Run("swipe right");
  ASSERT_TRUE(Hero().isMove);
  Run("press Previous Level Button");
  const engine::Vec3 heroAt = HeroObject().position();
  const engine::Vec3 chaserAt = ChaserObject().position();
  Frames(10);  // about half a second of play; the reload comes a second after the press
  const engine::GameObject* heroBefore = &HeroObject();
  ASSERT_EQ(engine::FindWithTag(Constants::TAG::player), heroBefore);  // still the old scene
  EXPECT_EQ(HeroObject().position(), heroAt);
  EXPECT_EQ(ChaserObject().position(), chaserAt);
  EXPECT_FALSE(Chaser().enemyAttack);
  EXPECT_TRUE(Hero().isAlive);
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
}

TEST(TurnInputDriver, ASwipeWhileALevelChangeIsPendingIsNotTaken) {
  // As reported: the second swipe down still slides when the previous-level button is pressed, and the
  // swipe right came before the new level had loaded; it drove the moves to -1.
  testing_support::TemporaryFolder data;
  auto r = testing_support::RunDriver(
      "level 12\nswipe down\nsettle\nswipe down\npress Previous Level Button\nprint\nswipe right\nprint\n"
      "frames 3\nprint\nwait 2\nprint\n",
      {"--data-dir", data.path(), "--ads", "never", "--levels-dir", MORVATH_TEST_DATA_DIR "/pinned"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.States();
  ASSERT_EQ(states.size(), 4u);
  const auto& pressed = states[0];
  EXPECT_EQ(pressed["constants"]["PLAYER_MOVES"], 0);
  for (size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE("state " + std::to_string(i));
    EXPECT_EQ(states[i]["constants"]["PLAYER_MOVES"], 0);
    EXPECT_EQ(states[i]["player"]["position"], pressed["player"]["position"]);
    EXPECT_EQ(states[i]["player"]["isAlive"], true);
    EXPECT_EQ(states[i]["enemy"]["position"], pressed["enemy"]["position"]);
    EXPECT_EQ(states[i]["enemy"]["enemyAttack"], false);
  }
  // Level 11 then starts with its own budget, untouched.
  EXPECT_EQ(states[3]["constants"]["CURRENT_LEVEL"], 11);
  EXPECT_EQ(states[3]["constants"]["PLAYER_MOVES"], states[3]["constants"]["LEVEL_MOVES"]);
}

}  // namespace
}  // namespace game
