// AudioSource voices, the listener's master volume and the per-frame audio advance.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioListener.h"

namespace engine {
namespace {

// Keeps the voices and playback times of each source in the model and mirrors starts, stops and
// gains to a device if one is set. Play and PlayOneShot pass through CanPlay and StartVoice,
// AudioSystem::Tick moves the voices on through Advance, and End finishes them. The device, master
// volume, id counter and start record are shared by the whole process without a lock, so calls
// must not overlap between threads.
struct AudioState {
  float masterVolume = 1;
  IAudioDevice* device = nullptr;
  VoiceId nextVoice = 1;
  std::vector<AudioSystem::Started> started;  // since the last TakeStarted
};

AudioState& State() {
  static AudioState state;
  return state;
}

// std::clamp would let NaN through, so NaN is turned into 0, which is silence.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

std::string ObjectName(const Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string("?"); }

}  // namespace

// --- listener
float AudioListener::volume() { return State().masterVolume; }
void AudioListener::SetVolume(float v) {
  State().masterVolume = Clamp01(v);
  if (IAudioDevice* d = State().device) d->SetMasterGain(State().masterVolume);
}

// --- system
void AudioSystem::Tick(float realDt) {
  if (!(realDt > 0)) return;
  for (AudioSource* s : FindObjectsOfType<AudioSource>()) s->Advance(realDt);
}
void AudioSystem::SetDevice(IAudioDevice* device) {
  State().device = device;
  if (device) device->SetMasterGain(State().masterVolume);
}
IAudioDevice* AudioSystem::device() { return State().device; }
VoiceId AudioSystem::NextVoiceId() { return State().nextVoice++; }
// The device and the id counter are kept, so voices started after a reset do not reuse earlier
// ids.
void AudioSystem::Reset() {
  AudioListener::SetVolume(1.0f);
  State().started.clear();
}
std::vector<AudioSystem::Started> AudioSystem::TakeStarted() {
  std::vector<Started> out = std::move(State().started);
  State().started.clear();
  return out;
}
void AudioSystem::NoteStarted(Started started) {
  // A bound on a record nobody reads (the game without a driver): the oldest go first.
  if (State().started.size() >= 256) State().started.erase(State().started.begin());
  State().started.push_back(std::move(started));
}

// --- source
AudioSource::~AudioSource() {
  if (main_.id) End(main_);
  for (Voice& v : oneShots_) End(v);
}

void AudioSource::SetClip(AudioClipPtr c) {
  // Setting the same clip again leaves it playing. A different one ends only the main voice, and
  // one-shots run on.
  if (c == clip_) return;
  if (main_.id) End(main_);
  clip_ = std::move(c);
}

void AudioSource::SetVolume(float v) {
  volume_ = Clamp01(v);
  RefreshGains();
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  RefreshGains();
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource on '") + ObjectName(*this) + "': " + what +
               " ignored, the source is disabled or its object is inactive");
  return false;
}

// The voice is only returned, so the caller must store it in main_ or oneShots_ for Advance and
// End to reach it. With volume 0.5 and scale 0.5 the gain recorded and sent is 0.25.
AudioSource::Voice AudioSource::StartVoice(AudioClipPtr c, float scale, bool looping) {
  Voice v{AudioSystem::NextVoiceId(), std::move(c), scale, 0.0f, looping};
  AudioSystem::NoteStarted({v.clip->name(), ObjectName(*this), Gain(v)});
  if (IAudioDevice* d = AudioSystem::device()) d->StartVoice(v.id, *v.clip, Gain(v), looping);
  return v;
}

// Id 0 marks an idle voice, so ending one twice does nothing. Clearing the voice also drops its
// share of the clip.
void AudioSource::End(Voice& v) {
  if (v.id == 0) return;
  if (IAudioDevice* d = AudioSystem::device()) d->StopVoice(v.id);
  v = Voice{};
}

void AudioSource::RefreshGains() {
  IAudioDevice* d = AudioSystem::device();
  if (!d) return;
  if (main_.id) d->SetVoiceGain(main_.id, Gain(main_));
  for (const Voice& v : oneShots_) d->SetVoiceGain(v.id, Gain(v));
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning("AudioSource on '" + ObjectName(*this) + "': Play with no clip");
    return;
  }
  if (!CanPlay("Play")) return;
  if (main_.id) End(main_);
  main_ = StartVoice(clip_, 1.0f, loop);
}

void AudioSource::Stop() {
  End(main_);
  for (Voice& v : oneShots_) End(v);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource on '" + ObjectName(*this) + "': PlayOneShot with no clip");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  oneShots_.push_back(StartVoice(oneShot, std::max(0.0f, volumeScale), false));
}

bool AudioSource::isPlaying() const { return main_.id != 0 || !oneShots_.empty(); }

float AudioSource::time() const { return main_.id ? main_.elapsed : 0.0f; }

void AudioSource::Advance(float realDt) {
  if (main_.id) {
    main_.elapsed += realDt;
    float len = main_.clip->length();
    if (main_.elapsed >= len) {
      // The remainder carries over so a loop keeps time: length 2, elapsed 1.9 and a step of 0.3
      // give 0.2. A zero-length clip ends instead, since fmod by 0 gives NaN.
      if (main_.loop && len > 0)
        main_.elapsed = std::fmod(main_.elapsed, len);
      else
        End(main_);
    }
  }
  for (Voice& v : oneShots_) {
    v.elapsed += realDt;
    if (v.elapsed >= v.clip->length()) End(v);
  }
  // Finished one-shots are removed after the loop, because erasing inside it would invalidate its
  // iterators.
  std::erase_if(oneShots_, [](const Voice& v) { return v.id == 0; });
}

void AudioSource::OnEnable() {
  // Checking the clip first avoids the warning Play logs when there is none.
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
