// Gamepad: one pad's state, as a front end reads it each frame, turned into the keys the game already
// understands.
//
// The game reads no pad of its own. Each front end (GLFW's gamepad mapping on the desktop, the browser's
// Gamepad API on the web, the driver's `pad` command) fills a GamepadState once per frame, before the
// frame runs, and hands it to Gamepad::Feed. Feed compares it with the state of the previous feed and
// presses or releases keys on Input:
//   D-pad or left stick  ->  the arrow keys (a swipe in play, focus movement on panels and menus)
//   A                    ->  Enter (confirm the focused button)
//   B                    ->  Escape (back; pause and resume in play)
// The stick counts as a direction once it leans past kStickPress along its stronger axis and lets go
// only when it comes back under kStickRelease, so a stick resting near the threshold does not chatter;
// a swing straight from one direction to another releases the old one in that feed and presses the new
// one in the next. A pad that goes away
// (Disconnect, or a feed with `connected` false) releases everything it held, so no key stays stuck.
#pragma once

#include <array>

namespace engine {

struct GamepadState {
  bool connected = false;
  bool up = false, down = false, left = false, right = false;  // the D-pad
  bool a = false, b = false;
  float stickX = 0, stickY = 0;  // left stick, −1..1, y up
};

class Gamepad {
 public:
  static constexpr float kStickPress = 0.5f;
  static constexpr float kStickRelease = 0.3f;

  static void Feed(const GamepadState& state);
  static void Disconnect();
  // Back to no pad and nothing held (tests, scene-independent start-up).
  static void Reset();
};

}  // namespace engine
