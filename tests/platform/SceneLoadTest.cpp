// Tests of scene loading and the look-ups over loaded scenes: a load replaces the active scene at the
// frame boundary (old objects torn down, new ones awoken), background loads wait for their frames and for
// permission, a newer request supersedes an older one, surviving objects outlive every load, and a name
// nobody registered is reported and ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "support/EngineFixture.h"
#include "support/Journal.h"

namespace engine {
namespace {

using Journal = testing_support::Entries;
using testing_support::SharedJournal;

// Notes the lifecycle edges a scene change is about, labelled with the object's name.
class Marker : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // An entry is the object's name, a dot and the edge, such as "First.Awake". The component must
  // be attached to an object for the name to be read. The journal is shared rather than held here,
  // so an OnDestroy entry can still be read once the marker is gone.
  void Note(const char* what) { SharedJournal().Note(gameObject()->name() + "." + what); }
};

// Writes nothing to the journal; it gives the look-up test a second component type to tell apart
// from Marker.
class Other : public Component {};

// Each test scene holds one object named after the scene, with a Marker.
void RegisterMarkedScene(const std::string& name) {
  // The builder runs when the scene is loaded, long after this function has returned, so it must
  // capture the name by value.
  SceneManager::Register(name, [name](Scene& scene) { scene.CreateObject(name)->AddComponent<Marker>(); });
}

class SceneLoadTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterMarkedScene("First");
    RegisterMarkedScene("Second");
    RegisterMarkedScene("Third");
  }
  // Hands over the entries noted so far and empties the journal, so each check sees only what
  // happened since the previous Take.
  static Journal Take() { return SharedJournal().Take(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 60.0);
  }
  // Loads `name` at once and runs the frame that switches to it.
  static void LoadNow(const std::string& name) {
    SceneManager::LoadScene(name);
    Frames(1);
    // Drops the OnDestroy and Awake entries of the switch. The new scene's Start has not run yet
    // at this point; it is noted in the next frame, which is why tests find "First.Start" after
    // one more frame.
    Take();
  }
};

TEST_F(SceneLoadTest, LoadSceneReplacesTheActiveSceneAtTheEndOfTheFrame) {
  LoadNow("First");
  ASSERT_EQ(SceneManager::activeSceneName(), "First");
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"First.Start"}));

  SceneManager::LoadScene("Second");
  EXPECT_TRUE(SceneManager::loadPending());
  EXPECT_EQ(SceneManager::activeSceneName(), "First") << "nothing changes before the frame boundary";
  Frames(1);
  // The order matters as well as the content: the old scene is torn down before the new one
  // awakes, and the new Start waits for the following frame.
  EXPECT_EQ(Take(), (Journal{"First.OnDestroy", "Second.Awake"}));
  EXPECT_EQ(SceneManager::activeSceneName(), "Second");
  EXPECT_FALSE(SceneManager::loadPending());
  // Passing true searches inactive objects too, so null means the object is gone and not merely
  // switched off.
  EXPECT_EQ(FindObjectByName("First", true), nullptr);
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"Second.Start"}));
}

TEST_F(SceneLoadTest, BackgroundLoadSwitchesAfterItsFramesAndOnlyWhenAllowed) {
  LoadNow("First");
  struct Case {
    const char* name;
    bool holdBack;
    int framesUntilSwitch;  // counting the frame in which the load was requested
  };
  const std::vector<Case> cases = {
      {"Second", false, SceneManager::kAsyncLoadFrames},
      {"Third", true, SceneManager::kAsyncLoadFrames + 5},
  };
  // The cases run on from each other: the first goes from First to Second, the next from Second to
  // Third.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(1);  // the current scene starts
    // Removes the Start entry of the current scene, leaving only the switch itself for the last
    // check of the case.
    Take();
    std::string before = SceneManager::activeSceneName();
    auto op = SceneManager::LoadSceneAsync(c.name);
    // Set before any frame runs, so a held-back load has no chance to switch first.
    op->allowSceneActivation = !c.holdBack;
    float lastProgress = 0;
    // Runs one frame fewer than the switch needs, checking after each that nothing has changed.
    // The single frame after the loop must then make the switch, so a load that is early or late
    // by one frame fails.
    for (int frame = 1; frame < c.framesUntilSwitch; ++frame) {
      Frames(1);
      ASSERT_EQ(SceneManager::activeSceneName(), before) << "frame " << frame;
      EXPECT_FALSE(op->isDone);
      EXPECT_GE(op->progress, lastProgress);
      // Until the switch, progress may rise or stand still but stays at or below 0.9; 1.0 appears
      // only together with isDone.
      EXPECT_LE(op->progress, 0.9f);
      lastProgress = op->progress;
    }
    if (c.holdBack) {
      EXPECT_FLOAT_EQ(op->progress, 0.9f) << "a held-back load waits, fully loaded, at 0.9";
      op->allowSceneActivation = true;
    }
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), c.name);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(Take(), (Journal{before + ".OnDestroy", std::string(c.name) + ".Awake"}));
  }
}

TEST_F(SceneLoadTest, NewerLoadSupersedesAPendingOne) {
  LoadNow("First");
  struct Case {
    const char* description;
    bool firstIsAsync;
    bool secondIsAsync;
  };
  const std::vector<Case> cases = {
      {"held-back async, then async", true, true},
      {"held-back async, then immediate", true, false},
      {"immediate, then async", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // The previous case leaves Third active, so without this a superseding load of Third could not
    // be told from no load at all.
    LoadNow("First");
    // Stays null when the first request is an immediate one, which gives no operation to inspect.
    std::shared_ptr<AsyncLoad> first;
    if (c.firstIsAsync) {
      first = SceneManager::LoadSceneAsync("Second");
      first->allowSceneActivation = false;
      // One frame more than a background load needs, so this one is waiting for permission alone
      // when the newer request arrives.
      Frames(SceneManager::kAsyncLoadFrames + 1);
    } else {
      SceneManager::LoadScene("Second");
    }
    if (c.secondIsAsync) {
      // The returned operation is dropped on purpose: the load has to finish without anyone
      // holding it.
      SceneManager::LoadSceneAsync("Third");
    } else {
      SceneManager::LoadScene("Third");
    }
    if (first) {
      EXPECT_TRUE(first->cancelled);
    }
    // Enough for either kind of second request: a background load switches in the last of these
    // frames, an immediate one in the first.
    Frames(SceneManager::kAsyncLoadFrames);
    EXPECT_EQ(SceneManager::activeSceneName(), "Third");
    EXPECT_EQ(FindObjectByName("Second", true), nullptr) << "the superseded scene is never built";
    // Extra frames in which a superseded load that was still queued would show up by replacing
    // Third.
    Frames(5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Third");
  }
}

TEST_F(SceneLoadTest, DontDestroyOnLoadObjectsSurviveLoads) {
  LoadNow("First");
  GameObject* keeper = CreateObject("Keeper");
  keeper->AddComponent<Marker>();
  GameObject* keeperChild = CreateObject("KeeperChild", keeper);
  keeper->DontDestroyOnLoad();
  // The test relies on these references turning false once their object is destroyed, which a raw
  // pointer cannot show.
  Ref<GameObject> keeperRef = keeper;
  Ref<GameObject> childRef = keeperChild;
  Frames(1);
  // Clears the survivor's own Awake and Start.
  Take();

  LoadNow("Second");
  LoadNow("Third");
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(childRef) << "the subtree goes along";
  EXPECT_EQ(keeper->scene(), SceneManager::persistentScene());
  EXPECT_EQ(FindObjectByName("Keeper"), keeper);
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"Third.Start"})) << "the survivor is neither destroyed nor awoken again";
}

TEST_F(SceneLoadTest, UnknownSceneNameIsReportedAndTheCurrentSceneStays) {
  LoadNow("First");
  {
    // Each request gets its own capture, so the message from the first cannot satisfy the check on
    // the second.
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere")) << testing::PrintToString(log.Lines());
  }
  {
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere")) << testing::PrintToString(log.Lines());
    // Even a refused request returns an operation that can be read: cancelled, and never done.
    EXPECT_TRUE(op->cancelled);
    EXPECT_FALSE(op->isDone);
  }
  EXPECT_FALSE(SceneManager::loadPending());
  // Long enough for a background load to switch, had one been queued in spite of the error.
  Frames(SceneManager::kAsyncLoadFrames + 1);
  EXPECT_EQ(SceneManager::activeSceneName(), "First");
  EXPECT_NE(FindObjectByName("First"), nullptr);
  EXPECT_EQ(Take(), (Journal{"First.Start"}));
}

TEST_F(SceneLoadTest, UnknownNameDoesNotCancelAPendingLoad) {
  LoadNow("First");
  SceneManager::LoadScene("Second");
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  Frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Second");
}

// Look-ups walk the active scene, then the surviving objects, each in creation order.
TEST_F(SceneLoadTest, LookUpsFindTheFirstActiveMatchUnlessInactiveAreAsked) {
  GameObject* sleeping = CreateObject("Sleeping");
  sleeping->SetTag("Player");
  auto* sleepingMarker = sleeping->AddComponent<Marker>();
  sleeping->SetActive(false);
  GameObject* parked = CreateObject("ParkedParent");
  // The child keeps its own active flag but counts as inactive through its parent, unlike
  // Sleeping, which is switched off itself.
  parked->SetActive(false);
  GameObject* underParked = CreateObject("UnderParked", parked);
  underParked->SetTag("Player");
  underParked->AddComponent<Other>();
  GameObject* awake1 = CreateObject("Awake1");
  awake1->SetTag("Player");
  auto* awakeMarker = awake1->AddComponent<Marker>();
  GameObject* awake2 = CreateObject("Awake2");
  awake2->SetTag("Player");
  awake2->AddComponent<Marker>();
  // Created before Awake3, but moving it to the surviving objects puts it after Awake3 in the
  // look-up order.
  awake2->DontDestroyOnLoad();
  GameObject* awake3 = CreateObject("Awake3");
  awake3->SetTag("Player");
  awake3->AddComponent<Other>();

  EXPECT_EQ(FindWithTag("Player"), awake1);
  EXPECT_EQ(FindWithTag("Nobody"), nullptr);
  EXPECT_EQ(FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{awake1, awake3, awake2}))
      << "active scene first, then the surviving objects";
  EXPECT_EQ(FindObjectOfType<Marker>(), awakeMarker);
  EXPECT_EQ(FindObjectOfType<Marker>(true), sleepingMarker);
  EXPECT_EQ(FindObjectOfType<Other>(), awake3->GetComponent<Other>());
  EXPECT_EQ(FindObjectOfType<Other>(true), underParked->GetComponent<Other>());
  // Awake1 and Awake2 carry active markers; asking for inactive ones adds Sleeping, which makes
  // three.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);
  EXPECT_EQ(FindObjectByName("UnderParked"), nullptr);
  EXPECT_EQ(FindObjectByName("UnderParked", true), underParked);

  // UnderParked was created before Awake1, so it comes first once its parent is active. Sleeping
  // is older still but remains inactive and is skipped.
  parked->SetActive(true);
  EXPECT_EQ(FindWithTag("Player"), underParked) << "activation makes it the first match";
}

}  // namespace
}  // namespace engine
