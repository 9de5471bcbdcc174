// DisableObject: hides an animated object when its animator enters one state (an effect that plays its
// "done" state and then goes away).
//
// Our animators have no per-state scripts, so the component names the state it belongs to: `stateName`
// on `animator` (empty: the Animator on this object). When that animator enters the state — by its
// parameters, by the end of another state, or by Play — the animator's object is hidden. A disabled
// DisableObject does nothing. A missing animator or an unknown state is reported when the object wakes.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/presentation/Animator.h"

namespace game {

class DisableObject : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::string stateName;

  void Awake() override;

  // What entering the state does: hides the animator's object.
  void OnStateEnter(engine::Animator& entered);
};

}  // namespace game
