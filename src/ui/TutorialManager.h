// TutorialManager: the tutorial overlays of the gameplay scene — the two steps of the level-1 swipe
// tutorial, the solution tutorial of the first catch, the power-ups overlay and the level-3 undo hint —
// and the buttons on them. Each tutorial has a done flag in the preference store and is offered only
// while its flag is 0 (the callers check); the show operations set their flag whether they show or hide,
// so each tutorial runs once per installation.
//
// When they open: swipe step 1 when the level-1 description is closed, step 2 at the marker the first
// slide stops on (step 2 closes, and the swipe flag is set, 0.5 s after level 1's exit); the solution
// tutorial 3 s after the first catch; the undo hint on level 3 at a wall contact with exactly 4 moves left.
// Nothing opens the power-ups overlay. Both swipe steps are also hidden whenever an end screen opens.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace game {

class LevelSolution;

class TutorialManager : public engine::Component {
 public:
  // The scene's manager; set when it starts.
  static inline engine::Ref<TutorialManager> Instance;

  engine::Ref<engine::GameObject> tutorialUI1;     // swipe tutorial, first step
  engine::Ref<engine::GameObject> tutorialUI2;     // swipe tutorial, second step
  engine::Ref<engine::GameObject> solutionParent;  // the solution tutorial overlay
  engine::Ref<engine::GameObject> powerupsParent;  // the power-ups tutorial overlay
  engine::Ref<engine::GameObject> undoParent;      // the undo tutorial overlay
  engine::Ref<engine::GameObject> solutionText;    // hint shown while the tutorial's solution starts
  engine::Ref<LevelSolution> levelSol;             // the solution player

  TutorialManager();

  void Start() override;

  void EnableTutorial1(bool active);
  void EnableTutorial2(bool active);
  // Marks the solution tutorial as shown; shows or hides its overlay.
  void ShowSolutionTutorial(bool active);
  // The solution overlay's button: the hint text for 4 s, click, overlay closed, the level's solution
  // played at no cost.
  void OnSolutionBtnClicked();
  void DisableSolutionText();
  // Marks the power-ups tutorial as shown; shows or hides its overlay.
  void ShowPowerupsTutorial(bool active);
  // The power-ups overlay's buttons: click, the chaser frozen (or slowed) at no cost, overlay closed.
  void OnFreezeBtnClicked();
  void OnSlowEnemyBtnClicked();
  // Marks the undo tutorial as shown; shows or hides its overlay.
  void ShowUndoTutorial(bool active);
};

}  // namespace game
