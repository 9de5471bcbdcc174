// Input state: touch list with phases, and key states with per-frame edges.
#include "platform/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input/Gamepad.h"

namespace engine {

namespace {
// A touch lifted in the frame it went down keeps reading as Began (under its own finger id) until the frame
// ends, and reads as Ended for one frame after that.
struct TouchEntry {
  Touch touch;
  bool liftedInFirstFrame = false;
};
struct State {
  std::vector<TouchEntry> touches;
  std::array<bool, size_t(Key::Count)> held{};
  std::array<bool, size_t(Key::Count)> down{};
  std::array<bool, size_t(Key::Count)> up{};
  // Released in the frame it was pressed: the release is shown in the next frame, so that a quick tap
  // reads as pressed in one frame and released in the next, like a touch.
  std::array<bool, size_t(Key::Count)> releaseNextFrame{};
  Vec2 screen{540, 960};
  float pixelRatio = 1;
  unsigned long touchSequence = 0;
};
State& st() {
  static State s;
  return s;
}
// The finger's touch still down (not lifted, not cancelled), if any.
TouchEntry* FindTouch(int id) {
  for (auto& e : st().touches)
    if (e.touch.fingerId == id && !e.liftedInFirstFrame && e.touch.phase != TouchPhase::Ended &&
        e.touch.phase != TouchPhase::Canceled)
      return &e;
  return nullptr;
}
constexpr std::array<std::string_view, size_t(Key::Count)> kKeyNames{"up",    "down", "left", "right",     "escape",
                                                                     "space", "enter", "f11", "r", "z",
                                                                     "backspace", "h", "tab"};
}  // namespace

std::string_view KeyName(Key k) { return kKeyNames[size_t(k)]; }
bool KeyFromName(std::string_view name, Key& out) {
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) {
      out = Key(i);
      return true;
    }
  return false;
}

int Input::touchCount() { return int(st().touches.size()); }
Touch Input::GetTouch(int index) {
  auto& t = st().touches;
  return (index >= 0 && index < int(t.size())) ? t[size_t(index)].touch : Touch{};
}
bool Input::GetKeyDown(Key k) { return st().down[size_t(k)]; }
bool Input::GetKeyUp(Key k) { return st().up[size_t(k)]; }
bool Input::GetKey(Key k) { return st().held[size_t(k)]; }
Vec2 Input::screenSize() { return st().screen; }

float Input::pixelRatio() { return st().pixelRatio; }

// A touch that goes down and up within one frame still shows its Began phase this frame and its Ended
// phase the next, so no phase is ever lost between two frames.
void Input::TouchDown(int id, Vec2 p) {
  if (FindTouch(id)) return;
  st().touches.push_back({{id, p, TouchPhase::Began, p, ++st().touchSequence}, false});
}
void Input::TouchMove(int id, Vec2 p) {
  TouchEntry* e = FindTouch(id);
  if (!e) return;
  e->touch.position = p;
  e->touch.furthest = std::max(e->touch.furthest, (p - e->touch.downPosition).Length());
  if (e->touch.phase != TouchPhase::Began) e->touch.phase = TouchPhase::Moved;
}
void Input::TouchUp(int id, Vec2 p) {
  TouchEntry* e = FindTouch(id);
  if (!e) return;
  e->touch.position = p;
  e->touch.furthest = std::max(e->touch.furthest, (p - e->touch.downPosition).Length());
  if (e->touch.phase == TouchPhase::Began) {
    // Keep the Began phase visible this frame; the end shows next frame.
    e->liftedInFirstFrame = true;
    return;
  }
  e->touch.phase = TouchPhase::Ended;
}
void Input::TouchCancel(int id) {
  if (TouchEntry* e = FindTouch(id)) e->touch.phase = TouchPhase::Canceled;
}
void Input::KeyDown(Key k) {
  if (!st().held[size_t(k)]) st().down[size_t(k)] = true;
  st().held[size_t(k)] = true;
  st().releaseNextFrame[size_t(k)] = false;
}
void Input::KeyUp(Key k) {
  if (!st().held[size_t(k)]) return;
  if (st().down[size_t(k)]) {
    st().releaseNextFrame[size_t(k)] = true;
    return;
  }
  st().up[size_t(k)] = true;
  st().held[size_t(k)] = false;
}
void Input::SetScreenSize(Vec2 s) { st().screen = s; }

void Input::SetPixelRatio(float ratio) { st().pixelRatio = std::isfinite(ratio) && ratio > 0 ? ratio : 1.0f; }

void Input::EndFrame() {
  auto& ts = st().touches;
  std::erase_if(ts, [](const TouchEntry& e) {
    return e.touch.phase == TouchPhase::Ended || e.touch.phase == TouchPhase::Canceled;
  });
  for (auto& e : ts) {
    if (e.liftedInFirstFrame) {
      e.liftedInFirstFrame = false;
      e.touch.phase = TouchPhase::Ended;
    } else if (e.touch.phase == TouchPhase::Began || e.touch.phase == TouchPhase::Moved) {
      e.touch.phase = TouchPhase::Stationary;
    }
  }
  st().down.fill(false);
  st().up.fill(false);
  for (size_t k = 0; k < size_t(Key::Count); ++k) {
    if (!st().releaseNextFrame[k]) continue;
    st().releaseNextFrame[k] = false;
    st().held[k] = false;
    st().up[k] = true;
  }
}

void Input::Reset() {
  Vec2 screen = st().screen;
  const unsigned long sequence = st().touchSequence;
  st() = State{};
  st().screen = screen;
  st().touchSequence = sequence;  // a touch after a reset is still a new one
  Gamepad::Reset();
}

}  // namespace engine
