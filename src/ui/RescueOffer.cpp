/*
 * Fills, opens and closes one shared card, and turns its acceptance into a UIManager request. Show
 * stores the kind that Watch later switches on; until a first Show that kind is freeze.
 * ShowRescueRefusal reuses the same widgets without touching the kind or the title, and the next
 * Show undoes its changes.
 */
#include "ui/RescueOffer.h"

#include "core/SoundManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "ui/UIManager.h"

namespace game {

namespace {

void Click() {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundEffects::BTN_CLICK);
}

}  // namespace

RescueOffer::RescueOffer() {
  RegisterMethod("Watch", [this] { Watch(); });
  RegisterMethod("Close", [this] { Close(); });
}

std::string RescueOffer::TitleOf(RescueKind kind) {
  switch (kind) {
    case RescueKind::freeze: return "FREEZE MORVATH?";
    case RescueKind::slow: return "SLOW MORVATH?";
    case RescueKind::solution: return "SEE THE WAY OUT?";
  }
  // Reached only by a value outside the enumerators, which gives an empty title.
  return {};
}

std::string RescueOffer::QuestionOf(RescueKind kind) {
  switch (kind) {
    case RescueKind::freeze: return "Watch an advert to freeze Morvath for 30 s";
    case RescueKind::slow: return "Watch an advert to slow Morvath: one cell less each turn";
    case RescueKind::solution: return "Watch an advert to see this level played through";
  }
  return {};
}

void RescueOffer::Show(RescueKind kind) {
  kind_ = kind;
  refused_ = false;
  if (title) title->SetText(TitleOf(kind));
  if (question) question->SetText(QuestionOf(kind));
  // An earlier refusal may have hidden this button and changed the caption, so both are set again
  // at every opening.
  if (watchButton) watchButton->SetActive(true);
  if (closeCaption) closeCaption->SetText("NO THANKS");
  if (screen) screen->SetActive(true);
}

void RescueOffer::ShowRescueRefusal(const std::string& text) {
  refused_ = true;
  if (question) question->SetText(text);
  if (watchButton) watchButton->SetActive(false);
  if (closeCaption) closeCaption->SetText("OK");
  if (screen) screen->SetActive(true);
}

void RescueOffer::Watch() {
  // Closed before the manager is looked up, so the card goes away even when the request cannot be
  // made.
  if (screen) screen->SetActive(false);
  UIManager* ui = UiManager ? UiManager.Get() : engine::FindObjectOfType<UIManager>();
  if (!ui) {
    engine::Log::Error("RescueOffer: the scene has no UIManager; the rescue is not requested");
    return;
  }
  // The requests make their own click (the solution's none, as it always has).
  switch (kind_) {
    case RescueKind::freeze: ui->ShowRadToFreezeEnemy(); break;
    case RescueKind::slow: ui->SowRadToSlowEnemy(); break;
    case RescueKind::solution: ui->ShowLevelSolutions(); break;
  }
}

void RescueOffer::Close() {
  // No request follows to make the click, so it is played here.
  Click();
  if (screen) screen->SetActive(false);
}

}  // namespace game
