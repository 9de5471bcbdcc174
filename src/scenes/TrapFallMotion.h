// TrapFallMotion: carries the hero's figure back over the trap it fell into.
//
// The trap stops the hero a fifth of a second after he enters it, so he comes to rest past its middle;
// the fall drawn on the spot would drop him through the floor beside the pit. While the hero's animator
// is in its trap-death state this component, on the hero's model (the object that only draws him), glides
// the model over the nearest trap's centre in the first moments of the fall; in any other state it keeps
// the model where the author put it. It is presentation only: the hero's object, its volumes and every
// number of the game stay as they are — only the drawn figure moves.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/presentation/Animator.h"

namespace game {

class TrapFallMotion : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // the hero's
  float glideSeconds = 0.6f;               // simulation time to reach the pit's centre

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vec3 restLocal_{};
  bool falling_ = false;
  engine::Vec3 from_{}, to_{};
};

}  // namespace game
