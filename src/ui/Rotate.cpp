// Rotate: the turn is composed on the object's own side of its rotation (local axes).
#include "ui/Rotate.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace game {

void Rotate::Update() {
  engine::Vec3 step = rotateAngle * (engine::Time::deltaTime() * speed);
  gameObject()->SetLocalRotation(gameObject()->localRotation() * engine::Quat::Euler(step));
}

}  // namespace game
