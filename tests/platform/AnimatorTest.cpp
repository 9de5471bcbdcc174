// Tests of the Animator: the "anim" parameter selects states and each entry is reported once, events
// fire when the timeline passes their marks (every cycle of a loop, by name to the object's components),
// non-looping states move on or hold, a disabled animator freezes and a deactivated one starts afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/presentation/Animator.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// The character's controller: receives animation events by name.
class Footsteps : public Component {
 public:
  Footsteps() {
    // The logged time is the one the animator has reached when the event fires, which may lie past
    // the mark.
    RegisterMethod("FootStepSound", [this] { log->push_back("step@" + std::to_string(anim->stateTime())); });
  }
  // Both pointers are set by the fixture after the component is added, and must be set before the
  // first event arrives.
  std::vector<std::string>* log = nullptr;
  Animator* anim = nullptr;
};

class AnimatorTest : public testing_support::EngineFixture {
 protected:
  // States are chosen by the value of "anim", 0 to 3. Event marks are fractions of the state's
  // length: "Hit" at 0.5 of a 0.5 s attack falls at 0.25 s. Only the attack names a state to move
  // on to.
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* o = CreateObject("Player");
    anim = o->AddComponent<Animator>();
    steps = o->AddComponent<Footsteps>();
    steps->log = &log;
    steps->anim = anim;
    anim->AddState({"idle", std::string("anim"), 0, 0, false, {}, {}});
    anim->AddState({"run", std::string("anim"), 1, 1.0f, true, {}, {{"FootStepSound", 0.25f}, {"FootStepSound", 0.75f}}});
    anim->AddState({"attack", std::string("anim"), 2, 0.5f, false, "idle", {{"Hit", 0.5f}}});
    anim->AddState({"defeated", std::string("anim"), 3, 1.0f, false, {}, {{"Fall", 0.0f}}});
    anim->OnStateEnter([this](const std::string& s) { log.push_back("enter " + s); });
    // Footsteps are left out because the component already logs them with their time; they would
    // otherwise appear twice.
    anim->OnAnimationEvent([this](const std::string& e) { if (e != "FootStepSound") log.push_back(e); });
  }
  void Ticks(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) anim->Advance(dt);
  }
  Animator* anim = nullptr;
  Footsteps* steps = nullptr;
  std::vector<std::string> log;
};

TEST_F(AnimatorTest, ParameterChangesEnterStatesOnceEach) {
  Ticks(1);
  EXPECT_EQ(anim->currentState(), "idle");
  anim->SetInteger("anim", 2);
  EXPECT_EQ(anim->GetInteger("anim"), 2);
  EXPECT_EQ(anim->currentState(), "idle") << "transitions happen on the animator's tick";
  Ticks(1);
  EXPECT_EQ(anim->currentState(), "attack");
  // Two equal settings before a tick give a single entry. "Fall" has its mark at 0, so it fires as
  // the state begins and, as the state does not loop, only once.
  anim->SetInteger("anim", 3);
  anim->SetInteger("anim", 3);
  Ticks(3);
  EXPECT_EQ(log, (std::vector<std::string>{"enter idle", "enter attack", "enter defeated", "Fall"}))
      << "setting the same value again does not re-enter";
  EXPECT_EQ(anim->GetInteger("never set"), 0);
}

TEST_F(AnimatorTest, TheFirstTickEntersTheStateTheParametersSelect) {
  anim->SetInteger("anim", 1);
  Ticks(1);
  EXPECT_EQ(log.front(), "enter run");
}

TEST_F(AnimatorTest, LoopEventsFireEachCycleAtTheirMarks) {
  anim->SetInteger("anim", 1);
  Ticks(1, 0.2f);   // enter run, t = 0.2
  Ticks(1, 0.05f);  // t = 0.25: the mark itself counts
  // The time runs 0.45, 0.65, 0.85 and so on without wrapping at the loop. The marks at 0.75 and
  // 1.75 are first passed at 0.85 and 1.85, while 0.25 and 1.25 are hit exactly.
  Ticks(9, 0.2f);   // to t = 2.05
  std::vector<std::string> steps_;
  for (auto& l : log)
    if (l.rfind("step@", 0) == 0) steps_.push_back(l.substr(5, 4));
  EXPECT_EQ(steps_, (std::vector<std::string>{"0.25", "0.85", "1.25", "1.85"}));
}

TEST_F(AnimatorTest, ALargeStepFiresEveryMarkItPasses) {
  anim->SetInteger("anim", 1);
  // Two full cycles in one step pass the marks at 0.25, 0.75, 1.25 and 1.75, so four events are
  // due.
  Ticks(1, 2.0f);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.rfind("step@", 0) == 0; }), 4);
}

TEST_F(AnimatorTest, ANonLoopingStateFiresOnceThenMovesOnOrHolds) {
  anim->SetInteger("anim", 2);
  Ticks(1, 0.2f);  // attack at 0.2 (0.5 long, hit at 0.25)
  Ticks(1, 0.1f);  // 0.3: hit
  Ticks(2, 0.1f);  // 0.5: done -> idle
  EXPECT_EQ(log, (std::vector<std::string>{"enter attack", "Hit", "enter idle"}));
  EXPECT_EQ(anim->currentState(), "idle");
  // Moving on to idle does not change the parameter, which is still 2, so the next tick enters the
  // attack again.
  Ticks(1);
  EXPECT_EQ(anim->currentState(), "attack") << "the parameter still asks for the attack";
  anim->SetInteger("anim", 3);
  Ticks(30);
  EXPECT_EQ(anim->currentState(), "defeated");
  EXPECT_GT(anim->normalizedTime(), 1.0f) << "holds its last pose";
  EXPECT_EQ(std::count(log.begin(), log.end(), "Fall"), 1);
}

TEST_F(AnimatorTest, ADisabledAnimatorFreezesAndResumesWhereItWas) {
  anim->SetInteger("anim", 1);
  Engine::Frame(0.1);
  // Ticked through the system rather than by Advance, with the animator disabled for ten frames.
  // The parameter set meanwhile is stored and takes effect on the first tick after enabling.
  AnimatorSystem::Tick();
  float t = anim->stateTime();
  ASSERT_GT(t, 0.0f);
  anim->SetEnabled(false);
  anim->SetInteger("anim", 2);
  for (int i = 0; i < 10; ++i) {
    Engine::Frame(0.1);
    AnimatorSystem::Tick();
  }
  EXPECT_EQ(anim->stateTime(), t);
  EXPECT_EQ(anim->currentState(), "run");
  anim->SetEnabled(true);
  AnimatorSystem::Tick();
  EXPECT_EQ(anim->currentState(), "attack");
}

TEST_F(AnimatorTest, DeactivationForgetsTheStateButKeepsParameters) {
  anim->SetInteger("anim", 1);
  Ticks(3);
  // Unlike disabling, deactivation drops the current state, so run is entered again and its time
  // restarts from 0, reaching 0.1 after one tick.
  anim->gameObject()->SetActive(false);
  anim->gameObject()->SetActive(true);
  log.clear();
  Ticks(1);
  EXPECT_EQ(log.front(), "enter run");
  EXPECT_NEAR(anim->stateTime(), 0.1f, 1e-6f);
}

TEST_F(AnimatorTest, EventsWithNoReceiverAndBadStatesAreReported) {
  GameObject* o = CreateObject("Prop");
  auto* a = o->AddComponent<Animator>();
  LogCapture log_;
  // Four of the five states are refused with one error each: an empty name, a name already taken,
  // an event on a state of zero length and a mark beyond the end.
  EXPECT_FALSE(a->AddState({"", std::nullopt, 0, 1, false, {}, {}}));
  EXPECT_TRUE(a->AddState({"spin", std::nullopt, 0, 1, true, {}, {{"Tick", 0.5f}}}));
  EXPECT_FALSE(a->AddState({"spin", std::nullopt, 0, 1, false, {}, {}}));
  EXPECT_FALSE(a->AddState({"pose", std::nullopt, 0, 0, false, {}, {{"Tick", 0.5f}}}));
  EXPECT_FALSE(a->AddState({"late", std::nullopt, 0, 1, false, {}, {{"Tick", 1.5f}}}));
  EXPECT_EQ(log_.Count(LogLevel::Error), 4);
  a->Play("nowhere");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "no state 'nowhere'"));
  // Three seconds of a 1 s loop pass the mark several times, yet the missing receiver is logged
  // once.
  for (int i = 0; i < 30; ++i) a->Advance(0.1f);
  EXPECT_EQ(log_.Count("'Tick' has no receiver"), 1) << "reported once, not every cycle";
}

TEST_F(AnimatorTest, AHandlerMaySwitchStateDuringAnEvent) {
  // Runs after the fixture's handler, so "Hit" is logged before the switch. The 0.3 s step passes
  // the mark at 0.25 s and Play enters the new state at once, but its "Fall" at mark 0 does not
  // fire within the same step.
  anim->OnAnimationEvent([this](const std::string& e) { if (e == "Hit") anim->Play("defeated"); });
  anim->SetInteger("anim", 2);
  Ticks(1, 0.3f);
  EXPECT_EQ(anim->currentState(), "defeated");
  EXPECT_EQ(log, (std::vector<std::string>{"enter attack", "Hit", "enter defeated"}));
}

}  // namespace
}  // namespace engine
