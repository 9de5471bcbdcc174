// SolutionGuide: what the player sees of a solution playback (moves/LevelSolution), paid or the
// tutorial's free one: the way drawn on the board and a caption.
//
// From the moment the board is put back to its start until the hero is back on his start mark, the
// walk's path lies on the floor — a dotted line from the start along each leg, a ring where each leg ends
// (where a swipe stops) — and a banner over the board says what is shown and, while the hero walks, which
// swipe of how many it is. The tutorial's own line ("Watch closely…") has the banner's place while it
// shows. Presentation only: it reads the playback and changes nothing in it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class LevelSolution;

class SolutionGuide : public engine::Component {
 public:
  engine::Ref<LevelSolution> solution;
  engine::Ref<engine::GameObject> hero;
  // The caption's banner and words, and the tutorial's line that takes its place while it shows.
  engine::Ref<engine::GameObject> caption;
  engine::Ref<engine::Text> captionText;
  engine::Ref<engine::GameObject> tutorialLine;
  // Makes the path's k-th mark (the scene's: a dot, or a ring where a leg ends), lying on the floor.
  std::function<engine::GameObject*(bool ring)> makeMark;

  // The dots between two rests, as a share of a board spacing.
  static constexpr float kDotSpacing = 0.5f;

  void LateUpdate() override;

  // The caption for swipe `n` of `count` (1-based); 0 before the walk starts.
  static std::string CaptionFor(int n, int count);
  // The marks on the board now (for tests): their positions.
  std::vector<engine::Vec3> MarkPositions() const;
  bool shown() const { return shown_; }

 private:
  void Lay(engine::Vec3 start);
  void Clear();

  std::vector<engine::Ref<engine::GameObject>> dots_, rings_;
  size_t dotsUsed_ = 0, ringsUsed_ = 0;
  bool shown_ = false;
};

}  // namespace game
