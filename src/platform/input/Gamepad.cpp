// Gamepad: pad state to key presses (see Gamepad.h for the mapping and the stick's hysteresis).
#include "platform/input/Gamepad.h"

#include <cmath>

#include "platform/Input.h"

namespace engine {

namespace {

// The keys a pad can hold, in a fixed order.
enum PadKey { kUp, kDown, kLeft, kRight, kConfirm, kBack, kPadKeys };
constexpr std::array<Key, kPadKeys> kKeys{Key::UpArrow, Key::DownArrow, Key::LeftArrow,
                                          Key::RightArrow, Key::Enter, Key::Escape};

struct PadState {
  std::array<bool, kPadKeys> held{};
  int stick = -1;  // the direction the stick holds (kUp..kRight), or −1
};

PadState& pad() {
  static PadState s;
  return s;
}

// The stick's direction after this feed, with hysteresis around the one it held.
int StickDirection(float x, float y, int held) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  const int strongest = ax >= ay ? (x >= 0 ? kRight : kLeft) : (y >= 0 ? kUp : kDown);
  const float lean = std::fmax(ax, ay);
  if (held >= 0 && held == strongest && lean >= Gamepad::kStickRelease) return held;
  if (lean >= Gamepad::kStickPress) return strongest;
  return -1;
}

void Apply(const std::array<bool, kPadKeys>& wanted) {
  PadState& s = pad();
  for (int k = 0; k < kPadKeys; ++k) {
    if (wanted[size_t(k)] == s.held[size_t(k)]) continue;
    if (wanted[size_t(k)])
      Input::KeyDown(kKeys[size_t(k)]);
    else
      Input::KeyUp(kKeys[size_t(k)]);
    s.held[size_t(k)] = wanted[size_t(k)];
  }
}

}  // namespace

void Gamepad::Feed(const GamepadState& state) {
  if (!state.connected) {
    Disconnect();
    return;
  }
  PadState& s = pad();
  int stick = StickDirection(state.stickX, state.stickY, s.stick);
  // A swing from one direction to another releases the old one in this feed and presses the new one in
  // the next, so the game sees the release (a swipe's commit) on its own.
  if (s.stick >= 0 && stick >= 0 && stick != s.stick) stick = -1;
  s.stick = stick;
  std::array<bool, kPadKeys> wanted{state.up, state.down, state.left, state.right, state.a, state.b};
  if (s.stick >= 0) wanted[size_t(s.stick)] = true;
  Apply(wanted);
}

void Gamepad::Disconnect() {
  Apply({});
  pad().stick = -1;
}

void Gamepad::Reset() { pad() = PadState{}; }

}  // namespace engine
