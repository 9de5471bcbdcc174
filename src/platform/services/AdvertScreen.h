// AdvertScreen: the full-screen interface of the advert on screen.
//
// Built from the engine's interface widgets on a root object of the persistent scene, so that a scene
// load behind it does not take it away, and drawn above everything else:
//
//   "AdvertScreen"      stretched black panel (catches every pointer; a press on it is a click on the advert)
//     "AdvertTitle"     "Advertisement"
//     "AdvertKind"      the kind ("Rewarded video", "Video", "Interstitial")
//     "AdvertCountdown" whole real seconds left, rounded up; "0" once the advert has run
//     "AdvertClose"     the close button, labelled "Close" (its child "AdvertCloseLabel")
//
// The screen only shows; the service (AdService) decides what pressing its buttons means and drives the
// countdown through SetTimeLeft.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

namespace engine {

class Button;
class GameObject;
class Text;

class AdvertScreen : public Component {
 public:
  static constexpr int kSortOrder = 10000;

  // Creates the screen in the persistent scene. `onClose` and `onClick` are bound to the close button
  // and to the panel.
  static AdvertScreen* Create(std::string_view kindName, float length, std::function<void()> onClose,
                              std::function<void()> onClick);

  void SetTimeLeft(float seconds);
  // Hides the screen at once and destroys it at the end of the frame.
  void Dismiss();

  Text* title() const { return title_; }
  Text* kindLabel() const { return kind_; }
  Text* countdown() const { return countdown_; }
  Button* closeButton() const { return close_; }
  Button* panelButton() const { return panel_; }

 private:
  Text* title_ = nullptr;
  Text* kind_ = nullptr;
  Text* countdown_ = nullptr;
  Button* close_ = nullptr;
  Button* panel_ = nullptr;
};

}  // namespace engine
