// IAudioDevice: what a sound back end implements to hear the audio model.
//
// The model (AudioSource, AudioListener) keeps all play state itself; a device only mirrors it. Each
// play of a clip is a voice with an id unique for the process. Gains are 0..1: a voice's gain is its
// source's volume (times the one-shot's own volume), 0 while muted; the master gain is the listener's
// volume and applies on top. The desktop front end implements this with OpenAL; headless runs set none.
#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

using VoiceId = std::uint64_t;

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  virtual void StartVoice(VoiceId voice, const AudioClip& clip, float gain, bool loop) = 0;
  // Also sent when a voice ends on its own in the model, so a device may free it.
  virtual void StopVoice(VoiceId voice) = 0;
  virtual void SetVoiceGain(VoiceId voice, float gain) = 0;
  virtual void SetMasterGain(float gain) = 0;
};

}  // namespace engine
