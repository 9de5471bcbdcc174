// Tests of routines: where in the frame each kind of wait resumes, stopping one or all routines of a
// component, stopping on deactivation (with no resumption on reactivation), and a routine that destroys
// its own object.
#include "platform/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"
#include "support/Journal.h"

namespace engine {
namespace {

using Journal = testing_support::Entries;
using testing_support::SharedJournal;

// Each entry carries the frame number at the time of noting, such as s1@2, so one comparison
// checks both order and frame.
void Note(const std::string& what) { SharedJournal().Note(what + "@" + std::to_string(Time::frameCount())); }

// Notes its Update and LateUpdate so routine resumptions can be placed within the frame.
class Host : public Component {
 public:
  explicit Host(std::string label = "host") : label_(std::move(label)) {}
  void Update() override { Note(label_ + ".Update"); }
  void LateUpdate() override { Note(label_ + ".LateUpdate"); }

 private:
  std::string label_;
};

// A quiet owner for routines.
class Owner : public Component {};

// Notes one step before each wait, so Steps("s", 2) gives s0, s1 and s.done over two resumptions.
// The name is taken by value because the coroutine outlives the caller's temporary string.
Routine Steps(std::string name, int count) {
  for (int i = 0; i < count; ++i) {
    Note(name + std::to_string(i));
    co_await NextFrame();
  }
  Note(name + ".done");
}

Routine EndOfFrameTwice() {
  Note("eof.begin");
  co_await WaitForEndOfFrame();
  Note("eof.first");
  co_await WaitForEndOfFrame();
  Note("eof.second");
}

Routine WaitForFlag(const bool* flag) {
  co_await WaitUntil([flag] { return *flag; });
  Note("flag");
}

Routine DestroyOwnObject(GameObject* self) {
  co_await NextFrame();
  // Destroy just marks the object; the body runs on to its next wait, so "destroyed" is still
  // noted.
  self->Destroy();
  Note("destroyed");
  co_await NextFrame();
  Note("after");  // never reached: the object is gone before the next frame
}

Routine SelfStop(Component* owner) {
  Note("stopping");
  // Runs inside StartRoutine, before the first wait, so the routine is stopped while it is still
  // executing.
  owner->StopAllRoutines();
  co_await NextFrame();
  Note("after stop");
}

class RoutineTest : public testing_support::EngineFixture {
 protected:
  // Returns the entries so far and empties the journal; called without using the result, it
  // discards set-up noise.
  static Journal Take() { return SharedJournal().Take(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 60.0);
  }
};

TEST_F(RoutineTest, StartingRunsTheBodyToItsFirstWaitAndNextFrameResumesAfterUpdate) {
  auto* host = CreateObject("Host")->AddComponent<Host>();
  // Starting after a full frame puts s0 between frames 1 and 2, apart from the host's own notes.
  Frames(1);
  Take();
  host->StartRoutine(Steps("s", 2));
  EXPECT_EQ(Take(), (Journal{"s0@1"}));
  Frames(2);
  // Within a frame the order is Update, routines waiting for the next frame, LateUpdate.
  EXPECT_EQ(Take(), (Journal{"host.Update@2", "s1@2", "host.LateUpdate@2", "host.Update@3", "s.done@3",
                             "host.LateUpdate@3"}));
  EXPECT_EQ(Engine::runningRoutineCount(), 0u) << "a finished routine is dropped";
}

TEST_F(RoutineTest, WaitForEndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  auto* host = CreateObject("Host")->AddComponent<Host>();
  Frames(1);
  host->StartRoutine(EndOfFrameTwice());
  // Drops the host's notes of frame 1 and eof.begin, which was noted inside StartRoutine.
  Take();
  Frames(2);
  // The second wait starts during frame 2's end-of-frame pass and has to hold until frame 3, not
  // resume in that same pass.
  EXPECT_EQ(Take(), (Journal{"host.Update@2", "host.LateUpdate@2", "eof.first@2", "host.Update@3",
                             "host.LateUpdate@3", "eof.second@3"}));
}

TEST_F(RoutineTest, WaitUntilResumesAtTheFirstRoutinePassItsConditionHolds) {
  auto* owner = CreateObject("Owner")->AddComponent<Owner>();
  bool flag = false;
  owner->StartRoutine(WaitForFlag(&flag));
  Frames(5);
  EXPECT_TRUE(Take().empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"flag@6"}));
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutinesArePerComponent) {
  GameObject* o = CreateObject("Pair");
  auto* first = o->AddComponent<Owner>();
  auto* second = o->AddComponent<Owner>();
  RoutineId a = first->StartRoutine(Steps("a", 3));
  first->StartRoutine(Steps("b", 3));
  second->StartRoutine(Steps("c", 3));
  // 0 is the id of a routine that was not started, as on an inactive object.
  EXPECT_NE(a, 0u);
  Take();

  first->StopRoutine(a);
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"b1@1", "c1@1"}));
  // By now b alone is left on first; c belongs to second, on the same object.
  first->StopAllRoutines();
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"c2@2"})) << "the other component's routine goes on";
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnComponentEndsAtItsNextWait) {
  auto* owner = CreateObject("Owner")->AddComponent<Owner>();
  owner->StartRoutine(SelfStop(owner));
  Frames(3);
  EXPECT_EQ(Take(), (Journal{"stopping@0"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesOfTheSubtreeForGood) {
  GameObject* parent = CreateObject("Parent");
  GameObject* child = CreateObject("Child", parent);
  auto* parentOwner = parent->AddComponent<Owner>();
  auto* childOwner = child->AddComponent<Owner>();
  parentOwner->StartRoutine(Steps("p", 5));
  childOwner->StartRoutine(Steps("c", 5));
  auto* bystander = CreateObject("Bystander")->AddComponent<Owner>();
  bystander->StartRoutine(Steps("b", 5));
  Frames(1);
  Take();

  parent->SetActive(false);
  Frames(1);
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"b2@2", "b3@3"})) << "no resumption on reactivation";

  // A routine cannot be started on an inactive object.
  parent->SetActive(false);
  // The child is inactive through its parent. The body must not even run to its first wait, or
  // late0 would be in the journal.
  EXPECT_EQ(childOwner->StartRoutine(Steps("late", 1)), 0u);
  EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectIsSafe) {
  GameObject* doomed = CreateObject("Doomed");
  auto* owner = doomed->AddComponent<Owner>();
  Ref<GameObject> ref = doomed;
  owner->StartRoutine(DestroyOwnObject(doomed));
  // The object goes at the end of frame 1, while its routine is waiting; the two further frames
  // would show a wrong resumption.
  Frames(3);
  EXPECT_EQ(Take(), (Journal{"destroyed@1"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(Engine::runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesDieWithTheirSceneAndWithAReset) {
  SceneManager::Register("RoutineEmpty", [](Scene&) {});
  auto* local = CreateObject("Local")->AddComponent<Owner>();
  local->StartRoutine(Steps("local", 10));
  GameObject* keeper = CreateObject("Keeper");
  keeper->AddComponent<Owner>()->StartRoutine(Steps("keep", 10));
  keeper->DontDestroyOnLoad();
  Take();
  SceneManager::LoadScene("RoutineEmpty");
  // The load takes effect after frame 1's routine pass, so local still takes one step; in frame 2
  // keep is the only one left.
  Frames(2);
  EXPECT_EQ(Take(), (Journal{"local1@1", "keep1@1", "keep2@2"}));
  EXPECT_EQ(Engine::runningRoutineCount(), 1u);
  Engine::Reset();
  EXPECT_EQ(Engine::runningRoutineCount(), 0u);
}

}  // namespace
}  // namespace engine
