// The rescue offers of the gameplay scene's interface: the revive offer with its countdown, the
// extra-moves offer with its watch-advert, retry and cancel buttons, the card that says what the freeze,
// slow or solution advert buys, and the notice that no advert is available. Wired into the HUD
// controller's fields and operations.
#pragma once

#include "platform/GameObject.h"

namespace game {
class UIManager;
}

namespace game::authoring {

struct RescueOffers {
  engine::GameObject* reviveOffer = nullptr;
  engine::GameObject* extraMovesOffer = nullptr;
  engine::GameObject* rescueOffer = nullptr;
  engine::GameObject* noAdNotice = nullptr;
};

// Creates the offers and the notice on `canvas` (in that order, so the notice draws over an open offer),
// all hidden, and sets the controller's reviveScreen, StaminaOffer, movesToAdd, rescueOffer and
// noAdAvailable.
RescueOffers AuthorRescueOffers(engine::GameObject* canvas, UIManager* ui);

}  // namespace game::authoring
