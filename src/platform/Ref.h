// Weak references to engine objects.
//
// Every GameObject and Component owns a small shared "life" token. A Ref<T> keeps the raw pointer and a
// weak pointer to that token, so it reads as empty the moment its target is deleted (at the end of the
// frame in which it was destroyed). Scenes own objects and objects own components; everything that points
// across objects uses a Ref.
#pragma once

#include <cassert>
#include <memory>

namespace engine {

class LifeTracked {
 public:
  LifeTracked() = default;
  LifeTracked(const LifeTracked&) = delete;
  LifeTracked& operator=(const LifeTracked&) = delete;
  std::weak_ptr<void> LifeToken() const { return life_; }

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->LifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing an empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace engine
