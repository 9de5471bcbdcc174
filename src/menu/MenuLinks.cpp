/*
 * Appends the application identifier to the fixed store page base.
 */
#include "menu/MenuLinks.h"

#include "platform/Application.h"

namespace game {

std::string MenuLinks::StorePage() { return kStorePageBase + std::string(engine::Application::Identifier()); }

}  // namespace game
