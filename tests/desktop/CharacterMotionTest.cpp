// The characters' animation is presentation only, and the trap fall ends with the hero out of sight. The
// real gameplay scene is played headless (level 4: the first swipe up runs into a trap) twice, once as
// shipped and once with the figure's trap glide switched off: the hero's object, its box and every game
// number must be the same in both, frame by frame, while the drawn figure glides over the pit and, posed
// as the renderer poses it, fades to nothing with its shadow. The rig's gait and stop are checked on the
// posed parts themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/presentation/Animator.h"
#include "render/CharacterRig.h"
#include "scenes/Boot.h"
#include "scenes/TrapFallMotion.h"
#include "support/GameFixture.h"
#include "support/TemporaryFolder.h"

namespace {

using engine::Vec3;

struct Frame {
  Vec3 hero, model, boxSize, boxCentre;
  bool boxOn = false;
  float moves = 0;
  std::string state;
  float stateTime = 0;
};

// Plays level 4 into its trap and records every frame until the fall is long over.
std::vector<Frame> PlayIntoTrap(bool glide, const std::filesystem::path& data) {
  testing_support::FreshGame();
  game::BootOptions boot;
  boot.dataDirectory = data;
  boot.seed = 1;
  game::Boot(boot);
  std::ostringstream out;
  game::ScriptDriver driver(game::HeadlessOptions{}, out);
  for (const char* line : {"level 4", "frames 30", "swipe up"}) driver.RunLine(line);
  engine::GameObject* hero = engine::FindWithTag(game::Constants::TAG::player);
  engine::GameObject* model = engine::FindObjectByName("Hero Model");
  EXPECT_TRUE(hero && model);
  if (!hero || !model) return {};
  if (!glide) model->GetComponent<game::TrapFallMotion>()->SetEnabled(false);
  auto* box = hero->GetComponent<engine::BoxCollider>();
  auto* animator = hero->GetComponent<engine::Animator>();
  std::vector<Frame> frames;
  for (int i = 0; i < 150; ++i) {
    driver.Frame();
    frames.push_back({hero->position(), model->position(), box->size(), box->center(), box->enabled(),
                      game::Constants::PLAYER_MOVES, animator->currentState(), animator->stateTime()});
  }
  return frames;
}

class TrapFall : public testing_support::GameFixture {};

TEST_F(TrapFall, MovesOnlyTheDrawnFigureAndEndsWithTheHeroOutOfSight) {
  testing_support::TemporaryFolder folder("character-motion");
  const std::vector<Frame> shipped = PlayIntoTrap(true, folder.Path() / "a");
  const std::vector<Frame> still = PlayIntoTrap(false, folder.Path() / "b");
  ASSERT_EQ(shipped.size(), still.size());
  ASSERT_FALSE(shipped.empty());

  bool fell = false;
  for (size_t i = 0; i < shipped.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const Frame &a = shipped[i], &b = still[i];
    EXPECT_EQ(a.hero, b.hero) << "the hero's object goes where the game puts it";
    EXPECT_EQ(a.boxSize, b.boxSize);
    EXPECT_EQ(a.boxCentre, b.boxCentre);
    EXPECT_EQ(a.boxOn, b.boxOn);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.state, b.state);
    if (a.state != "trapDeath") {
      EXPECT_EQ(a.model, a.hero) << "outside the fall the figure stands on the hero";
    }
    fell = fell || a.state == "trapDeath";
  }
  ASSERT_TRUE(fell) << "level 4's first swipe up should end in its trap";

  // The figure glided over the trap's centre; the hero's object stayed past it.
  const Frame& last = shipped.back();
  engine::GameObject* nearest = nullptr;
  float best = 1e9f;
  for (engine::GameObject* trap : engine::FindGameObjectsWithTag(game::Constants::TAG::trap)) {
    const Vec3 d = trap->position() - last.hero;
    const float distance = Vec3{d.x, 0, d.z}.Length();
    if (distance < best) best = distance, nearest = trap;
  }
  ASSERT_NE(nearest, nullptr);
  EXPECT_GT(best, 0.2f) << "the trap stops the hero past its middle";
  const Vec3 off = nearest->position() - last.model;
  const float fromPit = Vec3{off.x, 0, off.z}.Length();
  EXPECT_LT(fromPit, 0.02f) << "the figure falls over the pit's middle";

  // Posed as the renderer poses it at the end of the recording: nothing left to draw, no shadow.
  ASSERT_EQ(last.state, "trapDeath");
  ASSERT_GT(last.stateTime, render::kTrapFallSeconds);
  const render::CharacterPose pose = render::PoseFromState(last.state);
  for (const render::RigPart& part : render::PoseCharacter("hero", pose, last.stateTime, {0.25f, 0.55f, 0.95f, 1}))
    EXPECT_LT(part.color.a, 0.01f) << part.mesh;
  EXPECT_EQ(render::ShadowShare(pose, last.stateTime), 0.0f);
  // Half-way it is still seen going down: lower than standing, smaller, not yet gone.
  float standingTop = -10, top = -10, visible = 0;
  for (const render::RigPart& part : render::PoseCharacter("hero", render::CharacterPose::Idle, 0, {0.25f, 0.55f, 0.95f, 1}))
    standingTop = std::max(standingTop, part.local.TransformPoint({0, 0, 0}).y);
  for (const render::RigPart& part : render::PoseCharacter("hero", pose, render::kTrapFallSeconds * 0.5f, {0.25f, 0.55f, 0.95f, 1})) {
    top = std::max(top, part.local.TransformPoint({0, 0, 0}).y);
    visible = std::max(visible, part.color.a);
  }
  EXPECT_LT(top, standingTop - 0.4f);
  EXPECT_GT(visible, 0.3f);
}

Vec3 Centre(const render::RigPart& p) { return p.local.TransformPoint({0, 0, 0}); }

// The hero's parts in drawing order: left thigh, shin, shoe, right thigh, shin, shoe, torso, belt, left
// upper arm, forearm, hand, right upper arm, forearm, hand, then the head.
TEST(CharacterMotion, TheRunSwingsEachArmWithTheOtherLegAndLeansIntoTheRun) {
  const engine::Color blue{0.25f, 0.55f, 0.95f, 1};
  const float quarterCycle = 0.25f / 3.3f;  // the left leg furthest forward
  const auto run = render::PoseCharacter("hero", render::CharacterPose::Run, quarterCycle, blue);
  const auto stand = render::PoseCharacter("hero", render::CharacterPose::Idle, 0, blue);
  ASSERT_EQ(run.size(), stand.size());
  const float leftFoot = Centre(run[2]).z, rightFoot = Centre(run[5]).z;
  const float leftHand = Centre(run[10]).z, rightHand = Centre(run[13]).z;
  EXPECT_GT(leftFoot, rightFoot + 0.2f) << "a stride";
  EXPECT_GT(rightHand, leftHand + 0.1f) << "the right arm goes forward with the left leg";
  // Leaning into the run: the head ahead of where it is standing.
  EXPECT_GT(Centre(run.back()).z, Centre(stand.back()).z + 0.05f);
}

TEST(CharacterMotion, AStandAfterARunSquashesAndSettles) {
  const engine::Color blue{0.25f, 0.55f, 0.95f, 1};
  auto headHeight = [&](float t, render::CharacterPose from) {
    return Centre(render::PoseCharacter("hero", render::CharacterPose::Idle, t, blue, from).back()).y;
  };
  const float standing = headHeight(0, render::CharacterPose::Idle);
  EXPECT_LT(headHeight(0, render::CharacterPose::Run), standing - 0.1f) << "the stop squashes the figure";
  EXPECT_NEAR(headHeight(render::kStopSettleSeconds, render::CharacterPose::Run), headHeight(render::kStopSettleSeconds, render::CharacterPose::Idle), 1e-4f)
      << "and it settles into the plain stand";
}

TEST(CharacterMotion, MorvathRearsUpThenPouncesOnTheCatch) {
  const engine::Color purple{0.45f, 0.1f, 0.5f, 1};
  auto hands = [&](float t) {
    const auto parts = render::PoseCharacter("morvath", render::CharacterPose::Attack, t, purple);
    return Centre(parts[4]);  // the left hand
  };
  const Vec3 rest = Centre(render::PoseCharacter("morvath", render::CharacterPose::Idle, 0, purple)[4]);
  EXPECT_GT(hands(0.4f).y, rest.y + 0.3f) << "arms up";
  EXPECT_GT(hands(0.7f).z, rest.z + 0.3f) << "then reaching out ahead";
}

}  // namespace
