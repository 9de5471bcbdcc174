#include "ui/UIManager.h"

#include "core/Constants.h"
#include "core/SoundManager.h"
#include "moves/MovesController.h"
#include "platform/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Widget.h"
#include "ui/TutorialManager.h"

namespace game {

namespace {

void Play(SoundEffects effect) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(effect);
}

void HideSwipeTutorial() {
  if (auto* tutorials = engine::FindObjectOfType<TutorialManager>()) {
    tutorials->EnableTutorial1(false);
    tutorials->EnableTutorial2(false);
  }
}

// The extra-moves amount: STAMINA_PERCENTAGE_TO_INCREASE percent of the budget, at least 1.
int ExtraMoves() {
  const int raw = static_cast<int>(Constants::LEVEL_MOVES * static_cast<float>(Constants::STAMINA_PERCENTAGE_TO_INCREASE));
  return raw >= 100 ? raw / 100 : 1;
}

}  // namespace

UIManager::UIManager() {
  RegisterMethod("DisableMoveDeduction", [this] { DisableMoveDeduction(); });
  RegisterMethod("ShowLevelComplete", [this] { ShowLevelComplete(); });
  RegisterMethod("InvokeLevelFailed", [this] { InvokeLevelFailed(); });
  RegisterMethod("UndoMove", [this] { UndoMove(); });
}

void UIManager::UpdateMoves(const std::string& playerMove) {
  if (!moves) return;
  moves->SetText("<color=green>" + playerMove + "</color>");
}

void UIManager::PlayMoveDeductionAnimation() {
  if (!moveAnimator) return;
  engine::GameObject* label = moveAnimator.Get();
  label->SetLocalPosition({133, 4, 0});
  label->SetActive(true);
  if (auto* widget = label->GetComponent<engine::Widget>()) engine::Tween::Fade(widget, 0, 0.7f);
  engine::Ref<UIManager> self(this);
  engine::Tween::MoveLocalY(label, -110.6f, 1.0f).OnComplete([self] {
    if (self) self->DisableMoveDeduction();
  });
}

void UIManager::DisableMoveDeduction() {
  if (!moveAnimator) return;
  moveAnimator->SetActive(false);
  if (auto* widget = moveAnimator->GetComponent<engine::Widget>()) engine::Tween::Fade(widget, 1, 0.1f);
}

void UIManager::EnableHudBtns(bool status) {
  if (HudBtns) HudBtns->SetActive(status);
}

void UIManager::InvokeLevelComplete(int delay) { Invoke("ShowLevelComplete", static_cast<float>(delay)); }

void UIManager::ShowLevelComplete() {
  HideSwipeTutorial();
  if (levelCompleteScreen) levelCompleteScreen->SetActive(true);
}

void UIManager::InvokeLevelFailed() {
  HideSwipeTutorial();
  Play(SoundEffects::LEVEL_FAILED);
  if (levelFailedScreen) levelFailedScreen->SetActive(true);
}

engine::Routine UIManager::UpdateReviveScreen(bool status, float delay) {
  co_await engine::WaitForSeconds(delay);
  if (reviveScreen) reviveScreen->SetActive(status);
}

engine::Routine UIManager::UpdateStaminaOffer(bool status, float delay) {
  co_await engine::WaitForSeconds(delay);
  if (movesToAdd) movesToAdd->SetText(std::to_string(ExtraMoves()));
  if (StaminaOffer) StaminaOffer->SetActive(status);
}

void UIManager::UndoMove() {
  Play(SoundEffects::BTN_CLICK);
  MovesController::Instance()->UndoMove();
}

}  // namespace game
