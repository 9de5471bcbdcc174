// SwipeTutorialGuide: keeps level 1's swipe tutorial in step with where the hero is.
//
// The tutorial teaches a line of two swipes: up from the start to the marker (the blue ring), then right
// to the stairs; its first step's words show until the hero reaches the marker, its second step's after.
// A player who swipes off that line, or undoes back along it, would read words that no longer fit. So
// each time the hero comes to rest somewhere new while the tutorial runs, the guide shows the step that
// fits: at the start the first step (again, after an undo), on the marker's cell the second, anywhere
// else the first step's banner saying "Undo to try again" — naming the undo key once a key has been used
// in the level — with its footprints hidden. The tutorial's own opening and closing (the OK of the
// introduction, the marker, the exit, the end screens) are left as they are.
#pragma once

#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/pathfinding/GridIndex.h"
#include "platform/widgets/Text.h"

namespace game {

class PlayerController;
class TileManager;
class TutorialManager;

class SwipeTutorialGuide : public engine::Component {
 public:
  engine::Ref<TutorialManager> tutorials;
  engine::Ref<PlayerController> hero;
  engine::Ref<TileManager> board;
  // The first step's words and footprints (its banner's text is replaced off the line).
  engine::Ref<engine::Text> firstStepText;
  engine::Ref<engine::GameObject> firstStepFootprints;

  static constexpr const char* kOffTheLine = "Undo to try again";
  static constexpr const char* kOffTheLineKeys = "Undo to try again (Z)";

  void Start() override;
  void LateUpdate() override;

  enum class Step { none, first, second, offTheLine };
  // What the guide last showed.
  Step step() const { return step_; }

 private:
  bool Running() const;
  void Show(Step step);

  std::string firstWords_;
  std::optional<engine::GridIndex> start_, marker_, lastRest_;
  bool keysUsed_ = false;
  Step step_ = Step::none;
};

}  // namespace game
