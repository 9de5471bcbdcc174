// The sound manager's rules (which sources restart, which cut each other off, music stop and restart)
// and the effect manager's timings, including timed ends that are never cancelled.
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/ParticleSystemManager.h"
#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderer.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using engine::AudioClip;
using engine::AudioSource;

// SetUp registers a scene that Build fills, loads it and runs two frames, so each test begins with
// both managers started and the music playing. The tests then call the managers directly and move
// time on with RunFor. The raw pointers refer to objects of that scene and hold only while it is
// loaded.
class SoundAndEffectsTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::InstallEngineSystems();
    engine::Time::SetTimeScale(1);
    // The lambda keeps a pointer to this fixture, so the scene may only be loaded while the
    // fixture exists. Each test registers the name again with its own fixture.
    engine::SceneManager::Register("Effects", [this](engine::Scene& s) { Build(s); });
    engine::SceneManager::LoadScene("Effects");
    Frame();
    Frame();  // Start runs
  }

  static void Frame(double dt = 1.0 / 60) { engine::Engine::Frame(dt); }
  // The seconds are real time, before the time scale is applied. The small tolerance absorbs the
  // rounding error of adding 0.05 repeatedly, which could otherwise add a frame: 0.3 s is six
  // frames, not seven.
  static void RunFor(double seconds, double dt = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
  }

  // The clip length decides when the source stops playing by itself, so the tests choose their
  // waits to fall inside or beyond it.
  AudioSource* Src(engine::Scene& s, const char* name, float clipSeconds, bool loop = false) {
    auto* src = s.CreateObject(name)->AddComponent<AudioSource>(AudioClip::Create(name, clipSeconds));
    src->loop = loop;
    return src;
  }

  void Build(engine::Scene& s) {
    sound = s.CreateObject("Sound Manager")->AddComponent<SoundManager>();
    // The music loops, so when it is found silent, something stopped it.
    sound->BG_MusicSource = music = Src(s, "music", 30, true);
    sound->EffectsSource = effects = Src(s, "effects", 2);
    sound->SwipeAudioSource = swipe = Src(s, "swipe", 0.5f);
    sound->BtnClick = Src(s, "click", 0.1f);
    // The growl and the evil laugh both play through this source, as the level ends and the revive
    // share the effects source.
    sound->Growl = growl = Src(s, "growl", 2);
    sound->Countdown = Src(s, "countdown", 1);
    sound->levelCompleteClip = AudioClip::Create("levelComplete", 2);
    sound->levelFailedClip = AudioClip::Create("levelFailed", 2);
    sound->reviveClip = AudioClip::Create("revive", 1);
    sound->growlSound = AudioClip::Create("growlSound", 2);
    sound->evilLaugh = AudioClip::Create("evilLaugh", 2);

    enemy = s.CreateObject("Enemy");
    enemy->SetTag(Constants::TAG::enemy);
    // The effect manager is never handed this animator, yet the freeze tests expect it to be
    // switched off. It belongs to a child of the tagged enemy, and that arrangement should be
    // kept.
    animator = s.CreateObject("Model", enemy)->AddComponent<engine::Animator>();
    body = s.CreateObject("Body", enemy)->AddComponent<engine::SkinnedMeshRenderer>("body", bodyMat);
    face = s.CreateObject("Face", enemy)->AddComponent<engine::SkinnedMeshRenderer>("face", faceMat);
    apron = s.CreateObject("Apron", enemy)->AddComponent<engine::SkinnedMeshRenderer>("apron", apronMat);
    fx = s.CreateObject("Effects Manager")->AddComponent<ParticleSystemManager>();
    fx->enemyRenderer = body;
    fx->enemyface = face;
    fx->enemyApron = apron;
    fx->slowEffectMat = slowMat;
    // Each effect object starts hidden, so finding it active later shows that PlayEffect switched
    // it on.
    auto effect = [&](const char* name) {
      auto* o = s.CreateObject(name);
      o->SetActive(false);
      return o;
    };
    fx->snowParticles = snow = effect("snow");
    fx->slowParticleEffect = slowFx = effect("slow");
    fx->magicBuff = buff = effect("buff");
    fx->magicField = field = effect("field");
    fx->magicPillarBlast = pillar = effect("pillar");
  }

  SoundManager* sound = nullptr;
  AudioSource *music = nullptr, *effects = nullptr, *swipe = nullptr, *growl = nullptr;
  ParticleSystemManager* fx = nullptr;
  engine::GameObject *enemy = nullptr, *snow = nullptr, *slowFx = nullptr, *buff = nullptr, *field = nullptr,
                     *pillar = nullptr;
  engine::Animator* animator = nullptr;
  engine::SkinnedMeshRenderer *body = nullptr, *face = nullptr, *apron = nullptr;
  // These are created with the fixture, before SetUp runs, because Build hands them to the
  // renderers. They are four different materials so that a test can tell which one a renderer
  // holds.
  engine::MaterialPtr bodyMat = engine::Material::Create("body"), faceMat = engine::Material::Create("face"),
                      apronMat = engine::Material::Create("apron"), slowMat = engine::Material::Create("slow");
};

TEST_F(SoundAndEffectsTest, ManagersRegisterTheirInstanceAndMusicStarts) {
  EXPECT_EQ(SoundManager::Instance.Get(), sound);
  EXPECT_EQ(ParticleSystemManager::Instance.Get(), fx);
  EXPECT_TRUE(music->isPlaying());
  // The manager noted the original materials at its start, before any slow could replace them.
  // Ending a slow puts these back.
  EXPECT_EQ(fx->tempMat_body, bodyMat);
  EXPECT_EQ(fx->tempMat_face, faceMat);
  EXPECT_EQ(fx->tempMat_apron, apronMat);
}

TEST_F(SoundAndEffectsTest, SwipeSoundDoesNotRestartWhileOtherSoundsDo) {
  sound->PlaySound(SoundEffects::SWIPE_SOUND);
  RunFor(0.3);
  const float into = swipe->time();
  // This makes sure the clip is well under way, about 0.3 s into its 0.5 s. At a position near
  // zero the next check could not tell a restart from no restart.
  ASSERT_GT(into, 0.2f);
  sound->PlaySound(SoundEffects::SWIPE_SOUND);
  EXPECT_FLOAT_EQ(swipe->time(), into) << "still playing: not restarted";
  // Now 0.6 s have passed since the sound began, longer than the 0.5 s clip.
  RunFor(0.3);
  EXPECT_FALSE(swipe->isPlaying());
  sound->PlaySound(SoundEffects::SWIPE_SOUND);
  EXPECT_TRUE(swipe->isPlaying()) << "once it has ended it starts again";

  sound->PlaySound(SoundEffects::REVIVE);
  // The revive clip lasts 1 s, so it is still playing when it is asked for again, and the position
  // of zero comes from a restart.
  RunFor(0.5);
  sound->PlaySound(SoundEffects::REVIVE);
  EXPECT_FLOAT_EQ(effects->time(), 0.0f) << "every other sound starts over";
}

TEST_F(SoundAndEffectsTest, SharedSourcesCutEachOtherOff) {
  sound->PlaySound(SoundEffects::GROWL);
  RunFor(0.5);
  // The 2 s growl is only 0.5 s in. The laugh takes over its source at once instead of waiting or
  // playing on top.
  sound->PlaySound(SoundEffects::EVIL_LAUGH);
  EXPECT_EQ(growl->clip(), sound->evilLaugh);
  EXPECT_FLOAT_EQ(growl->time(), 0.0f);
  sound->PlaySound(SoundEffects::LEVEL_FAILED);
  RunFor(0.2);
  sound->PlaySound(SoundEffects::REVIVE);
  EXPECT_EQ(effects->clip(), sound->reviveClip);
  EXPECT_FLOAT_EQ(effects->time(), 0.0f);
}

TEST_F(SoundAndEffectsTest, LevelEndsStopTheMusicAndGamePlayStartsItFromTheBeginning) {
  for (SoundEffects end : {SoundEffects::LEVEL_COMPLETE, SoundEffects::LEVEL_FAILED}) {
    // The music has to move away from its beginning first, or the check for position zero below
    // would prove nothing. On the second round it is playing again thanks to GAME_PLAY.
    RunFor(0.5);
    sound->PlaySound(end);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(effects->isPlaying());
    sound->PlaySound(SoundEffects::GAME_PLAY);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), 0.0f);
  }
}

TEST_F(SoundAndEffectsTest, EffectsWithoutAPictureShowNothing) {
  fx->PlayEffect(ParticleEffects::Blood_Dripping, 2);
  fx->PlayEffect(ParticleEffects::Blood_Splat, 10);
  for (auto* o : {snow, slowFx, buff, field, pillar}) EXPECT_FALSE(o->activeSelf()) << o->name();
}

TEST_F(SoundAndEffectsTest, TimedEffectsHideAfterTheirDelayInSimulationTime) {
  engine::Time::SetTimeScale(3);
  fx->PlayEffect(ParticleEffects::Magic_Buff, 10);
  fx->PlayEffect(ParticleEffects::Magic_Pillar_Blast, 10);
  EXPECT_TRUE(buff->activeSelf());
  EXPECT_TRUE(pillar->activeSelf());
  RunFor(3.2);  // 9.6 s of simulation time
  EXPECT_TRUE(buff->activeSelf());
  // Four more frames of 0.05 s at three times the speed add 0.6 s, which brings the simulation to
  // 10.2 s.
  RunFor(0.2);  // past 10 s
  EXPECT_FALSE(buff->activeSelf());
  EXPECT_FALSE(pillar->activeSelf());
}

TEST_F(SoundAndEffectsTest, FreezePausesTheChaserAndAnEarlierTimedEndStillRuns) {
  fx->PlayEffect(ParticleEffects::Freeze, 2);
  EXPECT_TRUE(snow->activeSelf());
  EXPECT_FALSE(animator->enabled());
  RunFor(1.5);
  // Counted from the first freeze, its end is due at 2 s and this one's at 3.5 s. The checks below
  // run at 2.1 s, between the two.
  fx->PlayEffect(ParticleEffects::Freeze, 2);  // again, 1.5 s into the first
  RunFor(0.6);                                // the first one's end (2 s) has passed
  EXPECT_FALSE(snow->activeSelf()) << "the first freeze's timed end was not cancelled";
  EXPECT_TRUE(animator->enabled()) << "its scheduled EnableAnimator ran too";
  // This reaches 4.1 s, past the second freeze's own end, which then finds the snow already
  // hidden.
  RunFor(2);
  EXPECT_FALSE(snow->activeSelf());
}

TEST_F(SoundAndEffectsTest, StopFreezeEndsItAtOnce) {
  // The 30 s are far from over when the checks run, and no frame passes, so only StopEffect can
  // have ended the freeze.
  fx->PlayEffect(ParticleEffects::Freeze, 30);
  fx->StopEffect(ParticleEffects::Freeze);
  EXPECT_FALSE(snow->activeSelf());
  EXPECT_TRUE(animator->enabled());
}

TEST_F(SoundAndEffectsTest, SlowSwapsTheMaterialsAndStopGivesThemBack) {
  fx->PlayEffect(ParticleEffects::Slow_Effect, 30);
  EXPECT_TRUE(slowFx->activeSelf());
  // One slow material is put on all three parts, so what each wore before can only be restored
  // from the manager's noted copies.
  for (auto* r : {body, face, apron}) EXPECT_EQ(r->material(), slowMat);
  RunFor(1);
  EXPECT_TRUE(slowFx->activeSelf()) << "the slow has no timed end";
  fx->StopEffect(ParticleEffects::Slow_Effect);
  EXPECT_FALSE(slowFx->activeSelf());
  EXPECT_EQ(body->material(), bodyMat);
  EXPECT_EQ(face->material(), faceMat);
  EXPECT_EQ(apron->material(), apronMat);
}

TEST_F(SoundAndEffectsTest, StopSlowRestoresOnlyWhenAllThreePartsArePresent) {
  fx->PlayEffect(ParticleEffects::Slow_Effect, 30);
  // Only the manager's reference is cleared; the apron itself stays in the scene.
  fx->enemyApron.Reset();
  fx->StopEffect(ParticleEffects::Slow_Effect);
  // The body keeps the slow material although its own reference is intact: one missing part skips
  // the restoring for all three. The particle object is hidden regardless.
  EXPECT_EQ(body->material(), slowMat);
  EXPECT_FALSE(slowFx->activeSelf());
}

}  // namespace
}  // namespace game
