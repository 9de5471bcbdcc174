// facebookShareApp: the menu's share and login buttons. When it starts it activates the app if the
// social service is up, else starts the service without callbacks.
//
// The share posts a link to the game (ShareLink) with a fixed title and description. Cancelled or
// failed shares and logins are logged and nothing else happens. The access token read after a login is
// neither stored nor logged.
#pragma once

#include <string>

#include "platform/Component.h"

namespace engine {
struct SocialResult;
}

namespace game {

class facebookShareApp : public engine::Component {
 public:
  // The App Store page of Constants::APP_STORE_ID.
  static std::string AppStoreLink();
  // The link a share posts: the App Store page when a store id is set, else the game's web address
  // when there is one, else the game's Google Play page.
  static std::string ShareLink();
  static constexpr const char* kShareTitle = "Morvath's Mobile app";
  static constexpr const char* kShareDescription = "Play the app on IOS/Android";

  facebookShareApp();

  void Start() override;

  void Login();
  void OnLogin(const engine::SocialResult& result);
  void ShareonFaceBook();
  void OnShareResult(const engine::SocialResult& result);
};

}  // namespace game
