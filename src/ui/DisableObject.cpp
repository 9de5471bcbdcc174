// DisableObject: listens to the animator's state entries through a weak reference, so an animator that
// outlives this component simply stops hiding its object.
#include "ui/DisableObject.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace game {

void DisableObject::Awake() {
  if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
  if (!animator) {
    engine::Log::Warning("DisableObject on '" + gameObject()->name() + "': no animator to watch");
    return;
  }
  if (!animator->FindState(stateName))
    engine::Log::Warning("DisableObject on '" + gameObject()->name() + "': the animator has no state '" +
                         stateName + "' (it may be added later)");
  engine::Ref<DisableObject> self(this);
  engine::Ref<engine::Animator> watched = animator;
  animator->OnStateEnter([self, watched](const std::string& state) {
    DisableObject* me = self.Get();
    engine::Animator* a = watched.Get();
    if (me && a && me->enabled() && state == me->stateName) me->OnStateEnter(*a);
  });
}

void DisableObject::OnStateEnter(engine::Animator& entered) { entered.gameObject()->SetActive(false); }

}  // namespace game
