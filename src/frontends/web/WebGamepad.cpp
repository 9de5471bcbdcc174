// WebGamepad: the browser's Gamepad API read into engine::Gamepad once a frame.
//
// A browser lists no pad until the player touches one (its "gamepadconnected" event, which also comes for
// a pad plugged in before the page loaded, at its first button press). So the page polls nothing until a
// pad has been announced; from then on every frame samples navigator.getGamepads() through Emscripten's
// gamepad calls and reads the first connected pad:
//   - "standard" mapping (the layout browsers give every pad they know): buttons 12-15 are the D-pad,
//     button 0 (bottom face) is A, button 1 (right face) is B, axes 0 and 1 are the left stick;
//   - any other mapping: the browser does not know where that pad's buttons are, so only what nearly
//     every pad has in the same place is read: axes 0 and 1 as the stick, buttons 0 and 1 as A and B.
//     The connect line in the log says so.
// The stick's y grows downwards in the browser as in GLFW, so it is turned to the engine's y up. The dead
// zone, the hysteresis and "a swipe on release" are engine::Gamepad's, exactly as on the desktop.
//
// When the pad goes away (its slot empty or no longer connected), one disconnected state is fed, which
// releases whatever the pad held; then the page feeds nothing until a pad is back, so the test hook's own
// `pad` command (which feeds engine::Gamepad too) is not undone every frame by a page with no pad.
#include "frontends/web/WebGamepad.h"

#include <emscripten/html5.h>

#include <cstring>
#include <string>

#include "platform/Log.h"
#include "platform/input/Gamepad.h"

namespace game {
namespace {

// The buttons and axes of a pad whose mapping is "standard", as browsers number them.
enum StandardButton { kButtonA = 0, kButtonB = 1, kDpadUp = 12, kDpadDown = 13, kDpadLeft = 14, kDpadRight = 15 };
enum StandardAxis { kLeftStickX = 0, kLeftStickY = 1 };

struct PadPoll {
  bool announced = false;  // a pad has been announced since the page loaded
  bool feeding = false;    // the last poll fed a connected pad
  EmscriptenGamepadEvent sample;  // about 1.5 KB: kept here rather than on the stack
};

PadPoll& Poll() {
  static PadPoll poll;
  return poll;
}

bool IsStandard(const EmscriptenGamepadEvent& g) { return std::strcmp(g.mapping, "standard") == 0; }

bool Button(const EmscriptenGamepadEvent& g, int i) { return i < g.numButtons && g.digitalButton[i] != 0; }

float Axis(const EmscriptenGamepadEvent& g, int i) { return i < g.numAxes ? static_cast<float>(g.axis[i]) : 0.0f; }

engine::GamepadState Read(const EmscriptenGamepadEvent& g) {
  engine::GamepadState pad;
  pad.connected = true;
  pad.a = Button(g, kButtonA);
  pad.b = Button(g, kButtonB);
  pad.stickX = Axis(g, kLeftStickX);
  pad.stickY = -Axis(g, kLeftStickY);
  if (IsStandard(g)) {
    pad.up = Button(g, kDpadUp);
    pad.down = Button(g, kDpadDown);
    pad.left = Button(g, kDpadLeft);
    pad.right = Button(g, kDpadRight);
  }
  return pad;
}

EM_BOOL OnConnected(int, const EmscriptenGamepadEvent* e, void*) {
  Poll().announced = true;
  if (IsStandard(*e)) {
    engine::Log::Info(std::string("gamepad connected: ") + e->id);
  } else {
    engine::Log::Info(std::string("gamepad connected: ") + e->id +
                      "; it has no standard mapping, so only its first stick and its first two buttons (as A and B) "
                      "are read");
  }
  return EM_FALSE;
}

EM_BOOL OnDisconnected(int, const EmscriptenGamepadEvent* e, void*) {
  engine::Log::Info(std::string("gamepad disconnected: ") + e->id);
  return EM_FALSE;
}

}  // namespace

void InstallWebGamepad() {
  // A browser without the Gamepad API answers "not supported"; the game then simply has no pad.
  emscripten_set_gamepadconnected_callback(nullptr, EM_FALSE, OnConnected);
  emscripten_set_gamepaddisconnected_callback(nullptr, EM_FALSE, OnDisconnected);
}

void PollWebGamepad() {
  PadPoll& p = Poll();
  if (!p.announced) return;
  engine::GamepadState pad;
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count && !pad.connected; ++i) {
      if (emscripten_get_gamepad_status(i, &p.sample) != EMSCRIPTEN_RESULT_SUCCESS || !p.sample.connected) continue;
      pad = Read(p.sample);
    }
  }
  if (pad.connected || p.feeding) engine::Gamepad::Feed(pad);
  p.feeding = pad.connected;
}

}  // namespace game
