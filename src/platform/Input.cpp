// Input state: touch list with phases, and key states with per-frame edges.
#include "platform/Input.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
struct State {
  std::vector<Touch> touches;
  std::array<bool, size_t(Key::Count)> held{};
  std::array<bool, size_t(Key::Count)> down{};
  std::array<bool, size_t(Key::Count)> up{};
  Vec2 screen{540, 960};
};
State& st() {
  static State s;
  return s;
}
Touch* FindTouch(int id) {
  for (auto& t : st().touches)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}
constexpr std::array<std::string_view, size_t(Key::Count)> kKeyNames{"up", "down", "left", "right", "escape",
                                                                     "space", "enter", "f11"};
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
  return (index >= 0 && index < int(t.size())) ? t[size_t(index)] : Touch{};
}
bool Input::GetKeyDown(Key k) { return st().down[size_t(k)]; }
bool Input::GetKeyUp(Key k) { return st().up[size_t(k)]; }
bool Input::GetKey(Key k) { return st().held[size_t(k)]; }
Vec2 Input::screenSize() { return st().screen; }

// A touch that goes down and up within one frame still shows its Began phase this frame and its Ended
// phase the next, so no phase is ever lost between two frames.
void Input::TouchDown(int id, Vec2 p) {
  if (FindTouch(id)) return;
  st().touches.push_back({id, p, TouchPhase::Began});
}
void Input::TouchMove(int id, Vec2 p) {
  Touch* t = FindTouch(id);
  if (!t) return;
  t->position = p;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}
void Input::TouchUp(int id, Vec2 p) {
  Touch* t = FindTouch(id);
  if (!t) return;
  t->position = p;
  if (t->phase == TouchPhase::Began) {
    // Keep the Began phase visible this frame; the end shows next frame.
    t->fingerId = -1 - id;  // park it under a private id until EndFrame converts it
    return;
  }
  t->phase = TouchPhase::Ended;
}
void Input::TouchCancel(int id) {
  if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Canceled;
}
void Input::KeyDown(Key k) {
  if (!st().held[size_t(k)]) st().down[size_t(k)] = true;
  st().held[size_t(k)] = true;
}
void Input::KeyUp(Key k) {
  if (st().held[size_t(k)]) st().up[size_t(k)] = true;
  st().held[size_t(k)] = false;
}
void Input::SetScreenSize(Vec2 s) { st().screen = s; }

void Input::EndFrame() {
  auto& ts = st().touches;
  std::erase_if(ts, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : ts) {
    if (t.fingerId < 0) {
      t.fingerId = -1 - t.fingerId;
      t.phase = TouchPhase::Ended;  // lifted during its first frame
    } else if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) {
      t.phase = TouchPhase::Stationary;
    }
  }
  st().down.fill(false);
  st().up.fill(false);
}

void Input::Reset() {
  Vec2 screen = st().screen;
  st() = State{};
  st().screen = screen;
}

}  // namespace engine
