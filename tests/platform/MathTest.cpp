// Tests of the shared maths and of transform composition: the heading convention (0 faces +z, 90 faces
// +x), Euler round trips, look rotations, MoveTowards, and world/local conversion through a parent.
#include "platform/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

// Compares per component, so a failure names the axis. The reported line is inside this helper,
// which is why table-driven callers add a SCOPED_TRACE.
void ExpectNear(Vec3 actual, Vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(MathTest, HeadingsFaceTheBoardDirections) {
  // A yaw in degrees with the directions that local +z and +x must turn to. At yaw 90, +z becomes
  // +x and +x becomes -z, which fixes the sense of rotation as well as its size.
  struct Case {
    float yaw;
    Vec3 forward;
    Vec3 right;
  };
  const std::vector<Case> cases = {
      {0, {0, 0, 1}, {1, 0, 0}},
      {90, {1, 0, 0}, {0, 0, -1}},
      {-90, {-1, 0, 0}, {0, 0, 1}},
      {180, {0, 0, -1}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
    Quat q = Quat::Euler(0, c.yaw, 0);
    ExpectNear(q * Vec3{0, 0, 1}, c.forward);
    ExpectNear(q * Vec3{1, 0, 0}, c.right);
    // Measured as an angle between rotations rather than by component, because q and -q describe
    // the same rotation.
    EXPECT_NEAR(Quat::Angle(Quat::LookRotation(c.forward), q), 0.0f, 0.05f);
    // Compared as headings: 180 and -180 are the same one.
    EXPECT_NEAR(std::remainder(q.Yaw() - c.yaw, 360.0f), 0.0f, kEps);
  }
}

TEST(MathTest, EulerAnglesRoundTripIntoTheZeroTo360Range) {
  // Input angles and the form they must be read back in: -90 comes back as 270, 450 as 90 and -20
  // as 340.
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}},          {{0, 90, 0}, {0, 90, 0}},       {{0, -90, 0}, {0, 270, 0}},
      {{0, 180, 0}, {0, 180, 0}},      {{0, 450, 0}, {0, 90, 0}},      {{30, 45, 0}, {30, 45, 0}},
      {{-20, 200, 10}, {340, 200, 10}}, {{10, 20, 30}, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    ExpectNear(e, c.out, 2e-3f);
    // The range is half open, so 360 itself is rejected even though it is the same heading as 0.
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
    // Checks that the angles read back still build the original rotation, whatever their numbers
    // are.
    EXPECT_NEAR(Quat::Angle(Quat::Euler(e), Quat::Euler(c.in)), 0.0f, 0.05f);
  }
}

TEST(MathTest, SlerpAndAngleBetweenHeadings) {
  Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Slerp(a, b, 0.5f).Yaw(), 45.0f, 1e-3f);
  EXPECT_NEAR(Quat::Slerp(a, b, 0.0f).Yaw(), 0.0f, 1e-3f);
  EXPECT_NEAR(Quat::Slerp(a, b, 1.0f).Yaw(), 90.0f, 1e-3f);
  // The short way round: from 170 to -170 passes through 180.
  EXPECT_NEAR(std::fabs(Quat::Slerp(Quat::Euler(0, 170, 0), Quat::Euler(0, -170, 0), 0.5f).Yaw()), 180.0f, 1e-3f);
  ExpectNear(Quat::Euler(0, 90, 0).Inverse() * Vec3{1, 0, 0}, {0, 0, 1});
  // A zero quaternion has no length to divide by, so normalizing it must give exactly the
  // identity.
  EXPECT_EQ(Quat(0, 0, 0, 0).Normalized(), Quat::Identity());
}

TEST(MathTest, MoveTowardsNeverOvershoots) {
  // In the last case the distance is 5 and the step 2.5, so the result is the midpoint (1.5, 0,
  // 2). The case with equal ends has no direction to move in and must still return the point
  // itself.
  struct Case {
    Vec3 from, to;
    float maxDelta;
    Vec3 expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, 10, {10, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, 25, {10, 0, 0}},
      {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
      {{0, 0, 0}, {3, 0, 4}, 2.5f, {1.5f, 0, 2}},
  };
  for (const Case& c : cases) ExpectNear(Vec3::MoveTowards(c.from, c.to, c.maxDelta), c.expected);
  EXPECT_EQ(Vec3{}.Normalized(), Vec3{}) << "a zero vector stays zero";
  EXPECT_FLOAT_EQ(Vec3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
  EXPECT_EQ((Vec3{1, 0, 0}.Cross({0, 1, 0})), (Vec3{0, 0, 1}));
}

class TransformTest : public testing_support::EngineFixture {};

TEST_F(TransformTest, ChildWorldPlacementComposesThroughTheParent) {
  GameObject* parent = CreateObject("Parent");
  parent->SetLocalPosition({1, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  GameObject* child = CreateObject("Child", parent);
  child->SetLocalPosition({0, 0, 1});
  child->SetLocalEulerAngles({0, 90, 0});

  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then moved by
  // the parent's (1, 0, 0) to (3, 0, 0). The yaws add up to 180.
  ExpectNear(child->position(), {3, 0, 0});
  EXPECT_NEAR(child->rotation().Yaw(), 180.0f, 1e-3f);
  ExpectNear(child->lossyScale(), {2, 2, 2});
  ExpectNear(child->forward(), {0, 0, -1});
  ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({0.5f, -1, 2})), {0.5f, -1, 2});

  // The setter has to run the same chain backwards: (1, 0, 4) minus the parent position is (0, 0,
  // 4), turning back gives (-4, 0, 0), and dividing by the scale of 2 gives (-2, 0, 0).
  child->SetPosition({1, 0, 4});
  ExpectNear(child->localPosition(), {-2, 0, 0});
  ExpectNear(child->position(), {1, 0, 4});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked) {
  GameObject* parent = CreateObject("Parent");
  parent->SetLocalPosition({5, 0, 5});
  parent->SetLocalEulerAngles({0, 90, 0});
  GameObject* keepsWorld = CreateObject("KeepsWorld");
  keepsWorld->SetLocalPosition({1, 2, 3});
  GameObject* keepsLocal = CreateObject("KeepsLocal");
  keepsLocal->SetLocalPosition({1, 2, 3});

  // With true the local values are recomputed so the object stays put in the world. With false the
  // local values stay and the object moves: (1, 2, 3) turns to (3, 2, -1) and lands at (8, 2, 4).
  keepsWorld->SetParent(parent, true);
  keepsLocal->SetParent(parent, false);
  ExpectNear(keepsWorld->position(), {1, 2, 3});
  EXPECT_NEAR(keepsWorld->rotation().Yaw(), 0.0f, 1e-3f);
  ExpectNear(keepsLocal->localPosition(), {1, 2, 3});
  ExpectNear(keepsLocal->position(), parent->TransformPoint({1, 2, 3}));
  EXPECT_EQ(parent->children(), (std::vector<GameObject*>{keepsWorld, keepsLocal}));
  EXPECT_EQ(parent->FindChild("KeepsLocal"), keepsLocal);

  // Without a second argument the world placement is kept. Had the local values been kept instead,
  // the object would appear at (2, 2, -4).
  keepsWorld->SetParent(nullptr);
  EXPECT_EQ(parent->children(), (std::vector<GameObject*>{keepsLocal}));
  ExpectNear(keepsWorld->position(), {1, 2, 3});
}

}  // namespace
}  // namespace engine
