// Tests of the physics volumes: kinematic sweeps, contact episodes, trigger overlaps and the order and
// safety of event dispatch. Every test builds a tiny board in the active scene and runs real frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Writes "<receiver> contact|trigger <other>" to a shared log and keeps the last contact it heard.
class Recorder : public Component {
 public:
  // The log is borrowed: the caller keeps ownership, and it must outlive the recorder. Giving
  // several recorders the same log puts their lines in one sequence, which is how the tests check
  // order across objects.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnCollisionEnter(const Collision& c) override {
    ++contacts;
    // A copy of the contact, so a test can look at it after the step has ended. The object and
    // collider pointers in it are still plain pointers and are of use only while those objects
    // exist.
    last = c;
    log_->push_back(gameObject()->name() + " contact " + c.gameObject->name());
  }
  void OnTriggerEnter(BoxCollider& other) override {
    ++triggers;
    log_->push_back(gameObject()->name() + " trigger " + other.gameObject()->name());
    // Runs after the line is logged, so the log shows the event even when the hook destroys or
    // disables one of the two sides.
    if (onTrigger) onTrigger(other);
  }
  int contacts = 0;
  int triggers = 0;
  Collision last;
  std::function<void(BoxCollider&)> onTrigger;

 private:
  std::vector<std::string>* log_;
};

// Moves its object with a constant velocity every fixed step, as the player's slide does.
class Slider : public Component {
 public:
  explicit Slider(Vec3 velocity) : velocity_(velocity) {}
  // Needs a Rigidbody on the same object, since the result of the lookup is used without a check;
  // add it to something made by Mover. At 10 units a second and 50 steps for ten units, each step
  // asks for 0.2.
  void FixedUpdate() override { gameObject()->GetComponent<Rigidbody>()->Move(velocity_ * Time::deltaTime()); }

 private:
  Vec3 velocity_;
};

// Gives each test an engine with physics installed and helpers that build boxes, movers and
// recorders. Objects are placed first, then Step runs the frames in which contacts and triggers
// are reported. The order in which a test calls Box and Mover matters, because events are
// dispatched in collider creation order. The recorders write to the fixture's own log, which
// outlasts a restart of the engine inside a test, so loops that compare the log clear it
// themselves.
class PhysicsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PhysicsWorld::Install();
  }

  // One frame that holds exactly one fixed step.
  static void Step(int frames = 1) {
    // Passing exactly the fixed step as the frame time is what ties frames to physics steps one to
    // one, so Step(3) can be read as three physics steps.
    for (int i = 0; i < frames; ++i) Engine::Frame(Time::kFixedDeltaTime);
  }

  // The position is the box's centre, as the collider's own centre is left alone: a unit box at x
  // = 3 has its near face at 2.5. Without a Rigidbody the box counts as static.
  GameObject* Box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, bool trigger = false) {
    GameObject* o = CreateObject(name);
    o->SetPosition(position);
    BoxCollider* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }
  GameObject* Mover(const std::string& name, Vec3 position) {
    GameObject* o = Box(name, position);
    o->AddComponent<Rigidbody>();
    return o;
  }
  // Each call adds another recorder, so recording one object twice gives two listeners and two
  // lines for one event.
  Recorder* Record(GameObject* o) { return o->AddComponent<Recorder>(&log); }

  std::vector<std::string> log;
};

// Distance along x from the mover's right face to the wall's left face, so the wall must be on the
// +x side. It is negative when the two overlap in x, and it ignores y and z.
float Gap(GameObject* mover, GameObject* wall) {
  return wall->GetComponent<BoxCollider>()->WorldBounds().min.x - mover->GetComponent<BoxCollider>()->WorldBounds().max.x;
}

TEST_F(PhysicsTest, SlidingIntoAWallStopsJustShortOfItWithOneContactEachSide) {
  GameObject* wall = Box("Wall", {3, 0, 0});
  wall->SetTag("Wall");
  GameObject* player = Mover("Player", {0, 0, 0});
  player->AddComponent<Slider>(Vec3{10, 0, 0});
  Recorder* wallHeard = Record(wall);
  Recorder* playerHeard = Record(player);

  // Thirty steps of 0.2 ask for 6 units where about 2 are free, so the player spends most of the
  // run pressing against the wall. That makes the single contact below meaningful.
  Step(30);

  EXPECT_NEAR(player->position().x, 2.5f - 0.5f - Rigidbody::kSkin, 1e-5f);
  // The resting gap has to be above zero, so the boxes do not overlap, yet below the contact
  // offset, or the stopped player would not count as touching.
  EXPECT_GT(Gap(player, wall), 0.0f);
  EXPECT_LT(Gap(player, wall), PhysicsWorld::kContactOffset);
  EXPECT_EQ(playerHeard->contacts, 1);
  EXPECT_EQ(wallHeard->contacts, 1);
  EXPECT_EQ(playerHeard->last.gameObject, wall);
  EXPECT_EQ(playerHeard->last.collider, wall->GetComponent<BoxCollider>());
  EXPECT_EQ(playerHeard->last.tag(), "Wall");
  // The normal points from the other object towards the receiver, so the two sides hear opposite
  // signs: the player on the left gets -x, the wall +x.
  EXPECT_EQ(playerHeard->last.normal, (Vec3{-1, 0, 0}));
  EXPECT_EQ(wallHeard->last.normal, (Vec3{1, 0, 0}));
  EXPECT_NEAR(playerHeard->last.point.x, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, EachTouchingEpisodeRaisesExactlyOneContact) {
  GameObject* wall = Box("Wall", {3, 0, 0});
  GameObject* player = Mover("Player", {0, 0, 0});
  Recorder* heard = Record(player);
  Rigidbody* body = player->GetComponent<Rigidbody>();

  body->Move({5, 0, 0});
  Step(3);
  EXPECT_EQ(heard->contacts, 1);
  body->Move({5, 0, 0});  // pressing on: still the same episode
  Step(3);
  EXPECT_EQ(heard->contacts, 1);

  // SetPosition places the object without a sweep. The step that follows lets the world see the
  // pair apart before the player is put back.
  player->SetPosition({0, 0, 0});  // teleported away: the episode ends
  Step();
  EXPECT_EQ(heard->contacts, 1);
  // The same spot where a slide would have stopped: near face 2.5, less half the mover's width,
  // less the skin. No Move is made here, so the contact comes from position alone.
  player->SetPosition({2.0f - Rigidbody::kSkin, 0, 0});  // teleported back against the wall
  Step(3);
  EXPECT_EQ(heard->contacts, 2);
  EXPECT_EQ(heard->last.gameObject, wall);
}

TEST_F(PhysicsTest, AMoverPlacedNearASolidTouchesItOnlyWithinTheContactOffset) {
  struct Case {
    float gap;
    int contacts;
  };
  // The threshold lies between the skin and 0.002. With a gap of 0.002 the mover stands at 1.998
  // and its face at 2.498, which is already too far from the wall at 2.5.
  for (const Case& c : {Case{0.0f, 1}, Case{Rigidbody::kSkin, 1}, Case{0.002f, 0}, Case{0.5f, 0}}) {
    testing_support::FreshEngine();
    log.clear();
    Box("Wall", {3, 0, 0});
    Recorder* heard = Record(Mover("Player", {2.0f - c.gap, 0, 0}));
    EXPECT_EQ(heard->contacts, 0) << "nothing before the first step, gap " << c.gap;
    Step(3);
    EXPECT_EQ(heard->contacts, c.contacts) << "gap " << c.gap;
  }
}

TEST_F(PhysicsTest, MoveHonoursTheObstacleYawScaleAndCentre) {
  struct Case {
    const char* what;
    float yaw;
    Vec3 scale;
    Vec3 size;
    Vec3 center;
    // Worked out as the obstacle's nearest x, less 0.5 for half the mover, less the skin.
    float stopX;  // where a unit box sliding +x from the origin comes to rest
  };
  const float s = Rigidbody::kSkin;
  // Some stops traced: the slab 0.2 thick has its face at 2.9, giving 2.4. The diamond's corner is
  // half a diagonal, about 0.707, from its centre, so it is met at 2.293. A centre of -0.5 puts
  // the box at 2.5, but a half turn swings it to 3.5, with its face at 3.0. The raised box spans y
  // from 0.5 to 1.5 and merely shares a face with the mover's path, so all 10 units are travelled
  // and no skin is taken off.
  const Case cases[] = {
      {"plain", 0, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 2.0f - s},
      {"thin slab along z", 0, {1, 1, 1}, {0.2f, 1, 4}, {0, 0, 0}, 2.4f - s},
      {"the same slab turned a quarter", 90, {1, 1, 1}, {4, 1, 0.2f}, {0, 0, 0}, 2.4f - s},
      {"diamond corner first", 45, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 3.0f - std::sqrt(0.5f) - 0.5f - s},
      {"scaled twice as wide", 0, {2, 1, 1}, {1, 1, 1}, {0, 0, 0}, 1.5f - s},
      {"centre pulled towards the mover", 0, {1, 1, 1}, {1, 1, 1}, {-0.5f, 0, 0}, 1.5f - s},
      {"same centre, object turned around", 180, {1, 1, 1}, {1, 1, 1}, {-0.5f, 0, 0}, 2.5f - s},
      {"above the mover's path", 0, {1, 1, 1}, {1, 1, 1}, {0, 1.0f, 0}, 10},
  };
  for (const Case& c : cases) {
    testing_support::FreshEngine();
    GameObject* wall = Box("Wall", {3, 0, 0}, c.size);
    wall->SetEulerAngles({0, c.yaw, 0});
    wall->SetLocalScale(c.scale);
    wall->GetComponent<BoxCollider>()->SetCenter(c.center);
    GameObject* player = Mover("Player", {0, 0, 0});
    // No frame runs between placing the wall and this call, so the sweep must use the yaw, scale
    // and centre as they are now. The mover starts at the origin, which is why the returned
    // displacement can be compared with its position.
    Vec3 moved = player->GetComponent<Rigidbody>()->Move({10, 0, 0});
    EXPECT_NEAR(player->position().x, c.stopX, 1e-4f) << c.what;
    EXPECT_EQ(moved, player->position()) << c.what;
  }
}

TEST_F(PhysicsTest, MovesAlongWallsAndLeavesSolidsItStartedAgainst) {
  // The wall reaches from z = -5 to 5, so the mover is still beside it after sliding to z = 2.
  Box("Wall", {3, 0, 0}, {1, 1, 10});
  GameObject* player = Mover("Player", {2.0f - Rigidbody::kSkin, 0, 0});
  Rigidbody* body = player->GetComponent<Rigidbody>();

  body->Move({1, 0, 2});  // into the wall and along it: only the slide along it happens
  EXPECT_NEAR(player->position().x, 2.0f - Rigidbody::kSkin, 1e-5f);
  EXPECT_NEAR(player->position().z, 2.0f, 1e-5f);
  body->Move({-1, 0, 0});  // away from it: free
  EXPECT_NEAR(player->position().x, 1.0f - Rigidbody::kSkin, 1e-5f);
}

TEST_F(PhysicsTest, MoveGoesStraightThroughWhatCannotStopIt) {
  struct Case {
    const char* what;
    std::function<void(GameObject* player, GameObject* wall)> setUp;
  };
  const Case cases[] = {
      {"the wall's collider is disabled", [](GameObject*, GameObject* w) { w->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"the wall's object is inactive", [](GameObject*, GameObject* w) { w->SetActive(false); }},
      {"the wall is a trigger", [](GameObject*, GameObject* w) { w->GetComponent<BoxCollider>()->SetTrigger(true); }},
      {"the wall is destroyed", [](GameObject*, GameObject* w) { w->Destroy(); }},
      {"the wall is the mover's own child", [](GameObject* p, GameObject* w) { w->SetParent(p); }},
      {"the mover's own collider is disabled",
       [](GameObject* p, GameObject*) { p->GetComponent<BoxCollider>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    testing_support::FreshEngine();
    GameObject* wall = Box("Wall", {3, 0, 0});
    GameObject* player = Mover("Player", {0, 0, 0});
    // The change is made just before the move with no frame between, so it has to count at once,
    // for destruction as well as for disabling. Left alone, this wall would stop the player near x
    // = 2.
    c.setUp(player, wall);
    player->GetComponent<Rigidbody>()->Move({6, 0, 0});
    EXPECT_NEAR(player->position().x, 6.0f, 1e-5f) << c.what;
  }
}

TEST_F(PhysicsTest, OverlapsPresentAtCreationRaiseTriggerEnterOnBothSides) {
  struct Case {
    const char* what;
    bool firstIsTrigger;
    bool secondIsTrigger;
    float secondX;
    int enters;
  };
  // Neither box has a Rigidbody, so one trigger in the pair is enough to raise the event, and two
  // solids raise none. At an offset of 1.0 both faces lie at 0.5: they share a plane but no
  // volume, which does not count as an overlap.
  const Case cases[] = {
      {"a static block sitting in a cell's trigger", true, false, 0.0f, 1},
      {"two triggers overlapping", true, true, 0.5f, 1},
      {"a trigger only sharing a face", true, false, 1.0f, 0},
      {"two static solids overlapping", false, false, 0.5f, 0},
  };
  for (const Case& c : cases) {
    testing_support::FreshEngine();
    log.clear();
    GameObject* cell = Box("Cell", {0, 0, 0}, {1, 1, 1}, c.firstIsTrigger);
    GameObject* block = Box("Block", {c.secondX, 0, 0}, {1, 1, 1}, c.secondIsTrigger);
    Recorder* cellHeard = Record(cell);
    Recorder* blockHeard = Record(block);
    Step(3);
    EXPECT_EQ(cellHeard->triggers, c.enters) << c.what;
    EXPECT_EQ(blockHeard->triggers, c.enters) << c.what;
    EXPECT_EQ(cellHeard->contacts + blockHeard->contacts, 0) << c.what;
  }
}

// The counters are not reset between the stages, so each expected number is the total so far and a
// failure early on carries into the later checks.
TEST_F(PhysicsTest, AnOverlapBeginsAgainEachTimeAColliderComesBack) {
  GameObject* cell = Box("Cell", {0, 0, 0}, {1, 1, 1}, true);
  GameObject* block = Box("Block", {0, 0, 0});
  BoxCollider* blockCollider = block->GetComponent<BoxCollider>();
  blockCollider->SetEnabled(false);
  Recorder* cellHeard = Record(cell);
  Recorder* blockHeard = Record(block);

  Step(2);
  EXPECT_EQ(cellHeard->triggers, 0) << "a disabled collider takes no part";
  blockCollider->SetEnabled(true);
  Step(2);
  EXPECT_EQ(cellHeard->triggers, 1);
  EXPECT_EQ(blockHeard->triggers, 1);

  block->SetActive(false);
  Step();
  block->SetActive(true);
  Step(2);
  EXPECT_EQ(cellHeard->triggers, 2) << "reactivating the object";

  // No step runs between the two calls, so the world cannot notice the gap by comparing one step
  // with the next; switching the collider off must itself end the overlap.
  blockCollider->SetEnabled(false);
  blockCollider->SetEnabled(true);
  Step(2);
  EXPECT_EQ(cellHeard->triggers, 3) << "switched off and on again between two steps";

  block->SetPosition({3, 0, 0});
  Step();
  block->SetPosition({0.2f, 0, 0});
  Step(2);
  EXPECT_EQ(cellHeard->triggers, 4) << "moving out and back in";
  EXPECT_EQ(blockHeard->triggers, 4);
}

TEST_F(PhysicsTest, TriggersReportAMoverPassingThroughWithoutStoppingIt) {
  GameObject* coin = Box("Coin", {2, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  GameObject* player = Mover("Player", {0, 0, 0});
  player->AddComponent<Slider>(Vec3{10, 0, 0});
  Recorder* coinHeard = Record(coin);
  // The coin spans 1.75 to 2.25, so the player overlaps it while its centre is between 1.25 and
  // 2.75. At 0.2 a step that lasts about seven steps, yet one event is expected.
  Step(50);  // ten units: well past the coin
  EXPECT_NEAR(player->position().x, 10.0f, 1e-3f);
  EXPECT_EQ(coinHeard->triggers, 1);
  EXPECT_EQ(coinHeard->contacts, 0);
}

TEST_F(PhysicsTest, EventsAreDispatchedInColliderCreationOrderWhateverThePlacement) {
  // Created in this order, but laid out so that a sweep along x meets the later pairs first.
  GameObject* a = Box("A", {5, 0, 0}, {1, 1, 1}, true);
  GameObject* b = Box("B", {0, 0, 0}, {1, 1, 1}, true);
  GameObject* c = Box("C", {5, 0, 0});
  GameObject* d = Box("D", {0, 0, 0});
  GameObject* e = Box("E", {2.5f, 0, 0}, {8, 1, 1}, true);  // spans all four
  for (GameObject* o : {a, b, c, d, e}) Record(o);
  Step();
  // Pairs are sorted by their earlier collider, then by the later one: AC, AE, BD, BE, CE, DE.
  // Within a pair the earlier one hears first. Going by x instead would put B and D, at 0, ahead
  // of A and C, at 5.
  const std::vector<std::string> expected = {
      "A trigger C", "C trigger A", "A trigger E", "E trigger A", "B trigger D", "D trigger B",
      "B trigger E", "E trigger B", "C trigger E", "E trigger C", "D trigger E", "E trigger D",
  };
  EXPECT_EQ(log, expected);
  Step(5);
  EXPECT_EQ(log.size(), expected.size()) << "nothing more while the overlaps last";
}

TEST_F(PhysicsTest, ACallbackThatDestroysOrDisablesTheOtherSideIsSafe) {
  GameObject* cell = Box("Cell", {0, 0, 0}, {1, 1, 1}, true);
  GameObject* gem = Box("Gem", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  GameObject* rock = Box("Rock", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Recorder* cellHeard = Record(cell);
  Record(gem);
  Record(gem);  // a second listener on the destroyed object must stay silent too
  Recorder* rockHeard = Record(rock);
  // The cell was created first, so it hears about the gem before the gem hears anything and before
  // the pair with the rock is dispatched. Both changes therefore land in the middle of a dispatch.
  cellHeard->onTrigger = [&](BoxCollider& other) {
    if (other.gameObject() == gem) {
      gem->Destroy();
      rock->GetComponent<BoxCollider>()->SetEnabled(false);
    }
  };
  Step();
  // The gem's two listeners stay silent because it is destroyed. The cell still hears of the rock,
  // whose collider was disabled after the overlap was found, but the rock itself is told nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"Cell trigger Gem", "Cell trigger Rock"}));
  EXPECT_EQ(rockHeard->triggers, 0);
  Step(3);
  EXPECT_EQ(FindObjectByName("Gem", true), nullptr);
  EXPECT_EQ(cellHeard->triggers, 2);
}

// Destroys the object that touched it, like a wall of spikes.
class Crusher : public Component {
 public:
  void OnCollisionEnter(const Collision& c) override { c.gameObject->Destroy(); }
};

TEST_F(PhysicsTest, AContactCallbackThatDestroysTheMoverIsSafe) {
  // Created before the player so that its callback runs first. In the other order the player's
  // recorder would hear the contact before being destroyed, and the log would not be empty.
  GameObject* spikes = Box("Spikes", {3, 0, 0});
  spikes->AddComponent<Crusher>();
  GameObject* player = Mover("Player", {0, 0, 0});
  player->AddComponent<Slider>(Vec3{10, 0, 0});
  Record(player);
  Step(30);
  EXPECT_EQ(FindObjectByName("Player", true), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{}) << "the spikes went first and the mover was gone";
  // The pair must go together with the destroyed mover, or the world would keep an entry for a
  // collider that no longer exists.
  EXPECT_EQ(PhysicsWorld::contactPairCount(), 0u);
}

TEST_F(PhysicsTest, BadSizesAndDeltasAreRefusedWithAMessage) {
  // Starting at x = 1 lets the check below tell a refused move from one that reset the position to
  // zero.
  GameObject* player = Mover("Player", {1, 0, 0});
  BoxCollider* collider = player->GetComponent<BoxCollider>();
  LogCapture capture;
  collider->SetSize({-1, 1, 1});
  // One bad component refuses the whole size, so the valid ones beside it are not applied either.
  // Together with the infinite move this makes the three errors counted below.
  collider->SetSize({1, NAN, 1});
  EXPECT_EQ(collider->size(), (Vec3{1, 1, 1}));
  EXPECT_EQ(player->GetComponent<Rigidbody>()->Move({INFINITY, 0, 0}), Vec3{});
  EXPECT_EQ(player->position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(capture.Count(LogLevel::Error), 3);
  EXPECT_TRUE(capture.Contains("size must be finite and not negative"));
  EXPECT_TRUE(capture.Contains("Player"));
}

}  // namespace
}  // namespace engine
