// The old scans' twin of the kept world transform (src/platform/GameObjectWorld.cpp): walked up the
// parents at every question, as the engine did before it kept it. The walk composes with the same
// operations as the kept values, so both give the same bits.
//
// Part of the twin of the engine's old full scans (README.md in this folder), linked in place of the
// engine's file by the programs that compare the two.
#include "platform/GameObject.h"

namespace engine {

Vec3 GameObject::position() const {
  if (!parent()) return localPosition();
  return parent()->TransformPoint(localPosition());
}

Quat GameObject::rotation() const {
  if (!parent()) return localRotation();
  return parent()->rotation() * localRotation();
}

Vec3 GameObject::lossyScale() const {
  if (!parent()) return localScale();
  return parent()->lossyScale().Scaled(localScale());
}

}  // namespace engine
