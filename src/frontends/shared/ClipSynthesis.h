// ClipSynthesis: the sound of every clip the game names, made by code when the desktop front end starts.
//
// Each known name ("click", "swipe", "music", "menuMusic", "levelComplete", "levelFailed", "revive",
// "enemyAttack", "staminaIncrease", "enemyFreeze", "enemySlow", "growl", "countdown", "evilLaugh",
// "footsteps") has its own little recipe of tones; music is a melody over a bass line that fills the
// clip's whole length exactly, so its loop joins up. Any other name gets a short chime whose pitch follows
// from the name, so a clip added later is heard at once. Samples are mono at AudioClip::kSampleRate.
#pragma once

#include <string_view>
#include <vector>

namespace game {

// `known` (if given) says whether the name has its own recipe.
std::vector<float> SynthesizeClip(std::string_view name, float lengthSeconds, bool* known = nullptr);

}  // namespace game
