// Tests of the scheduler: calls scheduled by name after a delay of simulation time and routine waits, under
// time scales 0, 1 and 3; cancelling by name; and which lifetimes a scheduled call follows.
//
// A scheduled call keeps running while its object is inactive (a panel switched off can still have its
// delayed close fire); it dies with its component — with the object, or with the scene that owns it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Registers methods by name; each call is recorded with the frame number it ran in.
class Scheduled : public Component {
 public:
  Scheduled() {
    for (const char* name : {"Open", "Close", "Blink"})
      RegisterMethod(name, [this, name] { calls.push_back({name, Time::frameCount()}); });
    RegisterMethod("CancelClose", [this] { other->CancelInvoke("Close"); });
  }
  struct Call {
    std::string method;
    long frame;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  Scheduled* other = nullptr;

  Routine WaitThenMark(bool realtime, double seconds) {
    if (realtime) {
      co_await WaitForSecondsRealtime(seconds);
    } else {
      co_await WaitForSeconds(seconds);
    }
    calls.push_back({"routine", Time::frameCount()});
  }
};

std::ostream& operator<<(std::ostream& os, const Scheduled::Call& c) { return os << c.method << "@" << c.frame; }

class SchedulerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SceneManager::Register("SchedulerEmpty", [](Scene&) {});
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 60.0);
  }
};

constexpr long kNever = -1;

// One second after being scheduled: the frame in which that second is complete, not one later, even
// when the frame deltas do not add up to exactly 1.0 in floating point (ten frames of 0.1 s).
TEST_F(SchedulerTest, DelaysFollowTheirClockUnderEachTimeScale) {
  enum class What { Invoke, SimulationWait, RealtimeWait };
  struct Case {
    What what;
    float scale;
    double frameDelta;
    long expectedFrame;
  };
  constexpr double k60 = 1 / 60.0;
  const std::vector<Case> cases = {
      {What::Invoke, 1.0f, k60, 60},         {What::Invoke, 3.0f, k60, 20},
      {What::Invoke, 0.0f, k60, kNever},     {What::Invoke, 1.0f, 0.1, 10},
      {What::SimulationWait, 1.0f, k60, 60}, {What::SimulationWait, 3.0f, k60, 20},
      {What::SimulationWait, 0.0f, k60, kNever}, {What::SimulationWait, 1.0f, 0.1, 10},
      {What::RealtimeWait, 1.0f, k60, 60},   {What::RealtimeWait, 3.0f, k60, 60},
      {What::RealtimeWait, 0.0f, k60, 60},   {What::RealtimeWait, 0.0f, 0.1, 10},
  };
  const char* names[] = {"Invoke", "WaitForSeconds", "WaitForSecondsRealtime"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << names[int(c.what)] << " at time scale " << c.scale << ", frames of "
                                    << c.frameDelta);
    testing_support::FreshEngine();
    auto* s = CreateObject("Clock")->AddComponent<Scheduled>();
    Time::SetTimeScale(c.scale);
    switch (c.what) {
      case What::Invoke: s->Invoke("Open", 1.0f); break;
      case What::SimulationWait: s->StartRoutine(s->WaitThenMark(false, 1.0)); break;
      case What::RealtimeWait: s->StartRoutine(s->WaitThenMark(true, 1.0)); break;
    }
    if (c.what == What::Invoke) {
      EXPECT_TRUE(s->IsInvoking("Open"));
    }
    for (int i = 0; i < 240; ++i) Engine::Frame(c.frameDelta);
    if (c.expectedFrame == kNever) {
      EXPECT_TRUE(s->calls.empty()) << testing::PrintToString(s->calls);
      if (c.what == What::Invoke) {
        EXPECT_TRUE(s->IsInvoking("Open")) << "still waiting";
      }
    } else {
      ASSERT_EQ(s->calls.size(), 1u);
      EXPECT_EQ(s->calls[0].frame, c.expectedFrame);
      EXPECT_FALSE(s->IsInvoking("Open"));
    }
  }
}

TEST_F(SchedulerTest, CancelInvokeByNameOrAll) {
  struct Case {
    const char* description;
    std::function<void(Scheduled&)> cancel;
    std::vector<std::string> expectedCalls;
  };
  const std::vector<Case> cases = {
      {"nothing cancelled", [](Scheduled&) {}, {"Open", "Close", "Close"}},
      {"by name", [](Scheduled& s) { s.CancelInvoke("Close"); }, {"Open"}},
      {"unknown name", [](Scheduled& s) { s.CancelInvoke("Nothing"); }, {"Open", "Close", "Close"}},
      {"all", [](Scheduled& s) { s.CancelInvoke(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    testing_support::FreshEngine();
    auto* s = CreateObject("Panel")->AddComponent<Scheduled>();
    auto* bystander = CreateObject("Bystander")->AddComponent<Scheduled>();
    s->Invoke("Open", 0.1f);
    s->Invoke("Close", 0.2f);
    s->Invoke("Close", 0.3f);
    bystander->Invoke("Close", 0.2f);
    c.cancel(*s);
    EXPECT_EQ(s->IsInvoking("Close"), c.expectedCalls.size() > 1);
    Frames(30);
    std::vector<std::string> made;
    for (auto& call : s->calls) made.push_back(call.method);
    EXPECT_EQ(made, c.expectedCalls);
    EXPECT_EQ(bystander->calls.size(), 1u) << "cancelling is per component";
  }
}

TEST_F(SchedulerTest, ACallCancelledByAnEarlierCallDueInTheSameFrameDoesNotRun) {
  auto* canceller = CreateObject("Canceller")->AddComponent<Scheduled>();
  auto* target = CreateObject("Target")->AddComponent<Scheduled>();
  canceller->other = target;
  canceller->Invoke("CancelClose", 0.5f);
  target->Invoke("Close", 0.5f);
  Frames(60);
  EXPECT_TRUE(target->calls.empty()) << testing::PrintToString(target->calls);
}

TEST_F(SchedulerTest, CallsDueTogetherRunInDueOrderThenSchedulingOrder) {
  auto* s = CreateObject("Panel")->AddComponent<Scheduled>();
  s->Invoke("Close", 0.2f);
  s->Invoke("Blink", 0.1f);
  s->Invoke("Open", 0.1f);
  Engine::Frame(0.25);
  EXPECT_EQ(s->calls, (std::vector<Scheduled::Call>{{"Blink", 1}, {"Open", 1}, {"Close", 1}}));
}

TEST_F(SchedulerTest, ScheduledCallsRunWhileInactiveButDieWithTheirObjectOrScene) {
  struct Case {
    const char* description;
    std::function<void(GameObject&)> act;
    bool runs;
  };
  const std::vector<Case> cases = {
      {"object deactivated", [](GameObject& o) { o.SetActive(false); }, true},
      {"component disabled", [](GameObject& o) { o.GetComponent<Scheduled>()->SetEnabled(false); }, true},
      {"object destroyed", [](GameObject& o) { o.Destroy(); }, false},
      {"parent destroyed", [](GameObject& o) { o.parent()->Destroy(); }, false},
      {"scene unloaded", [](GameObject&) { SceneManager::LoadScene("SchedulerEmpty"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    testing_support::FreshEngine();
    GameObject* parent = CreateObject("Parent");
    GameObject* o = CreateObject("Panel", parent);
    auto* s = o->AddComponent<Scheduled>();
    // Count calls through a survivor: the component itself may be gone.
    auto* witness = CreateObject("Witness")->AddComponent<Scheduled>();
    witness->gameObject()->DontDestroyOnLoad();
    s->other = witness;
    s->Invoke("Open", 0.5f);
    s->Invoke("CancelClose", 0.5f);  // reaches the witness only if the component still lives
    witness->Invoke("Close", 0.6f);
    c.act(*o);
    Frames(60);
    EXPECT_EQ(witness->calls.empty(), c.runs) << "the witness's own call is cancelled only by a live component";
    if (c.runs) {
      EXPECT_EQ(s->calls.size(), 1u);
    } else {
      EXPECT_EQ(Engine::pendingInvokeCount(), 0u) << "nothing is kept for a dead component";
    }
  }
}

}  // namespace
}  // namespace engine
