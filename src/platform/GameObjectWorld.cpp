// GameObject: its world transform, read from the values the object keeps (GameObject.cpp keeps them up
// to date and composes them when a change made them stale).
//
// These live in a file of their own because they are the one place where kept world values replace walks
// up the parents: the tests' and benchmarks' twin of the engine's old walks (tests/support/scans/) is this
// file's counterpart, linked in its place.
#include "platform/GameObject.h"

namespace engine {

Vec3 GameObject::position() const {
  if (worldStale_) ComposeWorld();
  return worldPosition_;
}

Quat GameObject::rotation() const {
  if (worldStale_) ComposeWorld();
  return worldRotation_;
}

Vec3 GameObject::lossyScale() const {
  if (worldStale_) ComposeWorld();
  return worldScale_;
}

}  // namespace engine
