// The level flow in the printed state: the countdown's text and colour, whether it has started, the
// listener volume (pause silences it), and the three pulses of the HUD — the countdown's alarm and the
// freeze and slow buttons' attention pulse with their glows.
#include <cmath>

#include "frontends/headless/ScriptDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioListener.h"
#include "ui/TransitionScale1.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using nlohmann::ordered_json;

double Rounded(double v) { return std::round(v * 1e4) / 1e4; }

ordered_json Pulse(const TransitionScale1* pulse, const engine::GameObject* glow) {
  if (!pulse) return nullptr;
  const engine::Vec3 s = pulse->gameObject()->localScale();
  ordered_json p = {{"enabled", pulse->enabled()},
                    {"running", pulse->currentTween() != 0},
                    {"scale", ordered_json::array({Rounded(s.x), Rounded(s.y), Rounded(s.z)})}};
  if (glow) p["glow"] = glow->activeSelf();
  return p;
}

void PrintFlow(ordered_json& j) {
  const UIManager* ui = engine::FindObjectOfType<UIManager>(true);
  j["listenerVolume"] = Rounded(engine::AudioListener::volume());
  if (!ui) {
    j["timer"] = nullptr;
    j["pulses"] = nullptr;
    return;
  }
  if (const engine::Text* timer = ui->timer.Get()) {
    const engine::Color c = timer->color;
    j["timer"] = {{"text", timer->text()},
                  {"color", ordered_json::array({Rounded(c.r), Rounded(c.g), Rounded(c.b), Rounded(c.a)})},
                  {"started", ui->countdownStarted()}};
  } else {
    j["timer"] = nullptr;
  }
  const TransitionScale1* alarm = ui->timer ? ui->timer->gameObject()->GetComponent<TransitionScale1>() : nullptr;
  j["pulses"] = {{"timer", Pulse(alarm, nullptr)},
                 {"freeze", Pulse(ui->freezeScale.Get(), ui->freezeGlare.Get())},
                 {"slow", Pulse(ui->slowScale.Get(), ui->slowGlare.Get())}};
}

}  // namespace

void AddFlowCommands(CommandTable&, std::vector<PrintSection>& sections) { sections.push_back(PrintFlow); }

}  // namespace game
