// AdviceDisplay: what the player sees of the PlayAdvisor — the Hint button's answer, the dead-end
// notice and the aiming preview.
//
// Hint. The HUD's "Hint Button" asks UIManager::ShowRadToHint: the first hint of an attempt is free,
// later ones are a rescue paid by an advert like the others (same wrapper, same no-advert notice). The
// answer shows the next swipe of a shortest win ("Hint: swipe ↑ up"), or says that no win is left and
// points at undo (a win remains from the start with the moves left) or at restart. It goes away with
// the next counted swipe. A hint asked while a turn is still under way costs nothing and says to wait;
// with no moves left it says so (and costs nothing); past the search's cap it says that it cannot tell.
//
// Dead end. Whenever the hero comes to rest with moves left and no win remains, a small notice says so
// at once (and what helps), so the player does not spend the rest of the budget finding out. The
// "DeadEndWarning" setting (on by default) turns it off. Where the notice names what to do, it names the
// key once the player's last input was a key ("Restart the level (R).") and the buttons to touch
// otherwise, so a phone, which has no R key, is never told to press one.
//
// Preview. While a swipe is being aimed — a finger down on the play area and moved, or an arrow key
// held — the board shows where the hero will stop (a ring on that cell, also when it is a trap or the
// exit), the cells the chaser will then walk (dots, in order) and his catch reach where he ends (a pale
// plate over the cells his detection box covers). The "AimPreview" setting (on by default) turns it
// off.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelModel.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class PlayAdvisor;
class PlayerController;
class TileManager;

class AdviceDisplay : public engine::Component {
 public:
  engine::Ref<PlayAdvisor> advisor;
  engine::Ref<PlayerController> hero;
  engine::Ref<TileManager> board;
  engine::Ref<engine::GameObject> hintPanel;
  engine::Ref<engine::Text> hintText;
  engine::Ref<engine::GameObject> deadEndNotice;
  engine::Ref<engine::Text> deadEndText;
  // The preview's world markers.
  engine::Ref<engine::GameObject> stopMarker;
  std::vector<engine::Ref<engine::GameObject>> pathDots;
  // Makes the k-th dot (the scene's; dots are made as a preview first needs them).
  std::function<engine::GameObject*(int k)> makeDot;
  engine::Ref<engine::GameObject> reachPlate;

  static AdviceDisplay* Find();

  void Update() override;
  void LateUpdate() override;

  // Whether the next hint is free (the first of the attempt).
  bool NextHintFree() const { return hintsShown_ == 0; }
  // Shows the hint for the position now; answers false (and charges nothing) while a turn is under way,
  // with no moves left, or when no answer is known.
  bool ShowHint();
  // The swipe being aimed, if any.
  std::optional<SwipeDirection> Aiming() const;
  // The preview on show: the hero's stop and the chaser's cells.
  struct Preview {
    engine::GridIndex heroStop;
    std::vector<engine::GridIndex> cells;
  };
  const std::optional<Preview>& preview() const { return preview_; }
  int hintsShown() const { return hintsShown_; }
  // Whether the player's last input was a key (rather than a touch or the mouse).
  bool keysInUse() const { return keysInUse_; }

 private:
  void ShowPreview(const TurnResult& t, SwipeDirection aimed);
  void HidePreview();
  engine::Vec3 CellPosition(engine::GridIndex c) const;

  void NoteInput();

  int hintsShown_ = 0;
  bool keysInUse_ = false;
  float movesAtHint_ = -1;
  std::optional<uint64_t> checkedState_;
  std::optional<Preview> preview_;
  std::optional<std::pair<SwipeDirection, uint64_t>> previewKey_;
  std::optional<TurnResult> previewTurn_;
};

// The text of an advice, as the hint shows it; `keys` names the keyboard's keys, else the buttons to touch.
std::string AdviceText(int verdict, std::optional<SwipeDirection> swipe, bool keys = false);

}  // namespace game
