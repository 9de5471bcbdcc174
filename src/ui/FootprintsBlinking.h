// FootprintsBlinking: a highlight that walks along a trail of footprints (the tutorials' swipe hints).
//
// Each footprint of `footprints` is an object with two child marks, a left and a right print;
// `highlightedFootstep` is a pair of the same shape. Whenever its object becomes active the component
// starts at the first footprint and, every `delay` seconds of game time, lays the highlight onto the next
// pair: each highlight mark takes the world position of the matching mark (raised 0.02 so that it draws
// above it), then its world rotation, then its local scale. After the last pair it starts again from the
// first, so with three footprints it highlights 0, 1, 2, 0, 1, ... It stops when its object is
// deactivated. A footprint or highlight without two marks is reported once and skipped.
#pragma once

#include <set>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace game {

class FootprintsBlinking : public engine::Component {
 public:
  static constexpr float kRaise = 0.02f;

  std::vector<engine::Ref<engine::GameObject>> footprints;
  engine::Ref<engine::GameObject> highlightedFootstep;
  float delay = 0.2f;

  void OnEnable() override;

 private:
  engine::Routine Blink();
  // Lays the highlight onto footprint `i`; false (reported once per footprint) when it cannot.
  bool Highlight(size_t i);

  std::set<size_t> reported_;
  bool reportedHighlight_ = false;
};

}  // namespace game
