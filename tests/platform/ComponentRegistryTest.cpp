// The per-type component registries, GetComponent's kept answers, the kept activeInHierarchy and the
// kept world transforms held to the scans and walks they replace (support/Scans.h, and the walks below): seeded
// random sequences of the operations that change what a look-up sees — objects created under random parents, components of a small class
// tree added, objects switched on and off, components enabled and disabled, objects destroyed, moved to
// the persistent scene, re-parented across scenes, moved and turned, and scene loads — with every
// look-up compared after every operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "support/EngineFixture.h"
#include "support/Scans.h"

namespace engine {
namespace {

// A small class tree, so that a look-up by a base type finds components of several dynamic types.
class Base : public Component {};
class Left : public Base {};
class Right : public Base {};
class LeftMost : public Left {};
class Loner : public Component {};

// True when `object` is `root` or lies below it.
bool Within(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// The walks up the parents that the kept values replace.
bool WalkActive(const GameObject* o) {
  for (; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}
Quat WalkRotation(const GameObject* o) {
  return o->parent() ? WalkRotation(o->parent()) * o->localRotation() : o->localRotation();
}
Vec3 WalkScale(const GameObject* o) {
  return o->parent() ? WalkScale(o->parent()).Scaled(o->localScale()) : o->localScale();
}
Vec3 WalkPosition(const GameObject* o) {
  const GameObject* p = o->parent();
  return p ? WalkPosition(p) + WalkRotation(p) * o->localPosition().Scaled(WalkScale(p)) : o->localPosition();
}

using testing_support::ScanObjectOfType;
using testing_support::ScanObjectsOfType;

class ComponentRegistryTest : public testing_support::EngineFixture {
 protected:
  // Every object of the loaded scenes, in scan order.
  static std::vector<GameObject*> Objects() {
    std::vector<GameObject*> out;
    for (Scene* s : LoadedScenes())
      for (auto& o : s->objects()) out.push_back(o.get());
    return out;
  }

  // GetComponent's kept answers against testing each component.
  template <class T>
  static void ExpectSameGetComponent(const std::string& where) {
    for (GameObject* o : Objects()) {
      T* first = nullptr;
      for (const auto& c : o->components())
        if ((first = dynamic_cast<T*>(c.get()))) break;
      ASSERT_EQ(o->GetComponent<T>(), first) << where << ": object " << o->name();
    }
  }

  template <class T>
  static void ExpectSameAsScan(const std::string& where) {
    ExpectSameGetComponent<T>(where);
    for (bool inactive : {false, true}) {
      SCOPED_TRACE(where + (inactive ? " (inactive included)" : ""));
      ASSERT_EQ(FindObjectsOfType<T>(inactive), ScanObjectsOfType<T>(inactive));
      ASSERT_EQ(FindObjectOfType<T>(inactive), ScanObjectOfType<T>(inactive));
    }
  }

  // Compares every look-up with the scans, and every object's activity and world transform with walks.
  static void ExpectSameAsOld(const std::string& where) {
    ExpectSameAsScan<Base>(where);
    ExpectSameAsScan<Left>(where);
    ExpectSameAsScan<Right>(where);
    ExpectSameAsScan<LeftMost>(where);
    ExpectSameAsScan<Loner>(where);
    ExpectSameAsScan<Component>(where);
    if (::testing::Test::HasFatalFailure()) return;
    for (GameObject* o : Objects()) {
      SCOPED_TRACE(where + ": object " + o->name());
      ASSERT_EQ(o->activeInHierarchy(), WalkActive(o));
      // Bit for bit: the kept transform is composed with the same operations as the walk.
      ASSERT_EQ(o->position(), WalkPosition(o));
      ASSERT_EQ(o->rotation(), WalkRotation(o));
      ASSERT_EQ(o->lossyScale(), WalkScale(o));
    }
  }
};

TEST_F(ComponentRegistryTest, LookUpsAnswerWhatTheScansAnswerThroughRandomSceneChanges) {
  SceneManager::Register("RegistryA", [](Scene& s) { s.CreateObject("a-root")->AddComponent<Left>(); });
  SceneManager::Register("RegistryB", [](Scene& s) {
    GameObject* root = s.CreateObject("b-root");
    root->AddComponent<Right>();
    s.CreateObject("b-child", root)->AddComponent<LeftMost>();
  });
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing_support::FreshEngine();
    RandomStream random(seed);
    // Ask once up front for some types and not for others, so registries made early and made late
    // (from a scan, in the middle of the sequence) are both checked.
    FindObjectOfType<Base>();
    FindObjectOfType<Left>();
    for (int step = 0; step < 400; ++step) {
      std::vector<GameObject*> objects = Objects();
      GameObject* some = objects.empty() ? nullptr : objects[static_cast<size_t>(random.Range(0, static_cast<int>(objects.size())))];
      const int op = random.Range(0, 12);
      std::string what;
      if (op <= 2 || !some) {
        GameObject* parent = some && random.Range(0, 2) == 0 ? some : nullptr;
        GameObject* o = CreateObject("o" + std::to_string(step), parent);
        o->SetLocalPosition({static_cast<float>(random.Range(-3, 4)) * 0.7f, 0.25f, static_cast<float>(step % 5)});
        o->SetLocalEulerAngles({0, static_cast<float>(random.Range(0, 8)) * 45.0f, 0});
        what = "create";
      } else if (op == 3) {
        switch (random.Range(0, 5)) {
          case 0: some->AddComponent<Left>(); break;
          case 1: some->AddComponent<Right>(); break;
          case 2: some->AddComponent<LeftMost>(); break;
          case 3: some->AddComponent<Loner>(); break;
          default: some->AddComponent<Base>(); break;
        }
        what = "add component";
      } else if (op == 4) {
        some->SetActive(!some->activeSelf());
        what = "toggle active";
      } else if (op == 5 && !some->components().empty()) {
        Component* c = some->components()[static_cast<size_t>(random.Range(0, static_cast<int>(some->components().size())))].get();
        c->SetEnabled(!c->enabled());
        what = "toggle enabled";
      } else if (op == 6) {
        some->Destroy();
        what = "destroy (still seen until the frame ends)";
      } else if (op == 7) {
        Engine::Frame(1.0 / 60);
        what = "frame";
      } else if (op == 8) {
        some->DontDestroyOnLoad();
        what = "keep across loads";
      } else if (op == 9) {
        GameObject* other = objects[static_cast<size_t>(random.Range(0, static_cast<int>(objects.size())))];
        if (Within(other, some)) continue;  // a parent inside its own subtree would make a loop
        some->SetParent(random.Range(0, 3) == 0 ? nullptr : other, random.Range(0, 2) == 0);
        what = "re-parent";
      } else if (op == 10) {
        some->SetLocalScale({1.5f, 1, 0.5f});
        some->Translate({0.1f, 0, -0.3f});
        what = "move";
      } else {
        SceneManager::LoadScene(random.Range(0, 2) == 0 ? "RegistryA" : "RegistryB");
        Engine::Frame(1.0 / 60);
        what = "scene load";
      }
      if (step == 200) {
        // Registries dropped (as Engine::Reset drops them) come back from a scan at their next question.
        ComponentRegistry::DropAll();
        Engine::Frame(1.0 / 60);
        what += ", then the registries dropped and a frame";
      }
      ExpectSameAsOld("step " + std::to_string(step) + " (" + what + ")");
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(ComponentRegistryTest, TheFirstComponentOfATypeFollowsActivityAndLeavesOnlyWhenDeleted) {
  GameObject* first = CreateObject("first");
  Left* hidden = first->AddComponent<Left>();
  GameObject* second = CreateObject("second");
  Right* shown = second->AddComponent<Right>();
  EXPECT_EQ(FindObjectOfType<Base>(), hidden);
  first->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Base>(), shown) << "an inactive object's component is passed over";
  EXPECT_EQ(FindObjectOfType<Base>(true), hidden) << "unless inactive ones are asked for";
  first->SetActive(true);
  hidden->SetEnabled(false);
  EXPECT_EQ(FindObjectOfType<Base>(), hidden) << "a disabled component on an active object still counts, as it always did";
  first->Destroy();
  EXPECT_EQ(FindObjectOfType<Base>(), hidden) << "still there until the frame ends";
  Engine::Frame(1.0 / 60);
  EXPECT_EQ(FindObjectOfType<Base>(), shown);
  EXPECT_EQ(FindObjectsOfType<Base>(true), std::vector<Base*>{shown});
}

}  // namespace
}  // namespace engine
