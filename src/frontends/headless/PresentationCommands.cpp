// Sound and visual effects in the printed state, so that they are checked through the driver like
// everything else: `audio` says whether the background music plays (and how loud) and lists every clip started since
// the last print (with the object that played it and its volume); `effects` lists the particle systems
// playing now, with where they are.
#include <cmath>

#include "core/SoundManager.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/ParticleSystem.h"

namespace game {
namespace {

using nlohmann::ordered_json;

double Rounded(double v) { return std::round(v * 1e4) / 1e4; }

void PrintPresentation(ordered_json& j) {
  const SoundManager* sound = engine::FindObjectOfType<SoundManager>(true);
  const engine::AudioSource* music = sound ? sound->BG_MusicSource.Get() : nullptr;
  ordered_json clips = ordered_json::array();
  for (const engine::AudioSystem::Started& s : engine::AudioSystem::TakeStarted())
    clips.push_back({{"clip", s.clip}, {"object", s.object}, {"volume", Rounded(s.volume)}});
  ordered_json musicState = nullptr;
  if (music) musicState = {{"playing", music->isPlaying()}, {"volume", Rounded(music->mute() ? 0.0 : music->volume())}};
  j["audio"] = {{"music", musicState}, {"clips", clips}};

  ordered_json effects = ordered_json::array();
  for (const engine::ParticleSystem* p : engine::FindObjectsOfType<engine::ParticleSystem>()) {
    if (!p->isPlaying() || !p->isActiveAndEnabled()) continue;
    const engine::Vec3 at = p->gameObject()->position();
    effects.push_back({{"name", p->gameObject()->name()},
                       {"position", ordered_json::array({Rounded(at.x), Rounded(at.y), Rounded(at.z)})}});
  }
  j["effects"] = effects;
}

}  // namespace

void AddPresentationCommands(CommandTable&, std::vector<PrintSection>& sections) {
  sections.push_back(PrintPresentation);
}

}  // namespace game
