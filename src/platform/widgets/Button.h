// Button: an interface control that runs its bound operations when pressed.
//
// Bindings run in the order they were added. A binding is either a function or a (component, method
// name) pair reached through Component::CallMethod — the form scenes use to wire a button to a game
// operation by name. Press() is what a click (UiPointerUp over the button) and the headless driver's
// "press" do: it runs the bindings only while the button's object is active in the hierarchy, the Button
// component is enabled and `interactable` is set, and reports whether it ran them. A binding to a component
// that has been destroyed, or to a method it never registered, is skipped with an error naming both.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {

class Button : public Component {
 public:
  bool interactable = true;

  // Replaces every binding with this one function.
  void SetOnClick(std::function<void()> fn);
  void AddOnClick(std::function<void()> fn);
  // Adds a binding to a registered method of `target` (checked when pressed, so wiring order is free).
  void Bind(Component* target, std::string method);
  void ClearBindings() { bindings_.clear(); }
  size_t bindingCount() const { return bindings_.size(); }

  // True when the button can be pressed now.
  bool pressable() const { return interactable && isActiveAndEnabled(); }
  // Runs the bindings if pressable; returns whether it did.
  bool Press();

 private:
  struct Binding {
    std::function<void()> fn;
    Ref<Component> target;
    std::string method;
  };
  std::vector<Binding> bindings_;
};

}  // namespace engine
