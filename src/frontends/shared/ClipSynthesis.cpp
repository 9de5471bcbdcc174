/*
 * Builds the game's sounds as sample buffers from simple tones and noise. SynthesizeClip picks a
 * recipe by name; the recipes layer sounds with MixSamples and play them one after another with
 * ConcatenateSamples. The requested length matters only to the two music tracks and to the chime
 * for unknown names, while the other recipes have fixed lengths. Noise bursts take fixed seeds
 * written into the recipes.
 */
#include "frontends/shared/ClipSynthesis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace game {
namespace {

using engine::ConcatenateSamples;
using engine::MixSamples;
using engine::SynthesizeTone;
using engine::ToneSpec;
using engine::Waveform;

// Equal temperament: twelve semitones double the frequency, so 0 gives 440 Hz, 12 gives 880 and
// -12 gives 220.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

ToneSpec Tone(Waveform wave, float startHz, float endHz, float seconds, float amplitude, float attack = 0.01f,
              float release = 0.05f) {
  ToneSpec t;
  t.wave = wave;
  t.startHz = startHz;
  t.endHz = endHz;
  t.seconds = seconds;
  t.amplitude = amplitude;
  t.attack = attack;
  t.release = release;
  return t;
}

// The length is clamped first because converting a negative float to size_t is undefined.
std::vector<float> Silence(float seconds) {
  return std::vector<float>(static_cast<size_t>(std::max(0.0f, seconds) * engine::AudioClip::kSampleRate), 0.0f);
}

std::vector<float> Sequence(Waveform wave, std::initializer_list<int> notes, float each, float amplitude, float last) {
  std::vector<float> out;
  size_t i = 0;
  for (int n : notes) {
    const bool final = ++i == notes.size();
    out = ConcatenateSamples(std::move(out), SynthesizeTone(Tone(wave, Note(n), Note(n), final ? last : each, amplitude, 0.01f, final ? 0.3f : 0.04f)));
  }
  return out;
}

std::vector<float> Noise(float seconds, float amplitude, unsigned seed, float release = 0.05f) {
  ToneSpec t = Tone(Waveform::Noise, 0, 0, seconds, amplitude, 0.005f, release);
  t.seed = seed;
  return SynthesizeTone(t);
}

// A looping tune: a minor-key melody over a bass line, repeated to fill exactly `seconds`.
std::vector<float> Music(float seconds, int transpose) {
  // The 32 melody steps of 0.3 s make a phrase of about 9.6 s, so a 24 s track plays it two and a
  // half times.
  constexpr float kBeat = 0.3f;
  // Melody in beats (semitones from A4; 99 is a rest), over four bars of A minor – F – C – E.
  const int melody[] = {0, 3, 7, 3, 5, 3, 0, 99, -4, 0, 5, 0, 3, 0, -4, 99, -9, -5, 3, -5, 0, -2, -5, 99, -1, 2, 7, 2, 4, 2, -1, 99};
  // One bass note serves eight melody steps: step 17 uses bass[2]. Lengthening the melody without
  // adding bass notes would read past the end of this array.
  const int bass[] = {-24, -28, -33, -29};
  std::vector<float> phrase;
  for (size_t i = 0; i < std::size(melody); ++i) {
    // The rest is tested before transposing, so 99 keeps its meaning in any key. It still takes a
    // full beat, which holds the melody in step with the bass.
    std::vector<float> lead = melody[i] == 99 ? Silence(kBeat)
                                              : SynthesizeTone(Tone(Waveform::Triangle, Note(melody[i] + transpose), Note(melody[i] + transpose), kBeat, 0.16f, 0.01f, 0.08f));
    std::vector<float> low = SynthesizeTone(Tone(Waveform::Sine, Note(bass[i / 8] + transpose), Note(bass[i / 8] + transpose), kBeat, 0.2f, 0.02f, 0.05f));
    // A short noise tick marks every second step, with a different seed each time.
    if (i % 2 == 0) low = MixSamples(low, Noise(0.04f, 0.05f, static_cast<unsigned>(i) + 1));
    phrase = ConcatenateSamples(std::move(phrase), MixSamples(lead, low));
  }
  // The half-second minimum keeps the buffer from being empty when the given length is zero or
  // negative.
  const auto total = static_cast<size_t>(std::max(0.5f, seconds) * engine::AudioClip::kSampleRate);
  std::vector<float> out(total);
  for (size_t i = 0; i < total; ++i) out[i] = phrase[i % phrase.size()];
  // Short fades at both ends so the loop's seam does not click.
  const size_t fade = std::min<size_t>(total / 4, 200);
  // The gain starts at 0, so the first and last samples are both silent and meet evenly when
  // looped. Limiting the fade to a quarter of the track keeps the two ramps from overlapping.
  for (size_t i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fade);
    out[i] *= k;
    out[total - 1 - i] *= k;
  }
  return out;
}

}  // namespace

std::vector<float> SynthesizeClip(std::string_view name, float lengthSeconds, bool* known) {
  // Set up front so that each recipe can simply return; only the fallback at the end sets it back
  // to false. Callers may pass null.
  if (known) *known = true;
  if (name == "click") return SynthesizeTone(Tone(Waveform::Square, 1200, 900, 0.06f, 0.18f, 0.002f, 0.03f));
  if (name == "swipe")
    return MixSamples(SynthesizeTone(Tone(Waveform::Sine, 320, 900, 0.22f, 0.25f, 0.01f, 0.1f)), Noise(0.18f, 0.06f, 3, 0.12f));
  // A dull knock: a swipe that goes nowhere.
  if (name == "bump")
    return MixSamples(SynthesizeTone(Tone(Waveform::Sine, 140, 70, 0.14f, 0.45f, 0.002f, 0.1f)), Noise(0.06f, 0.12f, 9, 0.05f));
  // A catch: a heavy low thud with a crunch on top.
  if (name == "catch")
    return MixSamples(SynthesizeTone(Tone(Waveform::Sine, 120, 38, 0.42f, 0.7f, 0.002f, 0.3f)),
                      Noise(0.22f, 0.35f, 4, 0.16f));
  if (name == "music") return Music(lengthSeconds, 0);
  // The same tune three semitones higher: its first note is about 523 Hz instead of 440.
  if (name == "menuMusic") return Music(lengthSeconds, 3);
  if (name == "levelComplete") return Sequence(Waveform::Triangle, {3, 7, 10, 15}, 0.14f, 0.3f, 0.7f);
  if (name == "levelFailed") return Sequence(Waveform::Saw, {-2, -3, -4, -5}, 0.25f, 0.14f, 0.9f);
  if (name == "revive")
    return MixSamples(SynthesizeTone(Tone(Waveform::Sine, 400, 1300, 0.7f, 0.3f, 0.02f, 0.2f)),
                      Sequence(Waveform::Triangle, {12, 16, 19, 24}, 0.12f, 0.12f, 0.3f));
  if (name == "enemyAttack")
    return MixSamples(SynthesizeTone(Tone(Waveform::Saw, 190, 80, 0.5f, 0.3f, 0.005f, 0.2f)), Noise(0.25f, 0.2f, 5, 0.15f));
  if (name == "staminaIncrease") return Sequence(Waveform::Square, {0, 4, 7, 12, 16}, 0.09f, 0.12f, 0.35f);
  if (name == "enemyFreeze")
    return MixSamples(SynthesizeTone(Tone(Waveform::Sine, 1500, 1900, 0.8f, 0.22f, 0.01f, 0.4f)), Noise(0.5f, 0.07f, 7, 0.4f));
  if (name == "enemySlow") return SynthesizeTone(Tone(Waveform::Triangle, 650, 180, 0.9f, 0.3f, 0.02f, 0.3f));
  if (name == "growl")
    return MixSamples(SynthesizeTone(Tone(Waveform::Saw, 95, 65, 1.2f, 0.3f, 0.08f, 0.4f)), Noise(1.0f, 0.08f, 9, 0.4f));
  if (name == "countdown") return SynthesizeTone(Tone(Waveform::Square, 880, 880, 0.12f, 0.15f, 0.005f, 0.04f));
  if (name == "evilLaugh") {
    std::vector<float> out;
    // Six falling bursts, starting at 230 Hz and ending at 170, each sliding to 80% of its own
    // start. With the gaps they last 6 * (0.16 + 0.09) = 1.5 seconds.
    for (int i = 0; i < 6; ++i) {
      const float hz = 230.0f - 12.0f * static_cast<float>(i);
      out = ConcatenateSamples(std::move(out), SynthesizeTone(Tone(Waveform::Saw, hz, hz * 0.8f, 0.16f, 0.22f, 0.01f, 0.06f)));
      out = ConcatenateSamples(std::move(out), Silence(0.09f));
    }
    return out;
  }
  if (name == "footsteps") {
    // Two steps 0.18 s apart; the second is slightly quieter and has another seed, so they are not
    // identical.
    std::vector<float> out = Noise(0.06f, 0.2f, 11, 0.05f);
    out = ConcatenateSamples(std::move(out), Silence(0.18f));
    return ConcatenateSamples(std::move(out), Noise(0.06f, 0.18f, 12, 0.05f));
  }
  if (known) *known = false;
  // A chime whose pitch follows from the name (FNV-1a), no longer than the clip.
  uint32_t h = 2166136261u;
  // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
  // change the hash. The unsigned multiplication is meant to wrap.
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  // The remainder is 0 to 23, so the pitch lies between 440 and about 1661 Hz, and different names
  // can share one.
  const float hz = Note(static_cast<int>(h % 24u));
  // A 2 s clip gets a 0.6 s chime with a 0.36 s release; one below 0.05 s still gets 0.05.
  const float seconds = std::clamp(lengthSeconds, 0.05f, 0.6f);
  return SynthesizeTone(Tone(Waveform::Triangle, hz, hz, seconds, 0.2f, 0.01f, seconds * 0.6f));
}

}  // namespace game
