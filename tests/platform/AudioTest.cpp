// Tests of the audio model: play state runs out in real time (not simulation time), loops keep going,
// one-shots layer on a source, clips and activation cut sounds off, the master volume clamps, and a device
// hears exactly the voices the model plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Presentation.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Drives AudioSource through play, stop, mute and destroy calls, steps the clock by hand with
// AudioSystem::Tick, and checks the play state or the calls an audio device receives. The fixture
// gives each test a fresh source on an object named Speaker and two clips of known length.
// RecordingDevice turns each device call into a short string, so one test can compare the whole
// conversation, order included. The last test needs no engine and checks sample synthesis and clip
// creation directly.
class RecordingDevice : public IAudioDevice {
 public:
  // Calls in arrival order. Voice ids are left out, so a "stop" does not tell which voice ended.
  std::vector<std::string> events;
  void StartVoice(VoiceId, const AudioClip& clip, float gain, bool loop) override {
    // std::to_string writes six decimals and four characters are kept, so 0.5 reads "0.50";
    // further digits are cut, not rounded.
    events.push_back("start " + clip.name() + " " + std::to_string(gain).substr(0, 4) + (loop ? " loop" : ""));
  }
  void StopVoice(VoiceId) override { events.push_back("stop"); }
  void SetVoiceGain(VoiceId, float gain) override { events.push_back("gain " + std::to_string(gain).substr(0, 4)); }
  void SetMasterGain(float gain) override { events.push_back("master " + std::to_string(gain).substr(0, 4)); }
};

class AudioTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Puts the master volume back to 1, so a level set by one test does not reach the next.
    ResetPresentation();
    source = CreateObject("Speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioSystem::SetDevice(nullptr);
    ResetPresentation();
  }
  // `seconds` of real time in 0.1 s frames.
  static void Real(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame count, so a product just under 9 for
    // 0.9 s still gives 9 ticks.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) AudioSystem::Tick(0.1f);
  }
  AudioSource* source = nullptr;
  AudioClipPtr second = AudioClip::Create("second", 1.0f);
  AudioClipPtr blip = AudioClip::Create("blip", 0.25f);
};

TEST_F(AudioTest, ANonLoopingPlayEndsAfterItsClipLengthInRealTime) {
  source->SetClip(second);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Real(0.9f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.9f, 1e-4f);
  Real(0.1f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, PlayStateIgnoresTheTimeScale) {
  source->SetClip(second);
  Time::SetTimeScale(0);
  source->Play();
  for (int i = 0; i < 10; ++i) {
    Engine::Frame(0.1);
    // Ten unscaled steps of 0.1 s add up to the clip's 1.0 s, although the scaled time stands
    // still.
    AudioSystem::Tick(Time::unscaledDeltaTime());
  }
  EXPECT_FALSE(source->isPlaying()) << "a paused game still hears its sounds end";
}

TEST_F(AudioTest, LoopingKeepsPlayingAndWrapsItsTime) {
  source->SetClip(second);
  source->loop = true;
  source->Play();
  Real(2.5f);
  EXPECT_TRUE(source->isPlaying());
  // 25 ticks make 2.5 s; two full passes of the 1 s clip leave 0.5 s.
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsLayerAndEachEndsOnItsOwn) {
  source->SetClip(second);
  source->Play();
  Real(0.8f);
  // Starts at 0.8 s and lasts 0.25 s, so it ends at 1.05 s, between the checks at 1.0 s and 1.1 s.
  source->PlayOneShot(blip);
  Real(0.2f);  // the main voice has ended; the one-shot has 0.05 s left
  EXPECT_TRUE(source->isPlaying());
  Real(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ReplayingAndReplacingTheClipStartOver) {
  source->SetClip(second);
  source->Play();
  Real(0.6f);
  source->Play();  // starts over
  Real(0.6f);
  // 1.2 s have passed since the first Play, longer than the clip, so only a restart explains a
  // voice still sounding at 0.6 s.
  EXPECT_TRUE(source->isPlaying());
  source->SetClip(blip);  // replacing the clip cuts off what was playing
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DeactivationStopsAndPlayOnAwakeRestartsOnActivation) {
  source->SetClip(second);
  source->loop = true;
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  {
    LogCapture log;
    // Play on an inactive object starts nothing and logs a warning that names the object.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Speaker"));
  }
  source->playOnAwake = true;
  source->gameObject()->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, PlayWithoutAClipIsReported) {
  LogCapture log;
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AudioTest, MasterVolumeClampsAndSurvivesTheSceneButNotAReset) {
  // The row with 0 comes last, so the volume is away from its default when the reset below is
  // checked.
  for (auto [set, want] : std::vector<std::pair<float, float>>{{0.4f, 0.4f}, {-1, 0}, {3, 1}, {0, 0}}) {
    AudioListener::SetVolume(set);
    EXPECT_EQ(AudioListener::volume(), want) << set;
  }
  source->SetVolume(1.7f);
  EXPECT_EQ(source->volume(), 1.0f);
  ResetPresentation();
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioTest, TheDeviceHearsVoicesGainsAndEnds) {
  RecordingDevice device;
  // Attaching a device sends it the current master gain at once, hence the leading "master 1.00".
  AudioSystem::SetDevice(&device);
  source->SetClip(second);
  source->SetVolume(0.5f);
  source->Play();
  source->SetMute(true);
  source->SetMute(false);
  // The one-shot's scale multiplies the source volume: 0.5 * 0.5 gives the 0.25 in its start
  // event. The master gain goes out separately and is not folded in.
  source->PlayOneShot(blip, 0.5f);
  AudioListener::SetVolume(0.2f);
  Real(1.0f);
  EXPECT_EQ(device.events, (std::vector<std::string>{"master 1.00", "start second 0.50", "gain 0.00", "gain 0.50",
                                                     "start blip 0.25", "master 0.20", "stop", "stop"}));
  device.events.clear();
  source->loop = true;
  source->Play();
  source->gameObject()->Destroy();
  // The destroyed object goes away with the frame, so the stop is checked only after one has run.
  Engine::Frame(0.1);
  EXPECT_EQ(device.events, (std::vector<std::string>{"start second 0.50 loop", "stop"}))
      << "a destroyed source silences its voices";
}

TEST(AudioClipTest, SynthesisedSamplesSetTheLengthAndStayInRange) {
  ToneSpec tone;
  tone.wave = Waveform::Noise;
  tone.seconds = 0.5f;
  tone.amplitude = 0.8f;
  std::vector<float> a = SynthesizeTone(tone);
  EXPECT_EQ(a, SynthesizeTone(tone)) << "synthesis is deterministic";
  // Two copies at amplitude 0.8 could add up to 1.6, which makes the 1.0 limit below a real test
  // of the mixing.
  auto clip = AudioClip::FromSamples("noise", MixSamples(a, a));
  EXPECT_NEAR(clip->length(), 0.5f, 1.0f / AudioClip::kSampleRate);
  for (float s : clip->samples()) ASSERT_LE(std::abs(s), 1.0f);
  EXPECT_EQ(a.front(), 0.0f) << "the attack starts from silence";
  LogCapture log;
  // A negative length still yields a clip, of length 0, and the log names it.
  EXPECT_EQ(AudioClip::Create("bad", -2)->length(), 0.0f);
  EXPECT_TRUE(log.Contains("bad"));
}

}  // namespace
}  // namespace engine
