// Component: enable flag, scheduled calls by name and routine ownership.
#include "platform/Component.h"


#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace engine {

// The flag changes at once, but callbacks follow only for a born, awake component on an active
// object that is not being destroyed. enabledCalled_ keeps OnEnable and OnDisable strictly paired.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Comes before the early returns, so enabling a component on an inactive object is noted too.
  if (value) Engine::NoteMayStart();
  if (!gameObject_ || destroyed_ || !gameObject_->born_ || gameObject_->destroyPending()) return;
  if (!gameObject_->activeInHierarchy() || !awoken_) return;
  if (value && !enabledCalled_) {
    // Marked before the call: if OnEnable itself calls SetEnabled(false), the nested call finds
    // the mark and delivers OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  // An unknown name is reported here, at the caller, and nothing is scheduled.
  if (!HasMethod(method)) {
    ProgrammerError("Invoke: no method '" + std::string(method) + "' is registered on this component" +
                    (gameObject() ? " (object '" + gameObject()->name() + "')" : std::string()));
    return;
  }
  // The due time is an absolute step number: at step 100, a delay of 25 steps comes due at step
  // 125.
  Engine::ScheduleInvoke(this, method, Time::fixedStepCount() + static_cast<uint64_t>(Time::StepsOf(delaySeconds)));
}

void Component::CancelInvoke(std::string_view method) { Engine::CancelInvokes(this, method); }
void Component::CancelInvoke() { Engine::CancelInvokes(this, {}); }
bool Component::IsInvoking(std::string_view method) const { return Engine::HasInvoke(this, method); }

void Component::CallMethod(std::string_view method) {
  auto it = methods_.find(std::string(method));
  if (it == methods_.end()) {
    ProgrammerError("CallMethod: no method '" + std::string(method) + "' is registered on this component");
    return;
  }
  {
    // Registering the same name again assigns over the stored function, which must not happen to
    // the one being run.
    auto fn = it->second;  // copy: the call may register methods
    fn();
  }
}

RoutineId Component::StartRoutine(Routine routine) { return Engine::AddRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { Engine::StopRoutine(this, id); }
void Component::StopAllRoutines() { Engine::StopRoutines(this); }

}  // namespace engine
