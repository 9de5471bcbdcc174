// AudioClip: a named sound of known length, optionally with its samples.
//
// Scenes create clips by name and length; a headless run needs nothing more, since play state follows
// the length in real time. The desktop front end gives clips their sound — either samples made here with
// the synthesis helpers (mono, kSampleRate Hz, -1..1) or its own buffers looked up by the clip's name.
// Clips are shared between the sources and managers that hold them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 22050;

  // A clip with no samples (its length alone drives play state). A negative length is reported and made 0.
  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
  // A clip of these samples; its length follows from their count.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  const std::vector<float>& samples() const { return samples_; }
  bool hasSamples() const { return !samples_.empty(); }
  // Gives a length-only clip its sound later (the front end does this at start-up); the length follows.
  void SetSamples(std::vector<float> samples);

  AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}

 private:
  std::string name_;
  float length_ = 0;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// --- synthesis helpers (deterministic; mono at AudioClip::kSampleRate)
enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ToneSpec {
  Waveform wave = Waveform::Sine;
  float startHz = 440;
  float endHz = 440;        // the pitch glides linearly from start to end
  float seconds = 0.2f;
  float amplitude = 0.5f;
  float attack = 0.01f;     // seconds of fade-in
  float release = 0.05f;    // seconds of fade-out at the end
  unsigned seed = 1;        // for Noise
};

std::vector<float> SynthesizeTone(const ToneSpec& tone);
// Appends `b` after `a` (sequences of notes).
std::vector<float> ConcatenateSamples(std::vector<float> a, const std::vector<float>& b);
// Sample-wise sum of two sounds, clamped to -1..1 (the longer sets the length).
std::vector<float> MixSamples(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace engine
