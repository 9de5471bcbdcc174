// The interface motion effects: the scale pulse (start on enable, restart, loop modes, real-time pulses
// while paused, the ease back on disable), the staged reveal, the walking footprint highlight, the
// self-hiding objects and the spin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/presentation/Animator.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widget.h"
#include "support/GameFixture.h"
#include "ui/BaseTween.h"
#include "ui/DisableObject.h"
#include "ui/DisableObjectWithDelay.h"
#include "ui/FootprintsBlinking.h"
#include "ui/MoveAnimatorController.h"
#include "ui/ObjectsOnOff.h"
#include "ui/Rotate.h"
#include "ui/TransitionScale1.h"

namespace game {
namespace {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Time;
using engine::Vec3;

constexpr double kMotionDt = 1.0 / 32;  // exact in binary, so frame sums land on the times the tests name

void ExpectVecNear(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

class MotionEffectsTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::InstallEngineSystems();
    Time::SetTimeScale(1);
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    GameFixture::TearDown();
  }

  // Builds the scene with `build` and loads it; its objects are awake and enabled afterwards.
  void Load(std::function<void(engine::Scene&)> build) {
    engine::SceneManager::Register("Motion", std::move(build));
    engine::SceneManager::LoadScene("Motion");
    Frame();
  }
  static void Frame(double dt = kMotionDt) { engine::Engine::Frame(dt); }
  static void RunFor(double seconds, double dt = kMotionDt) {
    for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
  }
};

// ---------------------------------------------------------------------------------------------------
// TransitionScale1

class TransitionScale1Test : public MotionEffectsTest {
 protected:
  // A widget at rest scale 1 with a pulse to 2 over 1 s; `configure` adjusts the pulse before it wakes.
  void LoadPulse(std::function<void(TransitionScale1&)> configure = {}) {
    Load([this, configure](engine::Scene& s) {
      button = s.CreateObject("button");
      widget = button->AddComponent<engine::Widget>();
      button->SetLocalScale({1, 1, 1});
      pulse = button->AddComponent<TransitionScale1>();
      pulse->from = {1, 1, 1};
      pulse->to = {2, 2, 2};
      pulse->easing = Ease::Linear;
      pulse->Looptype = LoopType::None;
      if (configure) configure(*pulse);
    });
  }
  float scale() const { return button->localScale().x; }

  GameObject* button = nullptr;
  engine::Widget* widget = nullptr;
  TransitionScale1* pulse = nullptr;
};

TEST_F(TransitionScale1Test, IsATweenComponentAndCachesItsRectangleOnCreation) {
  LoadPulse();
  EXPECT_EQ(button->GetComponent<BaseTween>(), pulse);
  EXPECT_EQ(pulse->rectTransform(), widget);
}

TEST_F(TransitionScale1Test, DefaultPulseLoopsOnTheFirstCurveFromWhereverTheObjectIs) {
  // Only the target is authored: the default curve is ease-in quadratic and the default mode loops.
  Load([this](engine::Scene& s) {
    button = s.CreateObject("button");
    button->SetLocalScale({1, 1, 1});
    pulse = button->AddComponent<TransitionScale1>();
    pulse->to = {3, 3, 3};
  });
  RunFor(0.5);
  EXPECT_NEAR(scale(), 1 + 2 * 0.25f, 1e-4f);  // InQuad at half time: a quarter of the way
  RunFor(0.75);
  EXPECT_NEAR(scale(), 1 + 2 * 0.0625f, 1e-4f);  // looped: a quarter into the second pulse
}

TEST_F(TransitionScale1Test, LoopModeDecidesWhatFollowsTheFirstPulse) {
  struct Case {
    LoopType mode;
    float at1_25;  // scale 1.25 pulses after the start, linear curve from 1 to 2
  };
  for (Case c : {Case{LoopType::None, 2.0f}, Case{LoopType::Loop, 1.25f}, Case{LoopType::PingPong, 1.75f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    testing_support::FreshGame();
    engine::InstallEngineSystems();
    LoadPulse([&](TransitionScale1& p) { p.Looptype = c.mode; });
    RunFor(1.25);
    EXPECT_NEAR(scale(), c.at1_25, 1e-4f);
  }
}

TEST_F(TransitionScale1Test, WaitsItsDelayBeforePulsing) {
  LoadPulse([](TransitionScale1& p) { p.delay = 0.5f; });
  RunFor(0.5);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  RunFor(0.5);
  EXPECT_NEAR(scale(), 1.5f, 1e-4f);
}

TEST_F(TransitionScale1Test, WithoutRunOnStartNothingHappensUntilStartTween) {
  LoadPulse([](TransitionScale1& p) { p.runOnStart = false; });
  RunFor(0.5);
  button->SetActive(false);
  button->SetActive(true);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_FALSE(engine::Tween::IsTweening(button));

  pulse->startTween();
  RunFor(0.5);
  EXPECT_NEAR(scale(), 1.5f, 1e-4f);
}

TEST_F(TransitionScale1Test, StartTweenRestartsThePulseFromTheCurrentScale) {
  // The countdown restarts its pulse every second: one pulse at a time, each from where the last left off.
  LoadPulse([](TransitionScale1& p) { p.Looptype = LoopType::Loop; });
  RunFor(0.5);
  ASSERT_NEAR(scale(), 1.5f, 1e-4f);
  pulse->startTween();
  pulse->startTween();
  EXPECT_EQ(engine::Tween::activeCount(), 1u);
  RunFor(0.5);
  EXPECT_NEAR(scale(), 1.75f, 1e-4f);  // half way from 1.5 to 2
}

TEST_F(TransitionScale1Test, RealTimePulseBeatsWhileTheGameIsPausedAndAGameTimePulseWaits) {
  for (bool realTime : {true, false}) {
    SCOPED_TRACE(realTime);
    testing_support::FreshGame();
    engine::InstallEngineSystems();
    LoadPulse([&](TransitionScale1& p) { p.isIgnoreTimeScale = realTime; p.delay = 0.25f; });
    Time::SetTimeScale(0);
    RunFor(0.75);
    EXPECT_NEAR(scale(), realTime ? 1.5f : 1.0f, 1e-4f);
    Time::SetTimeScale(1);
  }
}

TEST_F(TransitionScale1Test, GameTimePulseSpeedsUpWithTheTimeScale) {
  LoadPulse();
  Time::SetTimeScale(3);
  RunFor(0.25);
  EXPECT_NEAR(scale(), 1.75f, 1e-4f);
}

TEST_F(TransitionScale1Test, DisablingEasesBackToFromWithinATenthOfASecond) {
  LoadPulse([](TransitionScale1& p) { p.duration = 2; });
  RunFor(1);
  ASSERT_NEAR(scale(), 1.5f, 1e-4f);
  pulse->SetEnabled(false);
  Frame();
  EXPECT_GT(scale(), 1.0f);  // on its way, not snapped
  EXPECT_LT(scale(), 1.5f);
  RunFor(0.1 - kMotionDt);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  RunFor(2);  // the interrupted pulse does not come back
  EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(TransitionScale1Test, TheReturnFollowsGameTimeEvenForARealTimePulse) {
  LoadPulse([](TransitionScale1& p) { p.isIgnoreTimeScale = true; });
  RunFor(0.5);
  Time::SetTimeScale(0);
  pulse->SetEnabled(false);
  RunFor(1);
  EXPECT_NEAR(scale(), 1.5f, 1e-4f);  // paused: the return waits for the game to resume
  Time::SetTimeScale(1);
  RunFor(0.125);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(TransitionScale1Test, RescueButtonSwitchedOffStandsStillAtFrom) {
  // The HUD disables a looping pulse and sets the rest scale at once: the button then stays put.
  for (LoopType mode : {LoopType::Loop, LoopType::PingPong}) {
    SCOPED_TRACE(static_cast<int>(mode));
    testing_support::FreshGame();
    engine::InstallEngineSystems();
    LoadPulse([&](TransitionScale1& p) { p.Looptype = mode; p.easing = Ease::InOutSine; });
    RunFor(0.4);
    pulse->SetEnabled(false);
    button->SetLocalScale(pulse->from);
    for (int i = 0; i < 40; ++i) {
      Frame();
      ASSERT_FLOAT_EQ(scale(), 1.0f) << "frame " << i;
    }
  }
}

TEST_F(TransitionScale1Test, TheReturnSettlesAtFromWhateverTheLoopMode) {
  // Disabled mid-pulse and left alone: the 0.1 s return plays once, ends at `from` and nothing moves
  // the object afterwards — a looping return would bounce between `from` and where it began for ever.
  for (LoopType mode : {LoopType::None, LoopType::Loop, LoopType::PingPong}) {
    SCOPED_TRACE(static_cast<int>(mode));
    testing_support::FreshGame();
    engine::InstallEngineSystems();
    LoadPulse([&](TransitionScale1& p) { p.Looptype = mode; });
    RunFor(0.4);
    ASSERT_GT(scale(), 1.1f);
    pulse->SetEnabled(false);
    RunFor(0.1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_EQ(pulse->currentTween(), 0u) << "the return is over";
    for (int i = 0; i < 40; ++i) {
      Frame();
      ASSERT_FLOAT_EQ(scale(), 1.0f) << "frame " << i;
    }
  }
}

TEST_F(TransitionScale1Test, ReenablingStartsThePulseAgain) {
  LoadPulse([](TransitionScale1& p) { p.Looptype = LoopType::PingPong; });
  RunFor(0.5);
  pulse->SetEnabled(false);
  button->SetLocalScale(pulse->from);
  RunFor(0.5);
  pulse->SetEnabled(true);
  RunFor(0.5);
  EXPECT_NEAR(scale(), 1.5f, 1e-4f);
}

// ---------------------------------------------------------------------------------------------------
// ObjectsOnOff

class ObjectsOnOffTest : public MotionEffectsTest {
 protected:
  void LoadRow(int count) {
    Load([this, count](engine::Scene& s) {
      row = s.CreateObject("row");
      reveal = row->AddComponent<ObjectsOnOff>();
      for (int i = 0; i < count; ++i) {
        dots.push_back(s.CreateObject("dot" + std::to_string(i), row));
        reveal->objects.push_back(dots.back());
      }
    });
  }
  int visible() const {
    int n = 0;
    for (auto* d : dots) n += d->activeSelf() ? 1 : 0;
    return n;
  }
  // Runs `seconds` and returns the simulation time of every change of the visible count, with the count.
  std::vector<std::pair<double, int>> Record(double seconds, double dt) {
    std::vector<std::pair<double, int>> changes;
    int last = visible();
    for (double t = 0; t < seconds - 1e-9; t += dt) {
      Frame(dt);
      if (visible() != last) changes.emplace_back(Time::timeAsDouble(), last = visible());
    }
    return changes;
  }

  GameObject* row = nullptr;
  ObjectsOnOff* reveal = nullptr;
  std::vector<GameObject*> dots;
};

TEST_F(ObjectsOnOffTest, HidesTheRowThenRevealsItInOrderAndStartsAgain) {
  LoadRow(3);
  EXPECT_EQ(visible(), 0);  // hidden on activation, before the first end of frame
  const double dt = 0.01;
  auto changes = Record(2.2, dt);
  ASSERT_GE(changes.size(), 5u);
  // Counts 1, 2, 3, then all hidden and the first shown again in the same frame.
  EXPECT_EQ(changes[0].second, 1);
  EXPECT_EQ(changes[1].second, 2);
  EXPECT_EQ(changes[2].second, 3);
  EXPECT_EQ(changes[3].second, 1);
  EXPECT_EQ(changes[4].second, 2);
  EXPECT_NEAR(changes[1].first - changes[0].first, 0.08, dt + 1e-6);
  EXPECT_NEAR(changes[2].first - changes[1].first, 0.08, dt + 1e-6);
  EXPECT_NEAR(changes[3].first - changes[2].first, 0.78, dt + 1e-6);  // the full row stands 0.78 s
  EXPECT_TRUE(dots[0]->activeSelf());
}

TEST_F(ObjectsOnOffTest, RevealsInArrayOrder) {
  LoadRow(3);
  std::swap(reveal->objects[0], reveal->objects[2]);  // dot2 first
  row->SetActive(false);
  row->SetActive(true);
  std::vector<std::string> order;
  for (int i = 0; i < 30 && order.size() < 3; ++i) {
    Frame(0.01);
    for (auto* d : dots)
      if (d->activeSelf() && std::find(order.begin(), order.end(), d->name()) == order.end()) order.push_back(d->name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"dot2", "dot1", "dot0"}));
}

TEST_F(ObjectsOnOffTest, EmptyRowShowsNothingAndKeepsItsPace) {
  LoadRow(0);
  EXPECT_EQ(engine::Engine::runningRoutineCount(), 1u);
  RunFor(3);
  EXPECT_EQ(engine::Engine::runningRoutineCount(), 1u);
}

TEST_F(ObjectsOnOffTest, DeactivationFreezesTheRowAndReactivationStartsOver) {
  LoadRow(3);
  RunFor(0.15);
  int shown = visible();
  ASSERT_GT(shown, 0);
  row->SetActive(false);
  RunFor(2);
  EXPECT_EQ(visible(), shown);
  EXPECT_EQ(engine::Engine::runningRoutineCount(), 0u);
  row->SetActive(true);
  EXPECT_EQ(visible(), 0);
  reveal->SetEnabled(false);
  reveal->SetEnabled(true);  // re-enabling on an active object keeps a single reveal running
  Frame();
  EXPECT_EQ(engine::Engine::runningRoutineCount(), 1u);
}

TEST_F(ObjectsOnOffTest, PausedGameHoldsTheReveal) {
  LoadRow(3);
  RunFor(0.1, 0.01);
  int shown = visible();
  Time::SetTimeScale(0);
  RunFor(2);
  EXPECT_EQ(visible(), shown);
}

// ---------------------------------------------------------------------------------------------------
// FootprintsBlinking

class FootprintsBlinkingTest : public MotionEffectsTest {
 protected:
  static GameObject* Pair(engine::Scene& s, const std::string& name, GameObject* parent) {
    GameObject* o = s.CreateObject(name, parent);
    s.CreateObject(name + "L", o);
    s.CreateObject(name + "R", o);
    return o;
  }
  void LoadTrail(int count, float delay = 0.2f) {
    Load([this, count, delay](engine::Scene& s) {
      // The trail sits under an offset parent and the highlight under another, so only world placement matches.
      GameObject* trail = s.CreateObject("trail");
      trail->SetLocalPosition({10, 0, 0});
      owner = s.CreateObject("tutorial");
      blink = owner->AddComponent<FootprintsBlinking>();
      blink->delay = delay;
      GameObject* hlParent = s.CreateObject("highlightParent");
      hlParent->SetLocalPosition({0, 5, 0});
      hlParent->SetLocalEulerAngles({0, 45, 0});
      highlight = Pair(s, "highlight", hlParent);
      blink->highlightedFootstep = highlight;
      for (int i = 0; i < count; ++i) {
        GameObject* p = Pair(s, "print" + std::to_string(i), trail);
        p->Child(0)->SetLocalPosition({float(i), 0, 1});
        p->Child(1)->SetLocalPosition({float(i), 0, -1});
        p->Child(0)->SetLocalEulerAngles({0, 30.0f * float(i), 0});
        p->Child(1)->SetLocalEulerAngles({0, -30.0f * float(i), 0});
        p->Child(0)->SetLocalScale({1.0f + float(i), 1, 1});
        p->Child(1)->SetLocalScale({1, 1.0f + float(i), 1});
        prints.push_back(p);
        blink->footprints.push_back(p);
      }
    });
  }
  // The footprint the highlight stands on (raised 0.02, same rotation and scale), or -1.
  int Highlighted() const {
    for (size_t i = 0; i < prints.size(); ++i) {
      bool all = true;
      for (size_t c = 0; c < 2; ++c) {
        GameObject* m = highlight->Child(c);
        GameObject* f = prints[i]->Child(c);
        Vec3 d = m->position() - (f->position() + Vec3{0, 0.02f, 0});
        engine::Quat qa = m->rotation(), qb = f->rotation();
        float dot = std::fabs(qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w);
        Vec3 ds = m->localScale() - f->localScale();
        all = all && d.Length() < 1e-4f && dot > 1 - 1e-5f && ds.Length() < 1e-6f;
      }
      if (all) return static_cast<int>(i);
    }
    return -1;
  }
  // Each highlighted footprint in turn over `seconds`, with the time it was reached.
  std::vector<std::pair<int, double>> Walk(double seconds, double dt = 0.05) {
    std::vector<std::pair<int, double>> steps;
    int last = Highlighted();
    for (double t = 0; t < seconds - 1e-9; t += dt) {
      Frame(dt);
      int now = Highlighted();
      if (now != last) steps.emplace_back(now, Time::timeAsDouble());
      last = now;
    }
    return steps;
  }

  GameObject* owner = nullptr;
  FootprintsBlinking* blink = nullptr;
  GameObject* highlight = nullptr;
  std::vector<GameObject*> prints;
};

TEST_F(FootprintsBlinkingTest, WalksTheTrailOneFootprintPerDelayAndStartsAgain) {
  // Each step waits `delay` from the frame of the last one, so a step lands within a frame after it is due.
  struct Case {
    int prints;
    float delay;
  };
  for (Case c : {Case{3, 0.2f}, Case{2, 0.5f}}) {
    SCOPED_TRACE(c.delay);
    testing_support::FreshGame();
    engine::InstallEngineSystems();
    prints.clear();
    LoadTrail(c.prints, c.delay);
    EXPECT_EQ(Highlighted(), -1);  // nothing moves before the first delay
    const double dt = 0.05;
    double last = Time::timeAsDouble();
    auto steps = Walk(6 * (c.delay + dt), dt);
    ASSERT_GE(steps.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(steps[k].first, static_cast<int>(k) % c.prints) << "step " << k;
      double gap = steps[k].second - last;
      EXPECT_GE(gap, c.delay - 1e-6) << "step " << k;
      EXPECT_LE(gap, c.delay + dt + 1e-6) << "step " << k;
      last = steps[k].second;
    }
  }
}

TEST_F(FootprintsBlinkingTest, StopsWhenHiddenAndStartsFromTheFirstWhenShownAgain) {
  LoadTrail(3);
  Walk(0.55);  // two steps of 0.2 to 0.25 s each
  ASSERT_EQ(Highlighted(), 1);
  owner->SetActive(false);
  Walk(1);
  EXPECT_EQ(Highlighted(), 1);
  owner->SetActive(true);
  auto steps = Walk(0.3);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].first, 0);
}

TEST_F(FootprintsBlinkingTest, BadTrailsAreReportedAndSurvived) {
  engine::LogCapture log;
  LoadTrail(2);
  engine::Scene* scene = engine::SceneManager::activeScene();
  GameObject* bare = scene->CreateObject("bare");  // a footprint without marks
  blink->footprints.push_back(bare);
  Walk(2);
  EXPECT_EQ(log.Count("footprint 2"), 1);

  blink->footprints.clear();
  owner->SetActive(false);
  owner->SetActive(true);
  Walk(1);
  EXPECT_TRUE(log.Contains("no footprints"));
}

// ---------------------------------------------------------------------------------------------------
// DisableObject, DisableObjectWithDelay

class DisableObjectTest : public MotionEffectsTest {
 protected:
  void LoadEffect() {
    Load([this](engine::Scene& s) {
      effect = s.CreateObject("effect");
      animator = effect->AddComponent<engine::Animator>();
      animator->AddState({.name = "Idle"});
      animator->AddState({.name = "Other", .parameter = "phase", .value = 1});
      animator->AddState({.name = "Done", .parameter = "phase", .value = 2});
      hider = effect->AddComponent<DisableObject>();
      hider->stateName = "Done";
    });
    Frame();
  }
  GameObject* effect = nullptr;
  engine::Animator* animator = nullptr;
  DisableObject* hider = nullptr;
};

TEST_F(DisableObjectTest, EnteringItsStateHidesTheAnimatedObject) {
  LoadEffect();
  animator->SetInteger("phase", 1);
  Frame();
  ASSERT_EQ(animator->currentState(), "Other");
  EXPECT_TRUE(effect->activeSelf());
  animator->SetInteger("phase", 2);
  Frame();
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(DisableObjectTest, PlayingTheStateHidesAtOnceUnlessTheComponentIsDisabled) {
  LoadEffect();
  hider->SetEnabled(false);
  animator->Play("Done");
  EXPECT_TRUE(effect->activeSelf());
  hider->SetEnabled(true);
  animator->Play("Idle");
  animator->Play("Done");
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(DisableObjectTest, WatchesAnotherObjectsAnimatorAndReportsAMissingOne) {
  engine::LogCapture log;
  GameObject* target = nullptr;
  engine::Animator* other = nullptr;
  Load([&](engine::Scene& s) {
    target = s.CreateObject("character");
    other = target->AddComponent<engine::Animator>();
    other->AddState({.name = "Idle"});
    other->AddState({.name = "Gone"});
    auto* h = s.CreateObject("watcher")->AddComponent<DisableObject>();
    h->animator = other;
    h->stateName = "Gone";
    s.CreateObject("lonely")->AddComponent<DisableObject>();
  });
  EXPECT_TRUE(log.Contains("no animator"));
  other->Play("Gone");
  EXPECT_FALSE(target->activeSelf());
}

TEST_F(MotionEffectsTest, DisableObjectWithDelayHidesDelaySecondsAfterEachShowing) {
  GameObject* toast = nullptr;
  Load([&](engine::Scene& s) {
    toast = s.CreateObject("toast");
    toast->AddComponent<DisableObjectWithDelay>()->Delay = 2;
  });
  RunFor(2 - 2 * kMotionDt);
  EXPECT_TRUE(toast->activeSelf());
  RunFor(3 * kMotionDt);
  EXPECT_FALSE(toast->activeSelf());

  // Shown, hidden by someone else, shown again: the earlier count does not cut the new showing short.
  toast->SetActive(true);
  RunFor(1);
  toast->SetActive(false);
  toast->SetActive(true);
  RunFor(1.5);
  EXPECT_TRUE(toast->activeSelf());
  RunFor(0.5 + kMotionDt);
  EXPECT_FALSE(toast->activeSelf());

  // Game time: a paused game keeps it up.
  toast->SetActive(true);
  Time::SetTimeScale(0);
  RunFor(5);
  EXPECT_TRUE(toast->activeSelf());
}

// ---------------------------------------------------------------------------------------------------
// Rotate

TEST_F(MotionEffectsTest, RotateSpinsAboutItsOwnAxesAtRateTimesSpeedInGameTime) {
  GameObject* spinner = nullptr;
  Rotate* rotate = nullptr;
  Load([&](engine::Scene& s) {
    spinner = s.CreateObject("spinner");
    spinner->SetLocalEulerAngles({0, 0, 90});  // tipped over: its own y axis points along world -x
    rotate = spinner->AddComponent<Rotate>();
    rotate->rotateAngle = {0, 45, 0};
    rotate->speed = 2;
  });
  engine::Quat start = spinner->localRotation();
  RunFor(1);  // 90 degrees about its own y
  Vec3 expected = (start * engine::Quat::Euler(0, 90, 0)) * Vec3{0, 0, 1};
  ExpectVecNear(spinner->forward(), expected);
  // About the world's y instead, forward would have turned elsewhere.
  Vec3 worldAxis = (engine::Quat::Euler(0, 90, 0) * start) * Vec3{0, 0, 1};
  EXPECT_GT((worldAxis - expected).Length(), 0.5f);

  Time::SetTimeScale(0);
  Vec3 before = spinner->forward();
  RunFor(1);
  ExpectVecNear(spinner->forward(), before);
}

}  // namespace
}  // namespace game
