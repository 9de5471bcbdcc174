// Tests of easing curves and tweens: end values, curves, delays, loops, time scale, ownership, cancelling
// and callbacks that change the tween list while it is being advanced.
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/widgets/Widget.h"
#include "support/EngineFixture.h"

namespace engine {

// Readable failure messages for the value types compared below.
void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

namespace {

// ------------------------------------------------------------------------------------------ easing

bool IsInOut(Ease e) { return EaseName(e).starts_with("InOut"); }

// Runs over AllEases(), so a curve added to that list is checked here without touching the test.
// The end values are compared with EXPECT_EQ because a tween has to land on its target, not near
// it; Punch is the one curve whose end is 0.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsOnTheTargetExceptPunchWhichComesBack) {
  for (Ease e : AllEases()) {
    const float end = e == Ease::Punch ? 0.0f : 1.0f;
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.0f), end) << EaseName(e);
    // Out-of-range time is clamped, and the curves are continuous at both ends.
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 7.0f), end) << EaseName(e);
    // A curve that special-cases t = 0 and t = 1 but jumps just inside them fails here. The
    // tolerance leaves room for steep ends: a circular ease-out has already risen to about
    // sqrt(2e-6) = 0.0014 at t = 1e-6.
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f) << EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), end, 0.01f) << EaseName(e);
  }
}

// Pins single points, so that two curves of similar shape cannot be swapped unnoticed; the end
// value test alone would pass for both.
TEST(EasingTest, KnownPointsOfTheCurves) {
  struct Point {
    Ease ease;
    float t;
    float expected;
  };
  // The expected values come from the usual formulas: InOutQuad at 0.25 is 2 × 0.25² = 0.125,
  // InExpo at 0.5 is 2^(5 − 10) = 1/32, and InBack at 0.5 is 2.70158 × 0.125 − 1.70158 × 0.25 =
  // −0.0876975.
  const std::vector<Point> points = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::InExpo, 0.5f, 1.0f / 32},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first touch-down
      {Ease::InBounce, 1 - 1 / 2.75f, 0.0f},
      {Ease::InBack, 0.5f, -0.0876975f},  // pulls back before it goes
  };
  for (const Point& p : points)
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f) << EaseName(p.ease) << " at " << p.t;
}

// Two relations tie a family together: an InOut curve is point-symmetric about (0.5, 0.5), and the
// Out form is the In form turned by half a turn, out(t) = 1 − in(1 − t).
TEST(EasingTest, InOutCurvesAreSymmetricAndOutCurvesMirrorTheirIn) {
  for (Ease e : AllEases()) {
    if (!IsInOut(e)) continue;
    // At t = 0.5 both terms are the same value, so the sum of 1 forces the curve through exactly
    // one half at its middle.
    for (float t : {0.1f, 0.3f, 0.45f, 0.5f})
      EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1 - t), 1.0f, 1e-5f) << EaseName(e) << " at " << t;
    // The in and out forms of the family, found by name.
    const std::string family(EaseName(e).substr(5));
    // Dropping the five letters of "InOut" turns "InOutQuad" into "Quad", which gives "InQuad" and
    // "OutQuad". The results are dereferenced unchecked, so an InOut curve may be added only
    // together with both of its partners.
    const Ease in = *ParseEase("In" + family);
    const Ease out = *ParseEase("Out" + family);
    for (float t : {0.1f, 0.3f, 0.5f, 0.8f})
      EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f) << family << " at " << t;
  }
}

// Samples each curve at 1001 points and records the range it spans. The comparison works both
// ways: a curve outside the set that overshoots fails, and so does a listed curve that stays
// within 0 to 1.
TEST(EasingTest, OnlyTheOvershootingCurvesLeaveTheUnitRange) {
  const std::set<Ease> overshooting = {Ease::InBack,    Ease::OutBack,    Ease::InOutBack, Ease::InElastic,
                                       Ease::OutElastic, Ease::InOutElastic, Ease::Punch,   Ease::Spring};
  for (Ease e : AllEases()) {
    float lo = 0, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
      const float v = Evaluate(e, i / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // The margin of 1e-4 keeps float rounding near 0 and 1 from counting as an overshoot.
    const bool leaves = lo < -1e-4f || hi > 1 + 1e-4f;
    EXPECT_EQ(leaves, overshooting.count(e) == 1) << EaseName(e) << " spans " << lo << " .. " << hi;
  }
  // The punch kicks most of the way out before it comes back; the spring overshoots and settles.
  float punchPeak = 0, springPeak = 0;
  for (int i = 0; i <= 1000; ++i) {
    punchPeak = std::max(punchPeak, Evaluate(Ease::Punch, i / 1000.0f));
    springPeak = std::max(springPeak, Evaluate(Ease::Spring, i / 1000.0f));
  }
  // The range test accepts even a tiny excursion; these lower bounds make sure that the peaks are
  // large enough to be seen.
  EXPECT_GT(punchPeak, 0.8f);
  EXPECT_GT(springPeak, 1.05f);
}

// Names are the link between text and curves, so printing and parsing have to be inverse to each
// other for the whole list.
TEST(EasingTest, NamesRoundTripAndIgnoreCase) {
  std::set<std::string> seen;
  for (Ease e : AllEases()) {
    EXPECT_EQ(ParseEase(EaseName(e)), e) << EaseName(e);
    // insert() reports false in `second` when the name is already in the set; two curves with one
    // name could not both be parsed back.
    EXPECT_TRUE(seen.insert(std::string(EaseName(e))).second) << "duplicate name " << EaseName(e);
  }
  EXPECT_EQ(ParseEase("outquad"), Ease::OutQuad);
  EXPECT_EQ(ParseEase("INOUTELASTIC"), Ease::InOutElastic);
  // Matching is on the whole name: a valid name with a prefix, with extra letters after it or with
  // a space inside is refused instead of being matched loosely.
  for (const char* bad : {"", "easeOutQuad", "OutQuadratic", "Out Quad"})
    EXPECT_EQ(ParseEase(bad), std::nullopt) << bad;
}

// ------------------------------------------------------------------------------------------ tweens

// Calls `action` in its first Update, and records the frame in which its "Mark" method was invoked.
class Starter : public Component {
 public:
  // Registers the handler under a name because Invoke finds its target by string; the lambda notes
  // the frame number at the moment the delayed call fires.
  Starter() { RegisterMethod("Mark", [this] { markFrame = Time::frameCount(); }); }
  void Update() override {
    if (!action) return;
    // The action is taken out of the member before it is called, so it runs once and may itself
    // set a new action. The explicit nullptr is needed because a moved-from std::function has an
    // unspecified state.
    auto a = std::move(action);
    action = nullptr;
    a();
  }
  std::function<void()> action;
  // Stays at −1 until "Mark" has run, a value that no frame count takes.
  long markFrame = -1;
};

class TweenTest : public testing_support::EngineFixture {
 protected:
  // The base SetUp comes first and the tween system is installed on top of it, so a test that
  // calls Engine::Reset() has to install again.
  void SetUp() override {
    EngineFixture::SetUp();
    TweenSystem::Install();
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return SceneManager::activeScene()->CreateObject(name, parent);
  }
  // Frames of `step` real seconds until `seconds` have passed.
  static void Run(double seconds, double step = 0.125) {
    // The slack of 1e-9 prevents an extra frame when the summed steps fall a rounding error short
    // of `seconds`. The default 0.125 is exact in binary, which lets tests compare positions with
    // ==. Keep steps below Time::kMaximumDeltaTime, or the simulated time falls behind the time
    // asked for.
    for (double t = 0; t < seconds - 1e-9; t += step) Engine::Frame(step);
  }

  LogCapture log_;  // keeps refused-input messages off the test output and lets tests read them
};

// Starts one tween of each kind at once and runs half a second past their end, so a completion
// that fires twice would push the count above five.
TEST_F(TweenTest, EveryKindWritesItsExactTargetAndCompletesOnce) {
  GameObject* parent = Make("parent");
  parent->SetLocalPosition({10, 0, 0});
  GameObject* o = Make("o", parent);
  o->SetLocalPosition({1, 2, 3});
  Widget* w = o->AddComponent<Widget>();
  float value = -1;
  int completions = 0;
  auto count = [&] { ++completions; };
  // OutBack overshoots in between, so an exact end shows the target is written rather than reached.
  Tween::Move(o, {0.3f, 0.7f, 0.1f}, 1).SetEase(Ease::OutBack).OnComplete(count);
  Tween::RotateTo(o, {0, 37, 0}, 1).SetEase(Ease::OutBack).OnComplete(count);
  Tween::Scale(o, {0.3f, 1.7f, 2.1f}, 1).SetEase(Ease::OutBack).OnComplete(count);
  Tween::Fade(w, 0.3f, 1).SetEase(Ease::OutBack).OnComplete(count);
  Tween::Value(0.1f, 0.7f, 1, [&](float v) { value = v; }).SetEase(Ease::OutBack).OnComplete(count);
  Run(1.5, 0.1);
  EXPECT_EQ(completions, 5);
  // The target is a world position while the parent sits at x = 10, so the object ends at local x
  // = −9.7. Converting there and back may round, hence the small tolerance; scale, opacity and the
  // plain value need no conversion and are compared exactly.
  EXPECT_NEAR(Vec3::Distance(o->position(), {0.3f, 0.7f, 0.1f}), 0.0f, 1e-6f);
  EXPECT_LT(Quat::Angle(o->rotation(), Quat::Euler(0, 37, 0)), 1e-3f);
  EXPECT_EQ(o->localScale(), Vec3(0.3f, 1.7f, 2.1f));
  EXPECT_EQ(w->opacity(), 0.3f);
  EXPECT_EQ(value, 0.7f);
  EXPECT_FALSE(Tween::IsTweening(o));
  EXPECT_EQ(Tween::activeCount(), 0u);

  // Local moves: MoveLocalY leaves x and z alone, even while another tween drives them.
  Tween::MoveLocal(o, {4, 5, 6}, 0.5f);
  Run(0.5);
  EXPECT_EQ(o->localPosition(), Vec3(4, 5, 6));
  Tween::MoveLocalY(o, -110.6f, 1).SetEase(Ease::InOutSine);
  // Reads the current y and writes x and z, so the two tweens share one vector. If MoveLocalY
  // wrote back a whole stored position, x would be thrown back to 4.
  Tween::Value(4, 8, 1, [&](float x) { o->SetLocalPosition({x, o->localPosition().y, 6}); });
  Run(0.5);
  EXPECT_EQ(o->localPosition().x, 6.0f);
  // InOutSine passes through one half at half time, so y is the mean of its start 5 and its target
  // −110.6, that is −52.8.
  EXPECT_NEAR(o->localPosition().y, (5 - 110.6f) / 2, 1e-4f);
  Run(0.5);
  EXPECT_EQ(o->localPosition(), Vec3(8, -110.6f, 6));
}

TEST_F(TweenTest, InBetweenValuesFollowTheCurve) {
  std::vector<float> seen;
  Tween::Value(0, 10, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::InQuad);
  Run(1, 0.25);
  // With t = 0.25, 0.5, 0.75 and 1 the values are 10 × t². Four entries for four frames also show
  // that the callback is not called with the start value when the tween is created.
  EXPECT_EQ(seen, (std::vector<float>{0.625f, 2.5f, 5.625f, 10}));
}

// A tween and an Invoke started together with the same delay have to finish in the same frame, so
// game code can pair an animation with a delayed call.
TEST_F(TweenTest, ATweenStartedInUpdateEndsWithACallScheduledForTheSameDelay) {
  GameObject* o = Make("o");
  auto* s = o->AddComponent<Starter>();
  long completedFrame = -1;
  s->action = [&] {
    Tween::Move(o, {1, 0, 0}, 1).OnComplete([&] { completedFrame = Time::frameCount(); });
    s->Invoke("Mark", 1);
  };
  Engine::Frame(0.125);
  EXPECT_EQ(o->position(), Vec3(0, 0, 0)) << "no time of the starting frame is covered";
  Run(1.5);
  // Frame 1 starts the tween and adds no time to it; the next eight frames of 0.125 s make up the
  // full second, which ends in frame 9.
  EXPECT_EQ(completedFrame, 9);
  EXPECT_EQ(completedFrame, s->markFrame);
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenTheTweenStarts) {
  GameObject* o = Make("o");
  Tween::Move(o, {10, 0, 0}, 1).SetDelay(0.5f);
  Run(0.25);
  EXPECT_EQ(o->position(), Vec3(0, 0, 0));
  EXPECT_TRUE(Tween::IsTweening(o)) << "a waiting tween counts as tweening";
  // The start value must not be captured at creation: from x = 4 the tween covers 6 units, so
  // halfway it stands at 7, where a start captured at 0 would give 5.
  o->SetPosition({4, 0, 0});  // moved by something else while the tween waits
  Run(0.25);
  EXPECT_EQ(o->position(), Vec3(4, 0, 0)) << "starts where the object is when the delay ends";
  Run(0.5);
  EXPECT_EQ(o->position(), Vec3(7, 0, 0));
  Run(0.5);
  EXPECT_EQ(o->position(), Vec3(10, 0, 0));
  EXPECT_FALSE(Tween::IsTweening(o));
}

TEST_F(TweenTest, PingPongGoesThereAndBackAndCountsRoundTrips) {
  GameObject* o = Make("o");
  int completions = 0;
  // The duration is that of one leg, so a round trip takes 1 s and the two asked for take 2 s. The
  // tween completes at its start value, not at its target.
  Tween::Scale(o, {2, 2, 2}, 0.5f).SetLoop(LoopType::PingPong, 2).OnComplete([&] { ++completions; });
  Run(0.25);
  EXPECT_EQ(o->localScale(), Vec3(1.5f, 1.5f, 1.5f));
  Run(0.25);
  EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
  Run(0.25);
  EXPECT_EQ(o->localScale(), Vec3(1.5f, 1.5f, 1.5f)) << "the return leg retraces the curve";
  Run(0.25);
  EXPECT_EQ(o->localScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(Tween::IsTweening(o)) << "one round trip of two";
  Run(1);
  EXPECT_EQ(o->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tween::IsTweening(o));
}

// Three passes of 0.5 s in steps of 0.25 s: on the boundary between passes the callback gets the
// start value 0 of the next pass, and the end value 1 is written just once, when the last pass
// ends.
TEST_F(TweenTest, LoopRestartsFromTheStartValueForItsCount) {
  std::vector<float> seen;
  int completions = 0;
  Tween::Value(0, 1, 0.5f, [&](float v) { seen.push_back(v); })
      .SetLoop(LoopType::Loop, 3)
      .OnComplete([&] { ++completions; });
  Run(1.25, 0.25);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0, 0.5f, 0, 0.5f}));
  EXPECT_EQ(completions, 0);
  Run(0.25, 0.25);
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(completions, 1);
}

// SetLoop without a count repeats without end. 300 frames of 0.1 s carry both tweens through many
// passes of 0.3 s, and both must still be active afterwards.
TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  GameObject* o = Make("o");
  int completions = 0;
  Tween::Scale(o, {2, 2, 2}, 0.3f).SetLoop(LoopType::PingPong).OnComplete([&] { ++completions; });
  Tween::Value(o, 0, 1, 0.3f, [](float) {}).SetLoop(LoopType::Loop).OnComplete([&] { ++completions; });
  Run(30, 0.1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::activeCount(), 2u);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
  GameObject* sim = Make("sim");
  GameObject* real = Make("real");
  Time::SetTimeScale(0);
  Tween::Move(sim, {1, 0, 0}, 1);
  // Ignoring the time scale covers the delay as well: 0.5 s of waiting and 1 s of moving fill
  // exactly the 1.5 s run below while simulation time stands still.
  Tween::Move(real, {1, 0, 0}, 1).SetDelay(0.5f).SetIgnoreTimeScale(true);
  Run(1.5);
  EXPECT_EQ(sim->position(), Vec3(0, 0, 0));
  EXPECT_TRUE(Tween::IsTweening(sim));
  EXPECT_EQ(real->position(), Vec3(1, 0, 0));
  EXPECT_FALSE(Tween::IsTweening(real));
  Time::SetTimeScale(1);
  Run(1);
  EXPECT_EQ(sim->position(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, SimulationTweensFollowTheTimeScaleAndRealTimeOnesDoNot) {
  GameObject* sim = Make("sim");
  GameObject* real = Make("real");
  Time::SetTimeScale(3);
  bool simDone = false, realDone = false;
  Tween::Move(sim, {1, 0, 0}, 1).OnComplete([&] { simDone = true; });
  Tween::Move(real, {1, 0, 0}, 1).SetIgnoreTimeScale(true).OnComplete([&] { realDone = true; });
  // Six frames of 0.05 s at scale 3. The checks lie at 0.9 s and 1.05 s for the simulation tween
  // and at 0.95 s and 1.05 s for the real-time one, away from 1 s, where rounding could decide the
  // outcome.
  Run(0.3, 0.05);  // 0.9 s of simulation time
  EXPECT_FALSE(simDone);
  Run(0.05, 0.05);  // 1.05 s
  EXPECT_TRUE(simDone);
  EXPECT_FALSE(realDone);
  Run(0.6, 0.05);
  EXPECT_FALSE(realDone);
  Run(0.1, 0.05);
  EXPECT_TRUE(realDone);
}

// Covers the three ways a tween is tied to an object: moved directly, through a widget on it, or
// through the owner given to Value. The bystander proves that the other tweens go on.
TEST_F(TweenTest, DestroyingTheObjectStopsItsTweensSilently) {
  GameObject* mover = Make("mover");
  GameObject* label = Make("label");
  Widget* w = label->AddComponent<Widget>();
  GameObject* owner = Make("owner");
  GameObject* bystander = Make("bystander");
  int completions = 0, valueCalls = 0;
  auto count = [&] { ++completions; };
  Tween::Move(mover, {1, 0, 0}, 1).OnComplete(count);
  Tween::Fade(w, 0, 1).OnComplete(count);
  Tween::Value(owner, 0, 1, 1, [&](float) { ++valueCalls; }).OnComplete(count);
  Tween::Move(bystander, {1, 0, 0}, 1).OnComplete(count);
  Run(0.5);
  mover->Destroy();
  label->Destroy();
  owner->Destroy();
  EXPECT_FALSE(Tween::IsTweening(mover)) << "stops as soon as Destroy is called";
  const int callsBefore = valueCalls;
  Run(1);
  EXPECT_EQ(valueCalls, callsBefore);
  EXPECT_EQ(completions, 1) << "only the bystander completes";
  EXPECT_EQ(bystander->position(), Vec3(1, 0, 0));
  EXPECT_EQ(Tween::activeCount(), 0u);
}

TEST_F(TweenTest, ResetDropsEveryTweenIncludingOwnerlessOnes) {
  int calls = 0;
  // Has neither an owner whose destruction could end it nor a dependence on the time scale, so
  // only the reset itself can stop it.
  Tween::Value(0, 1, 1, [&](float) { ++calls; }).SetIgnoreTimeScale(true);
  Run(0.25);
  EXPECT_GT(calls, 0);
  Engine::Reset();
  TweenSystem::Install();  // a second install must not double anything
  const int before = calls;
  Run(1);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(Tween::activeCount(), 0u);
}

TEST_F(TweenTest, TweensKeepRunningOnInactiveObjects) {
  GameObject* label = Make("label");
  Widget* w = label->AddComponent<Widget>();
  w->SetOpacity(0);
  // Deactivating the object does not pause the fade, so a label can be faded in while it is still
  // hidden.
  label->SetActive(false);
  Tween::Fade(w, 1, 0.25f);
  Run(0.25);
  EXPECT_EQ(w->opacity(), 1.0f);
}

TEST_F(TweenTest, CancelStopsWithoutCompletion) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  Widget* w = a->AddComponent<Widget>();
  int completions = 0;
  auto count = [&] { ++completions; };
  Tween::Move(a, {1, 0, 0}, 1).OnComplete(count);
  Tween::Fade(w, 0, 1).OnComplete(count);
  Tween::Value(a, 0, 1, 1, [](float) {}).OnComplete(count);
  Tween byId = Tween::Move(b, {1, 0, 0}, 1).OnComplete(count);
  Tween byHandle = Tween::Scale(b, {2, 2, 2}, 1).OnComplete(count);
  Tween rotation = Tween::RotateTo(b, {0, 90, 0}, 1).OnComplete(count);
  Run(0.5);
  // Cancelling by object takes all three of its tweens, including the fade that was started on its
  // widget; the tweens of `b` are ended one at a time below, by id and by handle.
  Tween::Cancel(a);
  EXPECT_FALSE(Tween::IsTweening(a));
  EXPECT_TRUE(Tween::IsTweening(b));
  Tween::Cancel(byId.id());
  byHandle.Cancel();
  EXPECT_FALSE(byId.active());
  EXPECT_FALSE(Tween::IsTweening(byHandle.id()));
  EXPECT_TRUE(rotation.active());
  Run(1);
  // Cancelling neither jumps to the target nor returns to the start: half of a one-second move
  // leaves x at 0.5.
  EXPECT_EQ(a->position(), Vec3(0.5f, 0, 0)) << "left where it was";
  EXPECT_EQ(b->position(), Vec3(0.5f, 0, 0));
  EXPECT_EQ(completions, 1) << "only the rotation completes";

  Tween::Move(a, {2, 0, 0}, 1).OnComplete(count);
  // Has no owner, so Cancel with an object could not reach it; CancelAll has to.
  Tween::Value(0, 1, 1, [](float) {}).OnComplete(count);
  Tween::CancelAll();
  Run(2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::activeCount(), 0u);
  // A kept handle of a finished tween is harmless.
  byId.SetEase(Ease::OutBounce).SetDelay(1).OnComplete(count).Cancel();
  EXPECT_FALSE(byId.active());
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweensWhileTheyAreAdvanced) {
  GameObject* o = Make("o");
  GameObject* other = Make("other");
  int otherCompletions = 0;
  // The completion cancels everything, the tween it has just started included, and starts another, which
  // first moves in the next frame, from where the first one ended.
  Tween::Move(o, {1, 0, 0}, 0.5f).OnComplete([&] {
    Tween::Move(o, {1, 1, 0}, 0.5f);
    Tween::CancelAll();  // cancels the new tween too, and `other`, due in this very frame
    Tween::Move(o, {1, 2, 0}, 0.5f);
  });
  // Created after the move of `o` and due in the same frame, so the completion of `o` cancels it
  // before its own turn comes.
  Tween::Move(other, {1, 0, 0}, 0.5f).OnComplete([&] { ++otherCompletions; });
  Run(0.5);
  EXPECT_EQ(o->position(), Vec3(1, 0, 0));
  EXPECT_EQ(otherCompletions, 0);
  // Just the tween started after CancelAll is left. It runs from (1, 0, 0) to (1, 2, 0), which
  // puts it at y = 1 after 0.25 s.
  EXPECT_EQ(Tween::activeCount(), 1u);
  Run(0.25);
  EXPECT_EQ(o->position(), Vec3(1, 1, 0));
  Run(0.25);
  EXPECT_EQ(o->position(), Vec3(1, 2, 0));

  // A value callback that cancels its own tween ends it without completion.
  int completions = 0;
  // Declared before the tween is made because the callback refers to it. The handle must be
  // assigned before the value reaches 0.5, which happens in the fourth frame of 0.125 s.
  Tween self;
  self = Tween::Value(0, 1, 1, [&](float v) {
           if (v >= 0.5f) self.Cancel();
         }).OnComplete([&] { ++completions; });
  Run(2);
  EXPECT_FALSE(self.active());
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, RotateToTakesTheShortestArc) {
  GameObject* door = Make("door");
  door->SetEulerAngles({0, 350, 0});
  // From 350 to 10 degrees the short way is 20 degrees through 0, so the yaw at half time is 0;
  // interpolating the plain angles would pass through 180.
  Tween::RotateTo(door, {0, 10, 0}, 1);
  Run(0.5);
  EXPECT_NEAR(door->rotation().Yaw(), 0.0f, 1e-3f);
  GameObject* parent = Make("parent");
  parent->SetEulerAngles({0, 90, 0});
  GameObject* leaf = Make("leaf", parent);
  Tween::RotateLocalTo(leaf, {0, 5, 0}, 3);
  Run(3);
  EXPECT_LT(Quat::Angle(leaf->localRotation(), Quat::Euler(0, 5, 0)), 1e-3f);
  // The local turn of 5 degrees adds to the parent's 90, which shows that RotateLocalTo does not
  // take its target as a world rotation.
  EXPECT_NEAR(leaf->rotation().Yaw(), 95.0f, 1e-3f);
}

TEST_F(TweenTest, BadInputIsReportedAndSurvived) {
  // A refused tween still returns a handle, so a chain of setters needs no check in between;
  // FAIL() in the callback would fire if the completion were ever called.
  Tween none = Tween::Move(nullptr, {1, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([] { FAIL(); });
  EXPECT_FALSE(none.active());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Tween::Move: no object to move"));
  EXPECT_FALSE(Tween::Fade(nullptr, 0, 1).active());
  EXPECT_FALSE(Tween::Value(0, 1, 1, nullptr).active());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Tween::Value: no function"));

  GameObject* o = Make("o");
  bool done = false;
  // The negative duration is reported and treated as zero. An endless loop of zero length could
  // never finish, so the loop is dropped with a warning, and the tween ends on its target instead
  // of going back to the start.
  Tween::Move(o, {3, 0, 0}, -2).SetLoop(LoopType::PingPong).OnComplete([&] { done = true; });
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Tween::Move: duration -2"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "cannot loop"));
  Engine::Frame(0.1);
  EXPECT_TRUE(done) << "a zero-length tween ends in the first frame";
  EXPECT_EQ(o->position(), Vec3(3, 0, 0));
  // NaN as a duration and a negative delay also count as zero, so the scale is on its target one
  // frame later.
  Tween::Scale(o, {2, 2, 2}, NAN).SetDelay(-1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Tween::SetDelay: delay -1"));
  Engine::Frame(0.1);
  EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
}

}  // namespace
}  // namespace engine
