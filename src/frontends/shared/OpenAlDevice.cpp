/*
 * Turns voice requests into OpenAL calls on a fixed pool of sources, with sample data converted
 * once and cached as buffers. Open() must succeed first: until then context_ is null and every
 * voice or gain call returns without effect. StartVoice gets a buffer from BufferFor and a source
 * from FreeSource, then records the pair in playing_, which StopVoice and SetVoiceGain search by
 * voice id. Entries of sounds that ended by themselves stay in playing_ until the next FreeSource
 * call.
 */
#include "frontends/shared/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frontends/shared/ClipSynthesis.h"
#include "platform/Log.h"
#include "platform/audio/AudioClip.h"

namespace game {

OpenAlDevice::~OpenAlDevice() {
  // A failed Open() has already closed its own device and left context_ null, so nothing remains
  // to release here.
  if (!context_) return;
  for (unsigned s : sources_) alSourceStop(s);
  // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
  // source; both need the context current.
  alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  for (auto& [name, b] : buffers_) alDeleteBuffers(1, &b);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

namespace {

// While the device is looked for, the sound libraries (OpenAL and the system's ALSA under it) write
// their own diagnostics straight to the standard error stream — eight lines or so when there is no sound
// card. The game says what matters in one line of its own, so their stream goes to /dev/null meanwhile.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    // Anything still buffered must be flushed while the stream points at /dev/null, or it would
    // appear after the restore.
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  // A copy would restore and close the same saved descriptor twice.
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

bool OpenAlDevice::Open() {
  // OpenAL's own log stays quiet unless whoever runs the game asks for it.
  ::setenv("ALSOFT_LOGLEVEL", "0", 0);
  ALCdevice* device = nullptr;
  {
    // The inner scope restores the error stream before the log lines below.
    QuietStandardError quiet;
    device = alcOpenDevice(nullptr);
  }
  if (!device) {
    engine::Log::Info("no audio device: the game runs silently");
    return false;
  }
  auto* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    engine::Log::Info("the audio device cannot be used: the game runs silently");
    return false;
  }
  device_ = device;
  context_ = context;
  sources_.resize(kSources);
  alGenSources(kSources, sources_.data());
  if (alGetError() != AL_NO_ERROR) {
    engine::Log::Warning("audio: fewer sound sources than asked for");
    // With the pool empty, StartVoice returns at once, so FreeSource is never asked to choose from
    // nothing.
    sources_.clear();
  }
  return true;
}

unsigned OpenAlDevice::BufferFor(const engine::AudioClip& clip) {
  // A clip "click" with 4800 samples of its own is kept as "click#4800", apart from the
  // synthesized "click".
  const std::string key = clip.hasSamples() ? clip.name() + "#" + std::to_string(clip.samples().size()) : clip.name();
  if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;
  std::vector<float> samples = clip.hasSamples() ? clip.samples() : SynthesizeClip(clip.name(), clip.length());
  std::vector<int16_t> pcm(samples.size());
  // Clamping first keeps loud samples from overflowing 16 bits: 1.5 becomes 32767, -1 becomes
  // -32767 and 0.5 becomes 16384.
  std::transform(samples.begin(), samples.end(), pcm.begin(),
                 [](float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
  if (pcm.empty()) pcm.push_back(0);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), engine::AudioClip::kSampleRate);
  buffers_[key] = buffer;
  return buffer;
}

unsigned OpenAlDevice::FreeSource() {
  // Sources whose sound ran out on their own are free again.
  for (auto it = playing_.begin(); it != playing_.end();) {
    // Starting from AL_STOPPED means a failed query counts as finished and frees the source.
    ALint state = AL_STOPPED;
    alGetSourcei(it->source, AL_SOURCE_STATE, &state);
    it = state == AL_PLAYING ? std::next(it) : playing_.erase(it);
  }
  for (unsigned s : sources_)
    if (std::none_of(playing_.begin(), playing_.end(), [s](const Playing& p) { return p.source == s; })) return s;
  // All busy: cut the oldest voice.
  auto oldest = std::min_element(playing_.begin(), playing_.end(), [](const Playing& a, const Playing& b) { return a.started < b.started; });
  // Reaching this point means every source has an entry in playing_, so with a non-empty pool
  // oldest is valid.
  const unsigned s = oldest->source;
  alSourceStop(s);
  playing_.erase(oldest);
  return s;
}

void OpenAlDevice::StartVoice(engine::VoiceId voice, const engine::AudioClip& clip, float gain, bool loop) {
  if (!context_ || sources_.empty()) return;
  const unsigned buffer = BufferFor(clip);
  const unsigned source = FreeSource();
  // OpenAL rejects a new AL_BUFFER on a source that is playing or paused.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // Position zero relative to the listener keeps distance and direction from altering the sound.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcePlay(source);
  // The rising start number lets FreeSource find the oldest voice without a clock.
  playing_.push_back({voice, source, ++starts_});
}

void OpenAlDevice::StopVoice(engine::VoiceId voice) {
  if (!context_) return;
  auto it = std::find_if(playing_.begin(), playing_.end(), [voice](const Playing& p) { return p.voice == voice; });
  // A voice already cut or finished may have no entry left, so stopping it is harmless.
  if (it == playing_.end()) return;
  alSourceStop(it->source);
  alSourcei(it->source, AL_BUFFER, 0);
  playing_.erase(it);
}

void OpenAlDevice::SetVoiceGain(engine::VoiceId voice, float gain) {
  if (!context_) return;
  for (const Playing& p : playing_)
    if (p.voice == voice) alSourcef(p.source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlDevice::SetMasterGain(float gain) {
  if (context_) alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

}  // namespace game
