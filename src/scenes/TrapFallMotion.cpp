// TrapFallMotion: the glide of the hero's figure over the trap it fell into.
#include "scenes/TrapFallMotion.h"

#include <algorithm>

#include "core/Constants.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace game {

void TrapFallMotion::Start() { restLocal_ = gameObject()->localPosition(); }

void TrapFallMotion::LateUpdate() {
  engine::GameObject* model = gameObject();
  const bool inTrapFall = animator && animator->currentState() == "trapDeath";
  if (!inTrapFall) {
    if (falling_) model->SetLocalPosition(restLocal_);
    falling_ = false;
    return;
  }
  if (!falling_) {
    falling_ = true;
    from_ = model->position();
    to_ = from_;
    float best = 2.0f;  // a trap further than two units away is not the one he fell into
    for (engine::GameObject* trap : engine::FindGameObjectsWithTag(Constants::TAG::trap)) {
      const engine::Vec3 d = trap->position() - from_;
      const float distance = engine::Vec3{d.x, 0, d.z}.Length();
      if (distance < best) {
        best = distance;
        to_ = {trap->position().x, from_.y, trap->position().z};
      }
    }
  }
  const float k = std::clamp(animator->stateTime() / glideSeconds, 0.0f, 1.0f);
  const float eased = k * k * (3 - 2 * k);
  model->SetPosition(from_ + (to_ - from_) * eased);
}

}  // namespace game
