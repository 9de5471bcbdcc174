// AudioClip and the tone synthesiser: phase-accumulating oscillators with a linear pitch glide and a
// linear attack/release envelope; noise comes from a small seeded generator, so output is reproducible.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.h"

namespace engine {

// Makes clips from a bare length or from samples, and generates samples to put in them.
// SynthesizeTone renders one tone, ConcatenateSamples and MixSamples combine such buffers, and
// FromSamples or SetSamples stores a buffer in a clip and derives the length from it. The
// synthesis functions share no state, so equal input gives equal output.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
  // The negated test catches NaN as well as negative lengths.
  if (!(lengthSeconds >= 0)) {
    Log::Warning("AudioClip '" + name + "': length must not be negative; using 0");
    lengthSeconds = 0;
  }
  return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>(std::move(name), 0.0f);
  clip->SetSamples(std::move(samples));
  return clip;
}

void AudioClip::SetSamples(std::vector<float> samples) {
  samples_ = std::move(samples);
  // Replaces any length given to Create: 11025 samples at 22050 Hz make 0.5 s, and an empty vector
  // makes 0.
  length_ = static_cast<float>(samples_.size()) / static_cast<float>(kSampleRate);
}

std::vector<float> SynthesizeTone(const ToneSpec& tone) {
  if (!(tone.seconds > 0)) return {};
  const size_t n = static_cast<size_t>(tone.seconds * AudioClip::kSampleRate);
  std::vector<float> out(n);
  double phase = 0;
  unsigned state = tone.seed ? tone.seed : 1;
  const double twoPi = 2.0 * std::numbers::pi;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / AudioClip::kSampleRate;
    double hz = tone.startHz + (tone.endHz - tone.startHz) * (t / tone.seconds);
    phase += hz / AudioClip::kSampleRate;
    // Keeps phase within 0..1, which the wave shapes below rely on. Adding up small steps keeps
    // the wave continuous while the pitch glides.
    phase -= std::floor(phase);
    double v = 0;
    switch (tone.wave) {
      case Waveform::Sine: v = std::sin(twoPi * phase); break;
      case Waveform::Square: v = phase < 0.5 ? 1.0 : -1.0; break;
      case Waveform::Triangle: v = 1.0 - 4.0 * std::abs(phase - 0.5); break;
      case Waveform::Saw: v = 2.0 * phase - 1.0; break;
      case Waveform::Noise:
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give 0..1 with 1 excluded, which is then stretched to
        // -1..1.
        v = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        break;
    }
    double env = 1.0;
    if (tone.attack > 0 && t < tone.attack) env = t / tone.attack;
    double left = tone.seconds - t;
    // The smaller value wins where the fades overlap: for 0.03 s with attack 0.01 and release
    // 0.05, t = 0.008 gives min(0.8, 0.44).
    if (tone.release > 0 && left < tone.release) env = std::min(env, left / tone.release);
    out[i] = static_cast<float>(v * env * tone.amplitude);
  }
  return out;
}

std::vector<float> ConcatenateSamples(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<float> MixSamples(const std::vector<float>& a, const std::vector<float>& b) {
  std::vector<float> out(std::max(a.size(), b.size()), 0.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float v = (i < a.size() ? a[i] : 0.0f) + (i < b.size() ? b[i] : 0.0f);
    out[i] = std::clamp(v, -1.0f, 1.0f);
  }
  return out;
}

}  // namespace engine
