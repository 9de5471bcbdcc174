// Driver commands and print sections of the play aids: the gamepad (`pad`), the clipboard a player
// pastes from (`clipboard`), and in the printed state the keyboard focus and the chaser's freeze and
// slow cues.
//
// `pad` holds the driver's own pad state and feeds it through engine::Gamepad, as the desktop's GLFW
// poll and the web page's Gamepad API do, then runs one frame.
#include <cmath>
#include <string>

#include "frontends/headless/ScriptDriver.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/input/Gamepad.h"
#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "menu/ReplayMenu.h"
#include "ui/AdviceDisplay.h"
#include "ui/AttemptRecorder.h"
#include "ui/PlayAdvisor.h"
#include "ui/ChaserCues.h"
#include "ui/ReplayPlayer.h"
#include "ui/FocusNavigator.h"

namespace game {
namespace {

using nlohmann::ordered_json;

engine::GamepadState& DriverPad() {
  static engine::GamepadState pad;
  return pad;
}

bool* PadButton(engine::GamepadState& pad, const std::string& name) {
  if (name == "up") return &pad.up;
  if (name == "down") return &pad.down;
  if (name == "left") return &pad.left;
  if (name == "right") return &pad.right;
  if (name == "a") return &pad.a;
  if (name == "b") return &pad.b;
  throw ScriptError("unknown pad button " + ScriptDriver::Shown(name) + " (up, down, left, right, a, b)");
}

void PadCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  engine::GamepadState& pad = DriverPad();
  pad.connected = true;
  if (a[0] == "down" || a[0] == "up") {
    if (a.size() != 2) throw ScriptError("usage: pad down|up BUTTON");
    *PadButton(pad, a[1]) = a[0] == "down";
  } else if (a[0] == "stick") {
    if (a.size() != 3) throw ScriptError("usage: pad stick X Y");
    const double x = ScriptDriver::ParseNumber(a[1], "the stick's x"), y = ScriptDriver::ParseNumber(a[2], "the stick's y");
    if (std::fabs(x) > 1 || std::fabs(y) > 1) throw ScriptError("the stick's x and y must be from -1 to 1");
    pad.stickX = static_cast<float>(x);
    pad.stickY = static_cast<float>(y);
  } else if (a[0] == "unplug") {
    pad = {};
  } else {
    throw ScriptError("pad takes down, up, stick or unplug, not " + ScriptDriver::Shown(a[0]));
  }
  engine::Gamepad::Feed(pad);
  d.Frame();
}

void ClipboardCommand(ScriptDriver&, const std::vector<std::string>& a) {
  std::string text;
  for (const auto& w : a) text += (text.empty() ? "" : " ") + w;
  engine::Application::SetClipboardText(text);
}

// `replay watch CODE`: the menu's Watch replay with CODE pasted (from the main menu); `replay share`:
// the complete screen's Share replay.
void ReplayCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  if (a[0] == "watch") {
    if (a.size() < 2) throw ScriptError("usage: replay watch CODE");
    auto* menu = engine::FindObjectOfType<ReplayMenu>();
    if (!menu) throw ScriptError("replay watch works in the main menu (scene MainMenu)");
    std::string code;
    for (size_t i = 1; i < a.size(); ++i) code += (code.empty() ? "" : " ") + a[i];
    engine::Application::SetClipboardText(code);
    menu->WatchReplay();
  } else if (a[0] == "share") {
    auto* recorder = AttemptRecorder::Find();
    if (!recorder) throw ScriptError("replay share works in the gameplay scene");
    recorder->ShareReplay();
  } else {
    throw ScriptError("replay takes watch or share, not " + ScriptDriver::Shown(a[0]));
  }
  d.Frame();
}

void PrintAids(ordered_json& j) {
  if (const auto* nav = engine::FindObjectOfType<FocusNavigator>()) {
    const engine::Button* b = nav->focused();
    j["focus"] = {{"button", b ? ordered_json(b->gameObject()->name()) : ordered_json(nullptr)},
                  {"shown", nav->frameShown()},
                  {"arrowsSwipe", nav->PlayAreaReachable()}};
  } else {
    j["focus"] = nullptr;
  }
  if (const auto* recorder = AttemptRecorder::Find()) {
    const auto par = recorder->par();
    const auto code = recorder->Code();
    ordered_json events = ordered_json::array();
    for (const ReplayEvent& e : recorder->replay().events)
      events.push_back({{"kind", ReplayEventName(e.kind)}, {"step", e.step}});
    j["attempt"] = {{"par", par ? ordered_json(*par) : ordered_json(nullptr)},
                    {"step", recorder->Step()},
                    {"swipes", recorder->swipesUsed()},
                    {"won", recorder->won()},
                    {"stars", recorder->stars()},
                    {"seed", recorder->replay().seed},
                    {"events", events},
                    {"code", code ? ordered_json(*code) : ordered_json(nullptr)}};
  } else {
    j["attempt"] = nullptr;
  }
  if (const auto* player = ReplayPlayer::Playing()) {
    j["replay"] = {{"level", player->replay()->level},
                   {"events", player->replay()->events.size()},
                   {"next", player->nextEvent()},
                   {"finished", player->finished()}};
  } else {
    j["replay"] = nullptr;
  }
  // The hint: the next swipe of a shortest win from where the player stands now (null mid-turn or
  // when no win is left); the preview while a swipe is aimed.
  if (auto* advisor = PlayAdvisor::Find(); advisor && advisor->ready()) {
    const PlayAdvisor::Advice a = advisor->Hint();
    j["hint"] = a.verdict == PlayAdvisor::Verdict::win ? ordered_json(ScreenDirectionName(*a.swipe)) : ordered_json(nullptr);
    j["hintVerdict"] = std::string(PlayAdvisor::VerdictName(a.verdict));
    // How many swipes the shortest win takes from here, this one included (null without a win).
    j["hintSwipes"] = a.verdict == PlayAdvisor::Verdict::win ? ordered_json(a.swipesToWin) : ordered_json(nullptr);
  } else {
    j["hint"] = nullptr;
  }
  const auto* display = AdviceDisplay::Find();
  if (display && display->preview()) {
    ordered_json cells = ordered_json::array();
    for (const auto& c : display->preview()->cells) cells.push_back({c.x, c.y});
    j["preview"] = {{"heroStop", {display->preview()->heroStop.x, display->preview()->heroStop.y}}, {"cells", cells}};
  } else {
    j["preview"] = nullptr;
  }
  // Stored best results, for the levels that have one.
  ordered_json results = ordered_json::object();
  for (int level = 1; level <= Constants::TOTAL_LEVELS; ++level) {
    const int best = PreferenceManager::GetLevelBest(level), stars = PreferenceManager::GetLevelStars(level);
    if (best > 0 || stars > 0) results[std::to_string(level)] = {{"best", best}, {"stars", stars}};
  }
  j["levelResults"] = results;
  if (const auto* cues = engine::FindObjectOfType<ChaserCues>()) {
    const float left = cues->FreezeLeft();
    int lit = 0;
    for (const auto& dot : cues->freezeRingDots)
      if (dot && dot->activeInHierarchy()) ++lit;
    j["cues"] = {{"freezeLeft", left < 0 ? ordered_json(nullptr) : ordered_json(std::round(left * 100) / 100)},
                 {"freezeRingDots", lit},
                 {"slowed", cues->Slowed()}};
  } else {
    j["cues"] = nullptr;
  }
}

}  // namespace

void AddFeatureCommands(CommandTable& t, std::vector<PrintSection>& sections) {
  t["pad"] = {"pad down|up up|down|left|right|a|b | pad stick X Y | pad unplug", 1, 3, PadCommand};
  t["clipboard"] = {"clipboard TEXT", 1, 64, ClipboardCommand};
  t["replay"] = {"replay watch CODE | replay share", 1, 64, ReplayCommand};
  sections.push_back(PrintAids);
}

}  // namespace game
