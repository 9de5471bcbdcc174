// facebookShareApp: the menu's share and login buttons. When it starts it activates the app if the
// social service is up, else starts the service without callbacks.
//
// The share posts a link to the game's App Store page with a fixed title and description. Cancelled or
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
  // The game's App Store id; the deployment puts the real one here.
  static constexpr const char* kAppStoreId = "0000000000";
  static std::string AppStoreLink();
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
