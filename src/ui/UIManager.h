// UIManager: the gameplay HUD and the level flow around it. So far: the moves display and the floating
// move-deduction label after each counted swipe, the HUD buttons (hidden by the outcomes that end an
// attempt) with the undo button, the introduction panel and the moves hint shown at level start, the
// level-complete and level-failed screens after the delays the outcomes ask for, and the two timed
// routines that open the revive offer and the extra-moves offer. The countdown, pause, restart, level
// changes and the rescue grants join it as the level flow grows.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Text.h"

namespace game {

class UIManager : public engine::Component {
 public:
  // The group of HUD buttons, shown and hidden as a whole.
  engine::Ref<engine::GameObject> HudBtns;
  // The one-time moves hint (level 2).
  engine::Ref<engine::GameObject> movesParent;
  // How many moves the extra-moves offer adds.
  engine::Ref<engine::Text> movesToAdd;
  // The floating move-deduction label.
  engine::Ref<engine::GameObject> moveAnimator;
  // The moves display.
  engine::Ref<engine::Text> moves;
  // Introduction text (level 1).
  engine::Ref<engine::Text> levelDescriptionText;
  // The revive offer and the extra-moves offer.
  engine::Ref<engine::GameObject> reviveScreen;
  engine::Ref<engine::GameObject> StaminaOffer;
  // The end screens.
  engine::Ref<engine::GameObject> levelCompleteScreen;
  engine::Ref<engine::GameObject> levelFailedScreen;
  // Introduction panel (level 1).
  engine::Ref<engine::GameObject> levelDescriptionBG;

  UIManager();

  // Shows `playerMove` in green in the moves display. Never fails: on any problem the display keeps
  // its previous text.
  void UpdateMoves(const std::string& playerMove);
  // The floating "-1": put at (133, 4, 0), it fades out over 0.7 s while it drops to local height −110.6
  // over 1 s; then DisableMoveDeduction.
  void PlayMoveDeductionAnimation();
  // Hides the label and fades it back to opaque over 0.1 s, ready for the next deduction.
  void DisableMoveDeduction();
  void EnableHudBtns(bool status);
  // Schedules ShowLevelComplete after `delay` seconds.
  void InvokeLevelComplete(int delay);
  // Hides the swipe tutorial's two steps and shows the level-complete screen.
  void ShowLevelComplete();
  // Hides the swipe tutorial's two steps, plays the failure sound and shows the level-failed screen.
  void InvokeLevelFailed();
  // Timed routines, started by whoever asks for the offer (they belong to that component): wait `delay`
  // seconds of simulation time, then show (status true) or hide the revive offer, or write the number of
  // extra moves into `movesToAdd` and show or hide the extra-moves offer.
  engine::Routine UpdateReviveScreen(bool status, float delay);
  engine::Routine UpdateStaminaOffer(bool status, float delay);
  // The HUD's undo button: click, then undo the last turn.
  void UndoMove();
};

}  // namespace game
