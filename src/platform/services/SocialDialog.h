// SocialDialog: the in-game dialog in which the player confirms or cancels a login or a share.
//
// Built from the engine's interface widgets on a root object of the persistent scene (a scene load
// behind it does not take it away) and drawn above the game:
//
//   "SocialDialog"          stretched dimmed panel (catches every pointer)
//     "SocialDialogTitle"   what is asked ("Log in" or the share's title)
//     "SocialDialogText"    the details (the permissions, or the share's description and link)
//     "SocialDialogConfirm" the confirm button ("Continue" or "Share"; its child "SocialDialogConfirmLabel")
//     "SocialDialogCancel"  the cancel button, "Cancel" (its child "SocialDialogCancelLabel")
//
// The dialog only shows; the service decides what the buttons mean.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

namespace engine {

class Button;
class Text;

class SocialDialog : public Component {
 public:
  static constexpr int kSortOrder = 9000;

  static SocialDialog* Create(const std::string& title, const std::string& text, const std::string& confirmCaption,
                              std::function<void()> onConfirm, std::function<void()> onCancel);
  // Hides the dialog at once and destroys it at the end of the frame.
  void Dismiss();

  Text* title() const { return title_; }
  Text* text() const { return text_; }
  Button* confirmButton() const { return confirm_; }
  Button* cancelButton() const { return cancel_; }

 private:
  Text* title_ = nullptr;
  Text* text_ = nullptr;
  Button* confirm_ = nullptr;
  Button* cancel_ = nullptr;
};

}  // namespace engine
