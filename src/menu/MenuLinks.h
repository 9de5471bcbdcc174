// The web pages the menus open: the game's store page (the rate buttons) and the privacy page. Links are
// opened through the platform's URL opener, which checks them and never goes through a shell.
#pragma once

#include <string>

namespace game {

class MenuLinks {
 public:
  static constexpr const char* kStorePageBase = "https://play.google.com/store/apps/details?id=";
  // The store's app-details page with `id` set to the application identifier.
  static std::string StorePage();
  // What the rate buttons open: the store page, except where the game is played from its web address
  // with no store id set (the browser build): then that address, as no store page is the game's there.
  static std::string RatePage();
};

}  // namespace game
