// Button: bindings and the press rules.
#include "platform/widgets/Button.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace engine {

void Button::SetOnClick(std::function<void()> fn) {
  bindings_.clear();
  // An empty function leaves the button with no bindings: the old ones are already gone and
  // AddOnClick ignores the new one.
  AddOnClick(std::move(fn));
}

void Button::AddOnClick(std::function<void()> fn) {
  if (fn) bindings_.push_back({std::move(fn), nullptr, {}});
}

void Button::Bind(Component* target, std::string method) {
  if (!target || method.empty()) {
    Log::Error("Button '" + (gameObject() ? gameObject()->name() : std::string("?")) +
               "': binding needs a component and a method name");
    return;
  }
  if (!target->HasMethod(method))
    ProgrammerError("Button '" + (gameObject() ? gameObject()->name() : std::string("?")) + "' is bound to '" + method +
                    "', which object '" + (target->gameObject() ? target->gameObject()->name() : std::string("?")) +
                    "' does not register");
  // The empty fn marks this as a method binding; Press tests fn first and looks at target and
  // method only when it is empty.
  bindings_.push_back({nullptr, Ref<Component>(target), std::move(method)});
}

bool Button::Press() {
  if (!pressable()) return false;
  // Copy: a binding may rebind this button or destroy its object.
  std::vector<Binding> bindings = bindings_;
  Ref<Button> self(this);
  for (const Binding& b : bindings) {
    if (b.fn) {
      b.fn();
      continue;
    }
    // Resolved here and not before the loop, since a binding that ran earlier may have destroyed
    // this target.
    Component* target = b.target.Get();
    if (!target) {
      Log::Error("Button '" + gameObject()->name() + "': the component bound to '" + b.method + "' is gone");
      continue;
    }
    if (!target->HasMethod(b.method)) {
      Log::Error("Button '" + gameObject()->name() + "': object '" +
                 (target->gameObject() ? target->gameObject()->name() : std::string("?")) +
                 "' has no method '" + b.method + "'");
      continue;
    }
    target->CallMethod(b.method);
    if (!self) break;
  }
  // Says that the press was accepted, not that anything ran: the result is also true with no
  // bindings or when those present were skipped. UiPointerUp hands it on.
  return true;
}

}  // namespace engine
