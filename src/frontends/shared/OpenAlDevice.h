// OpenAlDevice: the audio model heard through OpenAL.
//
// Each voice the model starts becomes an OpenAL source playing a buffer of the clip's sound: the clip's
// own samples when it has them, else the sound ClipSynthesis makes for its name (made once per name and
// kept). Gains and looping follow the model; the master gain is the listener's. Sources come from a small
// pool; when all are busy the oldest voice is cut, so a burst of effects never fails. Open() answers
// false when there is no audio device — the game then runs silently — and says so once in the log.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace game {

class OpenAlDevice : public engine::IAudioDevice {
 public:
  OpenAlDevice() = default;
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  bool Open();
  bool open() const { return context_ != nullptr; }

  void StartVoice(engine::VoiceId voice, const engine::AudioClip& clip, float gain, bool loop) override;
  void StopVoice(engine::VoiceId voice) override;
  void SetVoiceGain(engine::VoiceId voice, float gain) override;
  void SetMasterGain(float gain) override;

 private:
  static constexpr int kSources = 24;
  unsigned BufferFor(const engine::AudioClip& clip);
  unsigned FreeSource();

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::vector<unsigned> sources_;
  std::map<std::string, unsigned> buffers_;  // by clip name (and sample count, for clips with samples)
  struct Playing {
    engine::VoiceId voice;
    unsigned source;
    uint64_t started;
  };
  std::vector<Playing> playing_;
  uint64_t starts_ = 0;
};

}  // namespace game
