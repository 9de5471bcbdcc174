/*
 * Turns a trigger contact into the power-up's action: whatever enters without an object or the
 * player tag is dropped before the virtual call.
 */
#include "powerups/PowerUps.h"

#include "core/Constants.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace game {

void PowerUps::OnTriggerEnter(engine::BoxCollider& other) {
  engine::GameObject* entering = other.gameObject();
  if (!entering || !entering->CompareTag(Constants::TAG::player)) return;
  PerformAction();
}

void PowerUps::PerformAction() { gameObject()->SetActive(false); }

}  // namespace game
