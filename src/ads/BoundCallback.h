// BoundCallback: the shape shared by the ad wrapper's three callback types — a target object plus one
// of its methods, or (for code that has no object to bind, such as tests and tools) a plain function.
//
// A callback bound to an engine object (a component or a scene object) remembers the object's life
// token and reads as empty once the object is destroyed, so a callback kept in a class-wide slot can
// never call into a dead component. Calling an empty callback is an error: it is logged, naming the
// callback type, and nothing runs.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/Ref.h"

namespace game::detail {

template <class Self, class... Args>
class BoundCallback {
 public:
  using Function = std::function<void(Args...)>;

  BoundCallback() = default;

  template <class T>
    requires std::derived_from<T, engine::LifeTracked>
  BoundCallback(T* target, void (T::*method)(Args...)) {
    if (!target || !method) return;
    life_ = target->LifeToken();
    bound_ = true;
    fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
  }

  // A callback on no object.
  explicit BoundCallback(Function fn) : fn_(std::move(fn)) {}

  bool empty() const { return !fn_ || (bound_ && life_.expired()); }
  explicit operator bool() const { return !empty(); }

  void Invoke(Args... args) const {
    if (!fn_) {
      engine::Log::Error(std::string(Self::kTypeName) + " called while empty; nothing runs");
      return;
    }
    if (bound_ && life_.expired()) {
      engine::Log::Error(std::string(Self::kTypeName) + " called after its target was destroyed; nothing runs");
      return;
    }
    fn_(std::forward<Args>(args)...);
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  Function fn_;
  std::weak_ptr<void> life_;
  bool bound_ = false;
};

}  // namespace game::detail
