// ReplayMenu: the main menu's "Watch replay". It reads the code the player copied (the clipboard),
// checks it — a code that is not one, is mistyped, names a level the game does not have, or was made on
// a board that has changed since — and either says plainly what is wrong (nothing else changes: no level
// starts, nothing is stored) or hands the replay to the gameplay scene and starts its level.
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class ReplayMenu : public engine::Component {
 public:
  engine::Ref<engine::GameObject> notice;
  engine::Ref<engine::Text> noticeText;
  engine::Ref<engine::GameObject> loadingScreen;

  ReplayMenu();

  void WatchReplay();
  // Watches `code`; answers the message shown when it cannot be watched, or an empty text.
  std::string Watch(std::string_view code);
  void CloseNotice();
};

}  // namespace game
