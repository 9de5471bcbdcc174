// BaseTween: the common base of our interface tween components. It carries nothing itself; it lets a
// scene or a tool treat every tween component of an object alike (GetComponents<BaseTween>()).
#pragma once

#include "platform/Component.h"

namespace game {

class BaseTween : public engine::Component {};

}  // namespace game
