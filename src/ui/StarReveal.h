// StarReveal: the level-complete screen's moment. Each time the screen opens, the stars of the result
// pop in one after another — each grows from nothing past its size and settles — while the stars not
// earned show hollow and still. On real time, so that the moment reads the same at any game speed. The
// text of the same stars (the recorder's line, "★★☆") stays on the screen for the record, unseen.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace game {

class AttemptRecorder;

class StarReveal : public engine::Component {
 public:
  engine::Ref<AttemptRecorder> recorder;
  engine::Ref<engine::Text> starsText;
  // The three stars, left to right.
  std::vector<engine::Ref<engine::Image>> stars;

  static constexpr float kFirstDelay = 0.25f;  // real seconds after the screen opens
  static constexpr float kBetween = 0.35f;
  static constexpr float kPop = 0.45f;

  void OnEnable() override;
  // The stars shown filled now (0 to 3).
  int earned() const { return earned_; }

 private:
  int earned_ = 0;
};

}  // namespace game
