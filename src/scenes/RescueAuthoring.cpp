// Layout of the rescue offers on the portrait canvas (1080 × 1920). Each offer is a dimmed full-screen
// panel: a title, what is offered, and its buttons in the lower half — the advert button above, the way
// out below it. Buttons reach the controller by operation name, as every panel button of the scene does.
#include "scenes/RescueAuthoring.h"

#include "platform/Math.h"
#include "scenes/SceneAuthoring.h"
#include "ui/RevivePanel.h"
#include "ui/StaminaPanel.h"
#include "ui/UIManager.h"

namespace game::authoring {

namespace {

using engine::Color;
using engine::GameObject;

const Color kOfferBackground{0, 0, 0, 0.8f};

// A hidden full-screen offer with its title. Hidden before anything is added, so that nothing on it
// wakes until the offer first opens.
GameObject* Offer(GameObject* canvas, const char* name, const char* title) {
  GameObject* panel = FullScreenPanel(canvas, name, kOfferBackground);
  panel->SetActive(false);
  Label(panel, std::string(name) + " Title", title, {0.5f, 0.7f}, {900, 200}, 80);
  return panel;
}

// A button bound to one of the controller's operations.
engine::Button* OperationButton(GameObject* parent, const char* name, const char* caption, engine::Vec2 anchor,
                                engine::Component* target, const char* operation) {
  engine::Button* button = ButtonWidget(parent, name, caption, anchor, {520, 150}, {});
  button->ClearBindings();
  button->Bind(target, operation);
  return button;
}

}  // namespace

RescueOffers AuthorRescueOffers(GameObject* canvas, UIManager* ui) {
  RescueOffers offers;

  // The revive offer: the seconds left under the title; revive for an advert, or give up.
  GameObject* revive = Offer(canvas, "Revive Offer", "REVIVE?");
  ui->reviveReason = ReasonLabel(revive, "Revive Reason");
  engine::Text* reviveCount = Label(revive, "Revive Countdown", "5", {0.5f, 0.55f}, {300, 160}, 120);
  OperationButton(revive, "Revive Button", "REVIVE (WATCH AD)", {0.5f, 0.35f}, ui, "ShowRadToRevive");
  OperationButton(revive, "Revive Cancel Button", "NO THANKS", {0.5f, 0.23f}, ui, "OnReviveScreenCancelBtnPressed");
  auto* revivePanel = revive->AddComponent<RevivePanel>();
  revivePanel->countDown = reviveCount;
  ui->reviveScreen = revive;
  offers.reviveOffer = revive;

  // The extra-moves offer: how many moves it adds; watch an advert for them, or retry the level, or give
  // up. Only one of the first two shows, depending on whether an advert is loaded.
  GameObject* stamina = Offer(canvas, "Extra Moves Offer", "MORE MOVES?");
  ui->staminaReason = ReasonLabel(stamina, "Extra Moves Reason");
  ui->movesToAdd = Label(stamina, "Moves To Add", "", {0.5f, 0.55f}, {300, 120}, 72);
  ui->movesToAddCaption = Label(stamina, "Moves To Add Caption", "extra moves", {0.5f, 0.49f}, {600, 80}, 44);
  engine::Button* watch =
      OperationButton(stamina, "Watch Video Button", "WATCH AD", {0.5f, 0.35f}, ui, "WatchRadToIncreaseStamina");
  auto* staminaPanel = stamina->AddComponent<StaminaPanel>();
  engine::Button* retry = OperationButton(stamina, "Retry Button", "RETRY", {0.5f, 0.35f}, staminaPanel, "RetryLevelEvent");
  OperationButton(stamina, "Extra Moves Cancel Button", "NO THANKS", {0.5f, 0.23f}, ui, "OnStaminaScreenCancelBtnPressed");
  staminaPanel->watchVideoBtn = watch->gameObject();
  staminaPanel->retryBtn = retry->gameObject();
  ui->StaminaOffer = stamina;
  offers.extraMovesOffer = stamina;

  // The notice: a banner above the offers' titles, below the HUD.
  GameObject* notice = Panel(canvas, "No Ad Available", {0.5f, 0.82f}, {960, 160}, {0, 0}, Color{0.1f, 0.1f, 0.1f, 0.92f});
  notice->SetActive(false);
  ui->noAdAvailableText =
      Label(notice, "No Ad Available Text", "No video available right now. Try again later.", {0.5f, 0.5f}, {920, 140}, 44);
  ui->noAdAvailable = notice;
  offers.noAdNotice = notice;
  return offers;
}

}  // namespace game::authoring
