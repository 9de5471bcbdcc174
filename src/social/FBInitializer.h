// FBInitializer: a second, simpler starter of the social service. When its object first becomes active
// it starts the service, or, if the service is already started, reports app activation. A failed start
// is only logged; it is not retried.
#pragma once

#include "platform/Component.h"

namespace game {

class FBInitializer : public engine::Component {
 public:
  void Awake() override;

  void InitCallback();
  // The service's visibility callback (a dialog covering the game, or closing); nothing to do.
  void OnHideUnity(bool isGameShown);
};

}  // namespace game
