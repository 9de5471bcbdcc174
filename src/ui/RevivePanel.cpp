// RevivePanel: one real second per step, a tick after each, and the decline at 0.
#include "ui/RevivePanel.h"

#include <string>

#include "core/SoundManager.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/UIManager.h"

namespace game {

void RevivePanel::OnEnable() {
  UiManager = engine::FindObjectOfType<UIManager>();
  counter = kCountFrom;
  openedAt_ = engine::Time::realtimeAsDouble();
  ShowCounter();
  StartRoutine(CountDown());
}

engine::Routine RevivePanel::CountDown() {
  while (counter > 0) {
    co_await engine::WaitForSecondsRealtime(1);
    --counter;
    ShowCounter();
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundEffects::COUNTDOWN);
    co_await engine::WaitForEndOfFrame();
  }
  if (UiManager) UiManager->OnReviveScreenCancelBtnPressed();
}

void RevivePanel::Update() {
  if (!ring) return;
  const double left = kCountFrom - (engine::Time::realtimeAsDouble() - openedAt_);
  ring->SetFillAmount(static_cast<float>(left / kCountFrom));
}

void RevivePanel::ShowCounter() {
  if (countDown) countDown->SetText(std::to_string(counter));
}

}  // namespace game
