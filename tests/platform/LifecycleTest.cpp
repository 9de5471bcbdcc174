// Tests of the component lifecycle: a Probe component writes every callback it receives into one journal,
// and each test compares the journal with the order the engine promises (Awake/OnEnable per object in
// creation order, Start before the first Update, fixed steps before Update before LateUpdate, OnDisable
// then OnDestroy at the end of the frame of destruction).
#include <gtest/gtest.h>

#include <functional>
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

// Records "label.Callback" for every lifecycle callback; optional hooks run inside Update / LateUpdate.
class Probe : public Component {
 public:
  // With recordFrames false only the FixedUpdate, Update and LateUpdate entries are dropped; the
  // other callbacks are still noted and both hooks still run. Tests that care about creation or
  // teardown use it to keep the journal short.
  explicit Probe(std::string label, bool recordFrames = true) : label_(std::move(label)), frames_(recordFrames) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (frames_) Note("FixedUpdate");
  }
  void Update() override {
    if (frames_) Note("Update");
    // The hook runs after the note, so whatever it triggers at once stands behind this probe's own
    // Update entry.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (frames_) Note("LateUpdate");
    if (onLateUpdate) onLateUpdate();
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

  // Both hooks start empty and are tested before each call, because calling an empty std::function
  // throws. Tests hang lambdas here that capture their locals by reference, so such a hook must
  // not run once the test body has returned.
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;

 private:
  // All probes share one journal, so the order between components and objects can be compared, not
  // only the order within one probe.
  void Note(const char* what) { SharedJournal().Note(label_ + "." + what); }
  std::string label_;
  bool frames_;
};

// A frame of one fixed step of real time at time scale 1 holds exactly one fixed step.
constexpr double kOneStepFrame = Time::kFixedDeltaTime;

// Since Take empties the journal, each comparison covers only what happened since the previous
// one. A bare Take() throws away entries made by the setup.
class LifecycleTest : public testing_support::EngineFixture {
 protected:
  // Returns and clears what was recorded so far.
  static Journal Take() { return SharedJournal().Take(); }
};

TEST_F(LifecycleTest, SceneOfSeveralObjectsRunsEachPhaseInCreationOrder) {
  GameObject* a = nullptr;
  {
    // The way a scene is built: lifecycle held back until the whole scene exists.
    DeferredAwake scope;
    a = CreateObject("A");
    a->AddComponent<Probe>("a1");
    a->AddComponent<Probe>("a2");
    CreateObject("B")->AddComponent<Probe>("b");
    // C is a child of A but is created after B. Its entries come after B's below, which shows that
    // creation order decides and not the place in the hierarchy.
    CreateObject("C", a)->AddComponent<Probe>("c");
    EXPECT_TRUE(SharedJournal().entries().empty()) << "nothing may run while the scene is being built";
  }
  // The callbacks were released when the scope closed. Awake and OnEnable run as a pair for each
  // component, rather than every Awake first.
  EXPECT_EQ(Take(), (Journal{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake", "b.OnEnable",
                             "c.Awake", "c.OnEnable"}));

  Engine::Frame(kOneStepFrame);
  // Each phase passes over all four probes before the next phase begins, and every Start comes
  // before the first FixedUpdate.
  EXPECT_EQ(Take(), (Journal{"a1.Start", "a2.Start", "b.Start", "c.Start",                              //
                             "a1.FixedUpdate", "a2.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate",  //
                             "a1.Update", "a2.Update", "b.Update", "c.Update",                      //
                             "a1.LateUpdate", "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));

  Engine::Frame(kOneStepFrame);
  Journal second = Take();
  // Four probes times three per-frame phases make 12; a repeated Start would make it 16.
  EXPECT_EQ(second.size(), 12u) << "Start runs once only";
  EXPECT_EQ(second.front(), "a1.FixedUpdate");

  a->Destroy();
  Engine::Frame(kOneStepFrame);
  Journal third = Take();
  // A and its child C are torn down after the frame's passes: every OnDisable, then every OnDestroy.
  const Journal teardown{"a1.OnDisable", "a2.OnDisable", "c.OnDisable", "a1.OnDestroy", "a2.OnDestroy", "c.OnDestroy"};
  // The iterator arithmetic below would step before begin() on a shorter journal, so the test
  // stops here in that case. The expected size is 3 entries from b plus 6 of teardown.
  ASSERT_GE(third.size(), teardown.size());
  EXPECT_EQ(Journal(third.end() - long(teardown.size()), third.end()), teardown);
  EXPECT_EQ(Journal(third.begin(), third.begin() + 3), (Journal{"b.FixedUpdate", "b.Update", "b.LateUpdate"}))
      << "a destroyed object takes no further part in the frame";
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStartedUntilEnabled) {
  GameObject* o = CreateObject("Panel");
  auto* p = o->AddComponent<Probe>("p");
  EXPECT_EQ(Take(), (Journal{"p.Awake", "p.OnEnable"}));
  o->SetActive(false);
  // Drops what deactivating the panel recorded. From here p stays silent, so the journals below
  // hold only q's entries.
  Take();

  // An inactive object with a disabled component: activation gives Awake only.
  GameObject* held = CreateObject("Held");
  // The object is switched off before the component is added; otherwise Awake would run inside
  // AddComponent, as it did for p.
  held->SetActive(false);
  auto* q = held->AddComponent<Probe>("q");
  q->SetEnabled(false);
  EXPECT_TRUE(Take().empty()) << "Awake waits for the object's first activation";
  held->SetActive(true);
  EXPECT_EQ(Take(), (Journal{"q.Awake"}));
  Engine::Frame(kOneStepFrame);
  EXPECT_TRUE(Take().empty()) << "a disabled component gets neither Start nor per-frame calls";

  q->SetEnabled(true);
  // Enabling acts at once, without waiting for a frame. Start is still owed, and the next frame
  // delivers it.
  EXPECT_EQ(Take(), (Journal{"q.OnEnable"}));
  Engine::Frame(kOneStepFrame);
  EXPECT_EQ(Take(), (Journal{"q.Start", "q.FixedUpdate", "q.Update", "q.LateUpdate"}));

  q->SetEnabled(false);
  q->SetEnabled(true);
  EXPECT_EQ(Take(), (Journal{"q.OnDisable", "q.OnEnable"}));
  Engine::Frame(kOneStepFrame);
  EXPECT_EQ(Take(), (Journal{"q.FixedUpdate", "q.Update", "q.LateUpdate"})) << "no second Start";
  // The component p itself was never disabled; the answer is false because its object is inactive.
  EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivationEnablesItAgain) {
  GameObject* parent = CreateObject("Parent");
  parent->AddComponent<Probe>("parent");
  GameObject* child = CreateObject("Child", parent);
  child->AddComponent<Probe>("child");
  GameObject* sleeper = CreateObject("Sleeper", parent);
  sleeper->AddComponent<Probe>("sleeper");
  // The sleeper is switched off by its own flag before the parent is. Reactivating the parent must
  // therefore leave it off, and it must be missing from every journal below.
  sleeper->SetActive(false);
  Engine::Frame(kOneStepFrame);
  Take();

  parent->SetActive(false);
  EXPECT_EQ(Take(), (Journal{"child.OnDisable", "parent.OnDisable"})) << "children go before their parent";
  // Switching off the parent leaves the child's own flag alone and changes only the combined
  // state. That kept flag is how reactivation can tell the child from the sleeper.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  Engine::Frame(kOneStepFrame);
  EXPECT_TRUE(Take().empty()) << "no per-frame calls while inactive";

  parent->SetActive(true);
  // Enabling goes from parent to child, the reverse of the order in which they were disabled.
  EXPECT_EQ(Take(), (Journal{"parent.OnEnable", "child.OnEnable"})) << "no second Awake; the sleeper stays asleep";
  Engine::Frame(kOneStepFrame);
  EXPECT_EQ(Take(), (Journal{"parent.FixedUpdate", "child.FixedUpdate", "parent.Update", "child.Update",
                             "parent.LateUpdate", "child.LateUpdate"}))
      << "no second Start";
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsInTheNextFrame) {
  auto* spawner = CreateObject("Spawner")->AddComponent<Probe>("spawner", false);
  bool spawned = false;
  spawner->onUpdate = [&] {
    // The hook runs in every frame, so without this flag the second frame would create another
    // object and add its entries to the journal.
    if (spawned) return;
    spawned = true;
    CreateObject("Spawned")->AddComponent<Probe>("spawned");
  };
  Engine::Frame(kOneStepFrame);
  EXPECT_EQ(Take(), (Journal{"spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawned.Awake",
                             "spawned.OnEnable"}))
      << "the new object is awoken at once but takes no part in the frame that created it";
  Engine::Frame(kOneStepFrame);
  EXPECT_EQ(Take(), (Journal{"spawned.Start", "spawned.FixedUpdate", "spawned.Update", "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectStaysFindableUntilTheEndOfItsFrameAndIsTornDownOnce) {
  GameObject* victim = CreateObject("Victim");
  victim->SetTag("Enemy");
  auto* victimProbe = victim->AddComponent<Probe>("victim", false);
  GameObject* child = CreateObject("VictimChild", victim);
  child->AddComponent<Probe>("victimChild", false);
  auto* killer = CreateObject("Killer")->AddComponent<Probe>("killer", false);
  auto* watcher = CreateObject("Watcher")->AddComponent<Probe>("watcher", false);
  Engine::Frame(kOneStepFrame);
  Take();

  // The raw pointers can't tell whether their objects still exist. These references test false
  // once the objects are gone, which is checked after the frame.
  Ref<GameObject> victimRef = victim;
  Ref<GameObject> childRef = child;
  bool foundLater = false;
  killer->onUpdate = [&] {
    child->Destroy();   // queued twice over: alone and with its parent
    victim->Destroy();
    victim->Destroy();
  };
  // The LateUpdate pass follows the whole Update pass, so this hook looks after all three Destroy
  // calls have been made.
  watcher->onLateUpdate = [&] {
    // The victim was created first, so its probe is still the first one a search by type finds,
    // even though its destruction is already queued.
    foundLater = victimRef && childRef && FindWithTag("Enemy") == victimRef.Get() &&
                 FindObjectByName("VictimChild") == childRef.Get() && FindObjectOfType<Probe>() == victimProbe;
  };
  Engine::Frame(kOneStepFrame);
  EXPECT_TRUE(foundLater) << "the object is still found for the rest of the frame in which it is destroyed";
  // The child was queued first, yet the victim comes first in both passes, so the order of the
  // Destroy calls doesn't set the order of teardown. Despite three calls each callback appears
  // once.
  EXPECT_EQ(Take(), (Journal{"victim.OnDisable", "victimChild.OnDisable", "victim.OnDestroy", "victimChild.OnDestroy"}));
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(FindObjectByName("VictimChild", true), nullptr);
  // Only the killer and the watcher remain.
  EXPECT_EQ(SceneManager::activeScene()->objects().size(), 2u);

  // The hook holds raw pointers to the two destroyed objects, so it must be removed before another
  // frame runs it.
  killer->onUpdate = nullptr;
  Engine::Frame(kOneStepFrame);
  EXPECT_TRUE(Take().empty()) << "OnDestroy runs once";
}

// Marking an object to survive loads moves it to the survivors' list; a pass under way must neither
// repeat it nor skip the object that followed it.
TEST_F(LifecycleTest, ObjectMovedToTheSurvivorsDuringAPassIsVisitedOnceAndSkipsNoOne) {
  // Both probes are silent in the per-frame phases; their hooks write the Update entries
  // themselves, which leaves only the pass under test in the journal.
  auto* mover = CreateObject("Mover")->AddComponent<Probe>("mover", false);
  CreateObject("Next")->AddComponent<Probe>("next", false);
  Engine::Frame(kOneStepFrame);
  Take();
  mover->onUpdate = [&] {
    SharedJournal().Note("mover.Update");
    mover->gameObject()->DontDestroyOnLoad();
  };
  auto* next = FindObjectByName("Next")->GetComponent<Probe>();
  next->onUpdate = [] { SharedJournal().Note("next.Update"); };
  Engine::Frame(kOneStepFrame);
  EXPECT_EQ(Take(), (Journal{"mover.Update", "next.Update"}));
  // Replaces the hook so that the object is not marked again; this frame only shows where it now
  // stands in the order.
  mover->onUpdate = [] { SharedJournal().Note("mover.Update"); };
  Engine::Frame(kOneStepFrame);
  EXPECT_EQ(Take(), (Journal{"next.Update", "mover.Update"})) << "survivors come after the active scene";
}

TEST_F(LifecycleTest, ObjectDestroyedFromOnDestroyGoesInTheSameFrame) {
  GameObject* second = CreateObject("Second");
  second->AddComponent<Probe>("second", false);
  class Chain : public Component {
   public:
    // Chain overrides OnDestroy alone, so the first object leaves no Awake or OnDisable entry in
    // the journal.
    explicit Chain(GameObject* next) : next_(next) {}
    void OnDestroy() override {
      SharedJournal().Note("first.OnDestroy");
      // Runs while teardown is already under way, so the second object joins the queue late and
      // must still be handled before the frame ends.
      if (GameObject* n = next_.Get()) n->Destroy();
    }

   private:
    Ref<GameObject> next_;
  };
  GameObject* first = CreateObject("First");
  first->AddComponent<Chain>(second);
  Engine::Frame(kOneStepFrame);
  Take();
  first->Destroy();
  Engine::Frame(kOneStepFrame);
  EXPECT_EQ(Take(), (Journal{"first.OnDestroy", "second.OnDisable", "second.OnDestroy"}));
  EXPECT_TRUE(SceneManager::activeScene()->objects().empty());
}

TEST_F(LifecycleTest, DestroyBeforeAwakeNeverCallsOnDestroy) {
  GameObject* o = CreateObject("NeverActive");
  o->SetActive(false);
  // The object is already inactive when the probe arrives, so Awake never runs. With nothing set
  // up there is nothing to undo, and OnDisable stays away as well as OnDestroy.
  o->AddComponent<Probe>("never");
  o->Destroy();
  Engine::Frame(kOneStepFrame);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ApplicationPauseReachesOnlyEnabledComponentsOfActiveObjects) {
  struct Case {
    const char* label;
    bool objectActive;
    bool parentActive;
    bool componentEnabled;
    bool reached;
  };
  const std::vector<Case> cases = {
      {"enabledOnActive", true, true, true, true},
      {"disabledOnActive", true, true, false, false},
      {"enabledOnInactive", false, true, true, false},
      {"enabledUnderInactiveParent", true, false, true, false},
  };
  Journal expected;
  for (const Case& c : cases) {
    GameObject* parent = CreateObject(std::string(c.label) + "Parent");
    GameObject* o = CreateObject(c.label, parent);
    // Each case has its own parent and object, and its three switches are set independently, so a
    // case that blocks the call does so through exactly one of them.
    o->AddComponent<Probe>(c.label)->SetEnabled(c.componentEnabled);
    o->SetActive(c.objectActive);
    parent->SetActive(c.parentActive);
    if (c.reached) expected.push_back(std::string(c.label) + ".Pause");
  }
  // Lets pending Starts and the per-frame calls happen first, so that the journal taken after the
  // pause holds nothing else.
  Engine::Frame(kOneStepFrame);
  Take();
  Engine::ApplicationPause(true);
  // Only enabledOnActive is expected. The pause is delivered within the call itself, with no frame
  // in between.
  EXPECT_EQ(Take(), expected);
}

}  // namespace
}  // namespace engine
