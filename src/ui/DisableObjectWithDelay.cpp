// DisableObjectWithDelay: a scheduled call by name, renewed on every activation.
#include "ui/DisableObjectWithDelay.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace game {

// Invoke and CancelInvoke find the method by this name, so the strings must match.
DisableObjectWithDelay::DisableObjectWithDelay() { RegisterMethod("HideObject", [this] { HideObject(); }); }

void DisableObjectWithDelay::OnEnable() {
  if (Delay < 0)
    engine::Log::Warning("DisableObjectWithDelay on '" + gameObject()->name() + "': Delay " + std::to_string(Delay) +
                         " s is negative; hiding without waiting");
  // With Delay 3, an object shown at 0 s and again at 2 s drops the call due at 3 s and hides at 5
  // s.
  CancelInvoke("HideObject");
  Invoke("HideObject", static_cast<float>(Delay < 0 ? 0 : Delay));
}

void DisableObjectWithDelay::HideObject() { gameObject()->SetActive(false); }

}  // namespace game
