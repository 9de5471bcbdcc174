// PointerSurface: an interface object that reports pointer-down and pointer-up events on itself.
//
// The player's touch area is one: a stretched Widget with a PointerSurface whose callbacks the scene wires
// to the game's finger-down / finger-up handlers. UiPointerDown (Canvas.h) delivers the down to the topmost
// surface under the pointer and remembers it; the matching UiPointerUp goes to that same surface wherever
// the pointer is lifted. Events reach the callbacks only while the surface is active and enabled.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace engine {

class PointerSurface : public Component {
 public:
  // Adds a callback (several may listen; they run in the order added).
  void OnPointerDown(std::function<void()> fn) { if (fn) down_.push_back(std::move(fn)); }
  void OnPointerUp(std::function<void()> fn) { if (fn) up_.push_back(std::move(fn)); }
  void ClearCallbacks() { down_.clear(); up_.clear(); }

  // Delivery (the dispatcher in Canvas.cpp, the headless driver, tests). Returns whether it was delivered.
  bool SendPointerDown() { return Send(down_); }
  bool SendPointerUp() { return Send(up_); }

 private:
  bool Send(const std::vector<std::function<void()>>& fns) {
    if (!isActiveAndEnabled()) return false;
    auto copy = fns;
    for (auto& f : copy) f();
    return true;
  }
  std::vector<std::function<void()>> down_, up_;
};

}  // namespace engine
