// RevivePanel: one real second per step, a tick after each, and the decline at 0.
#include "ui/RevivePanel.h"

#include <algorithm>
#include <string>

#include "core/SoundManager.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/UIManager.h"

namespace game {

void RevivePanel::OnEnable() {
  UiManager = engine::FindObjectOfType<UIManager>();
  counter = kCountFrom;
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
  // The share of the second since the last tick, counted from the frames' real times.
  sinceTick_ = std::min(1.0f, sinceTick_ + engine::Time::unscaledDeltaTime());
  ring->SetFillAmount((static_cast<float>(counter) - sinceTick_) / kCountFrom);
}

void RevivePanel::ShowCounter() {
  sinceTick_ = 0;
  if (countDown) countDown->SetText(std::to_string(counter));
}

}  // namespace game
