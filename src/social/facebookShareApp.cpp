/*
 * Handles login and link sharing through the social service. Login and ShareonFaceBook are
 * registered by name, and each sends a request whose result comes back later to OnLogin or
 * OnShareResult. ShareLink picks the address that a share posts.
 */
#include "social/facebookShareApp.h"

#include "core/Constants.h"
#include "menu/MenuLinks.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/services/SocialService.h"

namespace game {

std::string facebookShareApp::AppStoreLink() { return "https://apps.apple.com/app/id" + Constants::APP_STORE_ID; }

std::string facebookShareApp::ShareLink() {
  // The id is tested first because AppStoreLink appends it unchecked, and an empty one would give
  // an address ending in a bare "id".
  if (!Constants::APP_STORE_ID.empty()) return AppStoreLink();
  if (!Constants::GAME_WEB_ADDRESS.empty()) return Constants::GAME_WEB_ADDRESS;
  return MenuLinks::StorePage();
}

facebookShareApp::facebookShareApp() {
  RegisterMethod("Login", [this] { Login(); });
  RegisterMethod("ShareonFaceBook", [this] { ShareonFaceBook(); });
}

void facebookShareApp::Start() {
  if (engine::SocialService::IsInitialized()) {
    engine::SocialService::ActivateApp();
  } else {
    engine::SocialService::Init();
  }
}

void facebookShareApp::Login() {
  // The answer can arrive after the menu object is gone, and is then dropped.
  engine::Ref<facebookShareApp> self(this);
  engine::SocialService::LogInWithReadPermissions({}, [self](const engine::SocialResult& result) {
    if (self) self->OnLogin(result);
  });
}

void facebookShareApp::OnLogin(const engine::SocialResult& /*result*/) {
  // The outcome is taken from the service's login state; the result passed in is not read.
  if (engine::SocialService::IsLoggedIn()) {
    // Read as the service hands it over; it is neither kept nor written anywhere.
    [[maybe_unused]] const auto token = engine::SocialService::CurrentAccessToken();
  } else {
    engine::Log::Error("Cancelled Login");
  }
}

void facebookShareApp::ShareonFaceBook() {
  engine::ShareLinkContent content;
  content.contentURL = ShareLink();
  content.contentTitle = kShareTitle;
  content.contentDescription = kShareDescription;
  engine::Ref<facebookShareApp> self(this);
  engine::SocialService::ShareLink(content, [self](const engine::SocialResult& result) {
    if (self) self->OnShareResult(result);
  });
}

void facebookShareApp::OnShareResult(const engine::SocialResult& result) {
  // A cancelled share may carry no error text, so either sign is enough to log it.
  if (result.cancelled || !result.error.empty()) engine::Log::Info(" Shareable Link Erroer" + result.error);
}

}  // namespace game
