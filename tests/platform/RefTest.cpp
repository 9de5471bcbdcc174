// Tests of weak references: a Ref reads its target until the target is deleted — at the end of the frame
// in which it was destroyed, or when its scene unloads — and reads as empty from then on.
#include "platform/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class Target : public Component {};
// Two levels below Component, so a Ref can be converted step by step up the whole chain.
class SpecialTarget : public Target {};

class RefTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A scene whose builder creates nothing, so whatever outlives a load of it was kept from the
    // scene before.
    SceneManager::Register("RefEmpty", [](Scene&) {});
  }
};

TEST_F(RefTest, EmptyRefsReadAsNull) {
  // Three ways to be empty: default, the nullptr literal and a typed null pointer.
  const std::vector<Ref<GameObject>> empties = {Ref<GameObject>(), Ref<GameObject>(nullptr),
                                                Ref<GameObject>(static_cast<GameObject*>(nullptr))};
  for (const Ref<GameObject>& r : empties) {
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Get(), nullptr);
    EXPECT_TRUE(r == nullptr);
  }
  Ref<GameObject> r = CreateObject("Thing");
  EXPECT_TRUE(r);
  // Reset empties the Ref while Thing still exists, so this does not depend on deletion.
  r.Reset();
  EXPECT_FALSE(r);
}

TEST_F(RefTest, RefsConvertToBaseTypesAndCompareByTarget) {
  GameObject* o = CreateObject("Holder");
  auto* special = o->AddComponent<SpecialTarget>();
  auto* plain = o->AddComponent<Target>();
  Ref<SpecialTarget> specialRef = special;
  Ref<Target> asTarget = specialRef;
  Ref<Component> asComponent = asTarget;
  EXPECT_EQ(asTarget.Get(), special);
  EXPECT_EQ(asComponent.Get(), special);
  EXPECT_TRUE(asTarget == Ref<Target>(special));
  // Both components sit on the same object, so equality goes by the component and not by its
  // owner.
  EXPECT_FALSE(asTarget == Ref<Target>(plain));
  EXPECT_EQ(asComponent->gameObject(), o);
}

// Every kind of reference into a destroyed subtree reads its target for the rest of the frame and is
// empty once the frame has ended.
TEST_F(RefTest, RefsIntoADestroyedSubtreeEmptyAtTheEndOfTheFrame) {
  struct Case {
    const char* description;
    std::function<void(GameObject* root, GameObject* child)> destroy;
  };
  const std::vector<Case> cases = {
      {"root destroyed", [](GameObject* root, GameObject*) { root->Destroy(); }},
      {"child destroyed", [](GameObject*, GameObject* child) { child->Destroy(); }},
      {"child then root destroyed", [](GameObject* root, GameObject* child) {
         child->Destroy();
         root->Destroy();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    testing_support::FreshEngine();
    GameObject* root = CreateObject("Root");
    GameObject* child = CreateObject("Child", root);
    Ref<GameObject> rootRef = root;
    Ref<GameObject> childRef = child;
    Ref<Target> childComponent = child->AddComponent<Target>();
    GameObject* bystander = CreateObject("Bystander");
    Ref<Target> bystanderComponent = bystander->AddComponent<Target>();

    bool rootDies = false;
    c.destroy(root, child);
    // Has to be read before the frame runs: root may be deleted by the end of it, and then the raw
    // pointer dangles.
    rootDies = root->destroyPending();
    EXPECT_TRUE(childRef && childComponent && rootRef) << "still readable before the frame ends";
    // Holds in all three cases; when just the root is destroyed, the mark has reached the child
    // through its parent.
    EXPECT_TRUE(child->destroyPending());
    Engine::Frame(1.0 / 60.0);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childComponent);
    // Destroying the child alone leaves rootDies false, so rootRef must still read the root; in
    // the other two cases it must be empty.
    EXPECT_EQ(static_cast<bool>(rootRef), !rootDies);
    if (!rootDies) {
      EXPECT_TRUE(rootRef->children().empty()) << "the parent forgets a destroyed child";
    }
    EXPECT_TRUE(bystanderComponent);
  }
}

TEST_F(RefTest, RefsEmptyWhenTheirSceneUnloadsButNotForSurvivors) {
  Ref<GameObject> local = CreateObject("Local");
  Ref<Target> localComponent = local->AddComponent<Target>();
  GameObject* survivor = CreateObject("Survivor");
  Ref<Target> survivorComponent = survivor->AddComponent<Target>();
  survivor->DontDestroyOnLoad();

  SceneManager::LoadScene("RefEmpty");
  // LoadScene leaves the old objects in place; they go during the next frame, so code that runs
  // after the call can still use them.
  EXPECT_TRUE(local);
  Engine::Frame(1.0 / 60.0);
  EXPECT_FALSE(local);
  EXPECT_FALSE(localComponent);
  EXPECT_TRUE(survivorComponent);

  // No frame runs between this and the check, so the deletion has to be complete when Reset
  // returns.
  Engine::Reset();
  EXPECT_FALSE(survivorComponent) << "a reset clears the surviving objects too";
}

}  // namespace
}  // namespace engine
