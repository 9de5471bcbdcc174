// Tests of the render model the renderer and the driver read: particle systems (emission switch, the end
// of a non-looping play, activation, simulation time, repeatable runs) and the main camera look-up.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/presentation/Presentation.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Starts every test with one running system that gives 20 particles a second, each living 0.5 s,
// so the count settles at 20 × 0.5 = 10. The expected counts below follow from those two numbers.
class RenderModelTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* o = CreateObject("Dust");
    // The object is inactive while the component is added and set up, so the play that begins on
    // activation already has this rate and lifetime.
    o->SetActive(false);
    dust = o->AddComponent<ParticleSystem>();
    dust->rateOverTime = 20;
    dust->startLifetime = 0.5f;
    o->SetActive(true);  // playOnAwake
  }
  // Adding 0.5 before the cast rounds to the nearest whole number of 0.05 s steps: 0.25 s gives
  // 5.5, cut to 5 steps.
  void Sim(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5f); ++i) dust->Simulate(0.05f);
  }
  ParticleSystem* dust = nullptr;
};

TEST_F(RenderModelTest, TheEmissionSwitchGatesNewParticlesOnly) {
  ASSERT_TRUE(dust->isPlaying());
  Sim(1.0f);
  EXPECT_EQ(dust->particleCount(), 10u) << "20 a second living 0.5 s";
  dust->SetEmissionEnabled(false);
  EXPECT_FALSE(dust->isEmitting());
  // Five steps age the ten particles by 0.25 s, so the five that were already at least that old
  // reach 0.5 s and go.
  Sim(0.25f);
  EXPECT_EQ(dust->particleCount(), 5u) << "the older half has died, none were added";
  Sim(0.5f);
  EXPECT_EQ(dust->particleCount(), 0u);
  EXPECT_TRUE(dust->isPlaying()) << "switching emission off does not stop the system";
  dust->SetEmissionEnabled(true);
  Sim(0.5f);
  EXPECT_EQ(dust->particleCount(), 10u);
}

TEST_F(RenderModelTest, ANonLoopingPlayEndsWhenItsLastParticleDies) {
  dust->Stop(true);
  dust->loop = false;
  dust->duration = 1.0f;
  dust->burstCount = 5;
  dust->Play();
  // The burst of five is there straight after Play, before any step is simulated.
  EXPECT_EQ(dust->particleCount(), 5u);
  Sim(1.0f);
  EXPECT_FALSE(dust->isEmitting());
  // Emission ended with the 1 s duration, but particles born in its last half second are still
  // alive and keep the play going.
  EXPECT_TRUE(dust->isPlaying());
  Sim(0.5f);
  EXPECT_EQ(dust->particleCount(), 0u);
  EXPECT_FALSE(dust->isPlaying());
}

TEST_F(RenderModelTest, StopLetsParticlesFinishAndDeactivationClearsThem) {
  Sim(1.0f);
  dust->Stop();
  // Unlike a play that runs out, Stop ends the playing state at once, while the remaining
  // particles still age in Simulate.
  EXPECT_FALSE(dust->isPlaying());
  EXPECT_EQ(dust->particleCount(), 10u);
  Sim(0.5f);
  EXPECT_EQ(dust->particleCount(), 0u);

  dust->Play();
  Sim(1.0f);
  dust->gameObject()->SetActive(false);
  EXPECT_EQ(dust->particleCount(), 0u);
  EXPECT_FALSE(dust->isPlaying());
  dust->playOnAwake = false;
  dust->gameObject()->SetActive(true);
  EXPECT_FALSE(dust->isPlaying());
}

TEST_F(RenderModelTest, ParticlesRunInSimulationTimeAndRepeatExactly) {
  Time::SetTimeScale(0);
  for (int i = 0; i < 20; ++i) {
    Engine::Frame(0.05);
    ParticleSystemSystem::Tick();
  }
  EXPECT_EQ(dust->particleCount(), 0u) << "nothing moves while the game is paused";
  Time::SetTimeScale(1);
  for (int i = 0; i < 20; ++i) {
    Engine::Frame(0.05);
    ParticleSystemSystem::Tick();
  }
  EXPECT_GT(dust->particleCount(), 0u);

  // The twin sits on an active object and has simulated nothing yet, so both systems run the same
  // 15 steps from the start of a play.
  auto* twin = CreateObject("Twin")->AddComponent<ParticleSystem>();
  twin->rateOverTime = 20;
  twin->startLifetime = 0.5f;
  dust->Stop(true);
  dust->Play();
  Sim(0.75f);
  for (int i = 0; i < 15; ++i) twin->Simulate(0.05f);
  ASSERT_EQ(twin->particleCount(), dust->particleCount());
  for (size_t i = 0; i < twin->particleCount(); ++i) EXPECT_EQ(twin->particles()[i].position, dust->particles()[i].position);
}

TEST_F(RenderModelTest, TheMainCameraIsTheTaggedOneElseTheFirst) {
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* first = CreateObject("Overview")->AddComponent<Camera>();
  GameObject* tagged = CreateObject("Main");
  auto* main = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), first);
  tagged->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), main);
  // An inactive camera drops out of the look-up even with the tag, so the untagged one is found
  // again.
  tagged->SetActive(false);
  EXPECT_EQ(Camera::Main(), first);
}

}  // namespace
}  // namespace engine
