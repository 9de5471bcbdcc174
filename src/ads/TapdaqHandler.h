// TapdaqHandler: the advert start-up component.
//
// Placed on a scene object that survives scene changes. When its object first becomes active it marks
// the object to survive, makes sure the wrapper exists (and so is subscribed) and starts the service
// through it. Nothing stops a second copy from starting the service again if its scene is loaded again;
// the service takes a second start in its stride. It also offers the end screens one clean-up
// operation, and scene controls a plain video request. Both are registered by name for button bindings.
#pragma once

#include "ads/AdSizes.h"
#include "ads/AdTypes.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class TapdaqHandler : public engine::Component {
 public:
  // The menu's promotion object (authored; nothing in the game activates it).
  engine::Ref<engine::GameObject> mainMenuCPObject;

  TapdaqHandler();

  void Awake() override;

  // Deactivates mainMenuCPObject; nothing happens when none is assigned.
  void CloseMenuAd();
  // Requests a plain video.
  void RequestAd();

 private:
  // The handlers given to the wrapper at start-up. Availability is read through the wrapper's flags, and
  // nothing waits for the service to be ready, so neither does anything.
  void OnAdAvailable(AdTypes ad, AdSizes size);
  void OnTapdaqReady();
};

}  // namespace game
