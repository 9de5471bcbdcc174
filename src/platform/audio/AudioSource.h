// AudioSource: plays clips on an object — one main voice (Play) and any number of one-shots on top.
//
// Play state runs in real time (sound does not slow down with the time scale): AudioSystem::Tick(realDt)
// advances every voice, a non-looping voice ends when it reaches its clip's length, a looping main voice
// wraps round. isPlaying() is true while any voice of the source plays. Play() starts the current clip
// from its beginning (a playing main voice starts over); giving the source another clip cuts off the main
// voice; Stop() ends every voice. A source plays only while it is enabled on an active object: disabling
// it stops it, and when `playOnAwake` is set every activation starts the clip, as authored music does.
// Changes of volume and mute reach the voices already playing; `loop` is read when Play() starts a voice.
#pragma once

#include <string>

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace engine {

class AudioSource : public Component {
 public:
  bool loop = false;
  bool playOnAwake = false;

  AudioSource() = default;
  explicit AudioSource(AudioClipPtr c) : clip_(std::move(c)) {}
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr c);
  float volume() const { return volume_; }
  void SetVolume(float v);
  bool mute() const { return mute_; }
  void SetMute(bool m);

  void Play();
  void Stop();
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

  bool isPlaying() const;
  // Seconds into the main voice's clip (0 when it is not playing).
  float time() const;

  // Advances this source's voices by `realDt` seconds (AudioSystem::Tick calls it).
  void Advance(float realDt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    float scale = 1;
    float elapsed = 0;
    bool loop = false;
  };
  float Gain(const Voice& v) const { return mute_ ? 0.0f : volume_ * v.scale; }
  Voice StartVoice(AudioClipPtr c, float scale, bool looping);
  void End(Voice& v);
  void RefreshGains();
  bool CanPlay(const char* what) const;

  AudioClipPtr clip_;
  float volume_ = 1;
  bool mute_ = false;
  Voice main_;               // id 0: not playing
  std::vector<Voice> oneShots_;
};

class AudioSystem {
 public:
  // Advances every active source by `realDt` seconds of real time. Called once per frame.
  static void Tick(float realDt);
  // The device that mirrors the model (not owned; null for none). Setting one sends it the master gain.
  static void SetDevice(IAudioDevice* device);
  static IAudioDevice* device();
  static VoiceId NextVoiceId();
  // Master volume back to 1 (Engine::Reset calls it through the presentation reset).
  static void Reset();

  // Every voice started (Play and PlayOneShot) since the last TakeStarted, oldest first, with the volume
  // it started at (the source's volume times the one-shot's scale; 0 when muted). The headless driver
  // prints them; nothing else reads them. Reset forgets them.
  struct Started {
    std::string clip;
    std::string object;
    float volume;
  };
  static std::vector<Started> TakeStarted();
  static void NoteStarted(Started started);
};

}  // namespace engine
