// TutorialManager: the tutorial overlays of the gameplay scene — the two steps of the level-1 swipe
// tutorial, the solution tutorial of the first catch and the level-3 undo hint (the power-ups overlay
// joins them with the level flow). Each tutorial has a done flag in the preference store; showing the
// solution or undo tutorial sets its flag, whether it is shown or hidden.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace game {

class TutorialManager : public engine::Component {
 public:
  // The scene's manager; set when it starts.
  static inline engine::Ref<TutorialManager> Instance;

  engine::Ref<engine::GameObject> tutorialUI1;
  engine::Ref<engine::GameObject> tutorialUI2;
  engine::Ref<engine::GameObject> solutionParent;
  engine::Ref<engine::GameObject> undoParent;

  void Start() override;

  void EnableTutorial1(bool active);
  void EnableTutorial2(bool active);
  // Marks the solution tutorial as shown; shows or hides its overlay.
  void ShowSolutionTutorial(bool active);
  // Marks the undo tutorial as shown; shows or hides its overlay.
  void ShowUndoTutorial(bool active);
};

}  // namespace game
