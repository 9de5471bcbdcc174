/*
 * Answers the rating popup through two handlers registered by name; confirming opens the page,
 * stores the flag, then reuses the decline handler to hide the popup.
 */
#include "menu/RateUs.h"

#include "core/PreferenceManager.h"
#include "menu/MenuLinks.h"
#include "platform/Application.h"
#include "platform/GameObject.h"

namespace game {

RateUs::RateUs() {
  RegisterMethod("RateUsConfirmed", [this] { RateUsConfirmed(); });
  RegisterMethod("RateUsDecline", [this] { RateUsDecline(); });
}

void RateUs::RateUsConfirmed() {
  engine::Application::OpenURL(MenuLinks::RatePage());
  PreferenceManager::SetRateUs();
  RateUsDecline();
}

void RateUs::RateUsDecline() { gameObject()->SetActive(false); }

}  // namespace game
