/*
 * Shows and hides the tutorial overlays and turns presses on them into real actions. Presses
 * arrive through the method names registered in the constructor. The solution, power-ups and undo
 * operations write their preference first and then switch the overlay, and the button handlers
 * close through the same operations. The swipe steps only switch their objects and write no
 * preference.
 */
#include "ui/AttemptRecorder.h"
#include "ui/TutorialManager.h"

#include "core/PreferenceManager.h"
#include "core/SoundManager.h"
#include "moves/LevelSolution.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "powerups/SlowSpeedPowerUp.h"

namespace game {

namespace {

void Click() {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundEffects::BTN_CLICK);
}

void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

TutorialManager::TutorialManager() {
  // The names are looked up as strings: OnSolutionBtnClicked schedules "DisableSolutionText" by
  // name, so a rename must change both places.
  RegisterMethod("OnSolutionBtnClicked", [this] { OnSolutionBtnClicked(); });
  RegisterMethod("DisableSolutionText", [this] { DisableSolutionText(); });
  RegisterMethod("OnFreezeBtnClicked", [this] { OnFreezeBtnClicked(); });
  RegisterMethod("OnSlowEnemyBtnClicked", [this] { OnSlowEnemyBtnClicked(); });
}

void TutorialManager::Start() { Instance = this; }

void TutorialManager::EnableTutorial1(bool active) { SetShown(tutorialUI1, active); }

void TutorialManager::EnableTutorial2(bool active) { SetShown(tutorialUI2, active); }

void TutorialManager::ShowSolutionTutorial(bool active) {
  PreferenceManager::SetSolutionTutorialStatus();
  SetShown(solutionParent, active);
}

void TutorialManager::OnSolutionBtnClicked() {
  SetShown(solutionText, true);
  // The overlay closes during this call, while the hint text stays up until this delayed call
  // hides it.
  Invoke("DisableSolutionText", 4.0f);
  Click();
  ShowSolutionTutorial(false);
  if (levelSol)
    levelSol->DoSolution();
  else
    engine::Log::Error("solution tutorial: no solution player (levelSol) is assigned");
}

void TutorialManager::DisableSolutionText() { SetShown(solutionText, false); }

void TutorialManager::ShowPowerupsTutorial(bool active) {
  PreferenceManager::SetPowerupsTutorialStatus();
  SetShown(powerupsParent, active);
}

void TutorialManager::OnFreezeBtnClicked() {
  Click();
  // This press does not pass through UIManager, so it is noted here; otherwise the attempt's
  // replay would lack the freeze.
  if (auto* recorder = AttemptRecorder::Find()) recorder->Note(ReplayEventKind::freeze);
  if (auto* freeze = engine::FindObjectOfType<FreezeEnemyPowerUp>())
    freeze->PerformAction();
  else
    engine::Log::Error("power-ups tutorial: the scene has no active FreezeEnemyPowerUp");
  ShowPowerupsTutorial(false);
}

void TutorialManager::OnSlowEnemyBtnClicked() {
  Click();
  if (auto* recorder = AttemptRecorder::Find()) recorder->Note(ReplayEventKind::slow);
  if (auto* slow = engine::FindObjectOfType<SlowSpeedPowerUp>())
    slow->PerformAction();
  else
    engine::Log::Error("power-ups tutorial: the scene has no active SlowSpeedPowerUp");
  ShowPowerupsTutorial(false);
}

// Passing false also sets the flag; UIManager's CloseHints hides undoParent directly and so leaves
// the flag alone.
void TutorialManager::ShowUndoTutorial(bool active) {
  PreferenceManager::SetUndoTutorialStatus();
  SetShown(undoParent, active);
}

}  // namespace game
