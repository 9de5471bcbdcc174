/*
 * Builds the rate link on each call; the web address wins only when it is set and APP_STORE_ID is
 * empty.
 */
#include "menu/MenuLinks.h"

#include "core/Constants.h"
#include "platform/Application.h"

namespace game {

std::string MenuLinks::StorePage() { return kStorePageBase + std::string(engine::Application::Identifier()); }

std::string MenuLinks::RatePage() {
  if (Constants::APP_STORE_ID.empty() && !Constants::GAME_WEB_ADDRESS.empty()) return Constants::GAME_WEB_ADDRESS;
  return StorePage();
}

}  // namespace game
