// Tests of engine time: the frame delta (real delta capped, then scaled), real time (never capped or
// scaled), and fixed steps of 0.02 s of simulation time taken from an accumulator that carries the rest.
//
// The cap applies to the real frame delta before the time scale: at scale 3 a stalled frame advances the
// simulation by 3 × kMaximumDeltaTime, so the cap bounds the real stall, not the simulated distance.
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class StepCounter : public Component {
 public:
  void FixedUpdate() override {
    ++steps;
    fixedDeltaSeen = Time::deltaTime();
    sawFixedFlag = sawFixedFlag && Time::inFixedStep();
  }
  void Update() override {
    frameDeltaSeen = Time::deltaTime();
    sawFixedFlag = sawFixedFlag && !Time::inFixedStep();
  }
  int steps = 0;
  float fixedDeltaSeen = 0;
  float frameDeltaSeen = 0;
  bool sawFixedFlag = true;
};

class TimeTest : public testing_support::EngineFixture {};

TEST_F(TimeTest, FrameDeltaIsTheCappedRealDeltaTimesTheScale) {
  constexpr double kCap = Time::kMaximumDeltaTime;
  struct Case {
    float scale;
    double realDelta;
    double expectedDelta;
  };
  const std::vector<Case> cases = {
      {1.0f, 0.1, 0.1},  {3.0f, 0.1, 0.3},       {0.5f, 0.1, 0.05},      {0.0f, 0.1, 0.0},
      {1.0f, 1.0, kCap}, {3.0f, 1.0, 3.0 * kCap}, {0.5f, 5.0, 0.5 * kCap}, {0.0f, 5.0, 0.0},
      {1.0f, -0.5, 0.0},  // a clock that runs backwards counts as no time
      {1.0f, std::numeric_limits<double>::quiet_NaN(), 0.0},
      {1.0f, std::numeric_limits<double>::infinity(), 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", real delta " << c.realDelta);
    testing_support::FreshEngine();
    auto* probe = CreateObject("Probe")->AddComponent<StepCounter>();
    Time::SetTimeScale(c.scale);
    LogCapture log;
    Engine::Frame(c.realDelta);
    const bool bad = !std::isfinite(c.realDelta);
    EXPECT_EQ(log.Count(LogLevel::Error), bad ? 1 : 0) << "a delta that is not a number is reported";
    const double realSeen = (bad || c.realDelta < 0) ? 0.0 : c.realDelta;
    EXPECT_NEAR(Time::deltaTime(), c.expectedDelta, 1e-6);
    EXPECT_NEAR(probe->frameDeltaSeen, c.expectedDelta, 1e-6);
    EXPECT_NEAR(Time::timeAsDouble(), c.expectedDelta, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), realSeen, 1e-6) << "the unscaled delta is not capped";
    EXPECT_NEAR(Time::realtimeAsDouble(), realSeen, 1e-9) << "real time is neither capped nor scaled";
    EXPECT_EQ(Time::frameCount(), 1);
  }
}

TEST_F(TimeTest, TimeScaleIsNeverNegative) {
  Time::SetTimeScale(-2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(2.5f);
  EXPECT_EQ(Time::timeScale(), 2.5f);
}

TEST_F(TimeTest, FixedStepsComeFromAnAccumulatorOfSimulationTime) {
  struct Case {
    const char* description;
    float scale;
    std::vector<double> frames;
    std::vector<int> expectedSteps;
  };
  const std::vector<Case> cases = {
      {"0.05 s frames carry 0.01 s over", 1.0f, {0.05, 0.05, 0.05, 0.05}, {2, 3, 2, 3}},
      {"short frames wait for a whole step", 1.0f, {0.015, 0.015, 0.015, 0.015}, {0, 1, 1, 1}},
      {"1/60 s frames at scale 3 give 0.05 s each", 3.0f, {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0}, {2, 3, 2, 3}},
      {"half speed", 0.5f, {0.04, 0.04, 0.04}, {1, 1, 1}},
      {"a stall is capped before stepping", 1.0f, {2.0}, {16}},
      {"paused", 0.0f, {0.05, 0.5, 1.0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    testing_support::FreshEngine();
    auto* counter = CreateObject("Counter")->AddComponent<StepCounter>();
    Time::SetTimeScale(c.scale);
    std::vector<int> steps;
    double real = 0;
    for (double dt : c.frames) {
      int before = counter->steps;
      Engine::Frame(dt);
      real += dt;
      steps.push_back(counter->steps - before);
    }
    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_NEAR(Time::realtimeAsDouble(), real, 1e-9);
    if (counter->steps > 0) {
      EXPECT_EQ(counter->fixedDeltaSeen, Time::kFixedDeltaTime);
    }
    EXPECT_TRUE(counter->sawFixedFlag);
  }
}

// Over a long run the number of steps is the simulated time divided by the step, whatever the frame
// rhythm: nothing is lost to rounding.
TEST_F(TimeTest, StepsOverALongRunSumToSimulatedTimeOverTheStep) {
  struct Case {
    float scale;
    double frameDelta;
    int frames;
  };
  const std::vector<Case> cases = {
      {1.0f, 1 / 60.0, 600}, {3.0f, 1 / 60.0, 600}, {1.0f, 1 / 144.0, 1440}, {2.0f, 1 / 30.0, 300}, {0.25f, 0.1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.frames << " frames of " << c.frameDelta);
    testing_support::FreshEngine();
    auto* counter = CreateObject("Counter")->AddComponent<StepCounter>();
    Time::SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) Engine::Frame(c.frameDelta);
    const double simulated = c.frameDelta * c.frames * c.scale;
    EXPECT_NEAR(Time::timeAsDouble(), simulated, 1e-9);
    EXPECT_EQ(counter->steps, static_cast<int>(std::lround(simulated / 0.02)));
  }
}

TEST_F(TimeTest, PausedGameKeepsRealTimeAndFrameCountGoing) {
  Engine::Frame(0.5);
  Time::SetTimeScale(0);
  for (int i = 0; i < 30; ++i) Engine::Frame(0.1);
  EXPECT_NEAR(Time::timeAsDouble(), Time::kMaximumDeltaTime, 1e-6) << "only the first, capped frame counts";
  EXPECT_NEAR(Time::realtimeAsDouble(), 3.5, 1e-9);
  EXPECT_EQ(Time::frameCount(), 31);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
}

}  // namespace
}  // namespace engine
