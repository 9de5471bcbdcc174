#include "ui/TutorialManager.h"

#include "core/PreferenceManager.h"

namespace game {

void TutorialManager::Start() { Instance = this; }

void TutorialManager::EnableTutorial1(bool active) {
  if (tutorialUI1) tutorialUI1->SetActive(active);
}

void TutorialManager::EnableTutorial2(bool active) {
  if (tutorialUI2) tutorialUI2->SetActive(active);
}

void TutorialManager::ShowSolutionTutorial(bool active) {
  PreferenceManager::SetSolutionTutorialStatus();
  if (solutionParent) solutionParent->SetActive(active);
}

void TutorialManager::ShowUndoTutorial(bool active) {
  PreferenceManager::SetUndoTutorialStatus();
  if (undoParent) undoParent->SetActive(active);
}

}  // namespace game
