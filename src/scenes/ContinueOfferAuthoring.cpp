/*
 * Builds the panel that offers to continue, and wires its two buttons, captions and text to a
 * ContinueOffer component, which gets the menu as well.
 */
#include "scenes/ContinueOfferAuthoring.h"

#include "menu/ContinueOffer.h"
#include "menu/MainMenu.h"
#include "scenes/SceneAuthoring.h"

namespace game::authoring {

// The component sits on its own object outside the panel, so hiding the panel does not deactivate
// it. The loading screen is looked up by name here, so it has to be created before this call.
void AuthorContinueOffer(engine::Scene& scene, engine::GameObject* canvas, MainMenu* menu) {
  auto* offer = scene.CreateObject("Continue Offer")->AddComponent<ContinueOffer>();
  offer->menu = menu;
  engine::GameObject* panel = FullScreenPanel(canvas, "Continue Panel", engine::Color{0.07f, 0.09f, 0.16f, 0.95f});
  Label(panel, "Continue Title", "WELCOME BACK", {0.5f, 0.7f}, {900, 140}, 72);
  offer->text = Label(panel, "Continue Text", "", {0.5f, 0.56f}, {960, 360}, 48);
  engine::Button* yes = ButtonWidget(panel, "Continue Yes", "CONTINUE", {0.5f, 0.4f}, {520, 150}, {});
  yes->ClearBindings();
  yes->Bind(offer, "Accept");
  engine::Button* no = ButtonWidget(panel, "Continue No", "NOT NOW", {0.5f, 0.29f}, {520, 130}, {});
  no->ClearBindings();
  no->Bind(offer, "Decline");
  offer->yesButton = yes->gameObject();
  // The caption is taken from the button's first child; without one it stays unset.
  if (engine::GameObject* label = yes->gameObject()->Child(0)) offer->yesCaption = label->GetComponent<engine::Text>();
  if (engine::GameObject* label = no->gameObject()->Child(0)) offer->noCaption = label->GetComponent<engine::Text>();
  panel->SetActive(false);
  offer->panel = panel;
  offer->loadingScreen = engine::FindObjectByName("Loading Screen", true);
}

}  // namespace game::authoring
