/*
 * Pops the earned stars in, one after another, each time the component is enabled. Without a
 * recorder, or when the attempt was not won, the count is 0 and the stars are all hollow.
 */
#include "ui/StarReveal.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widget.h"
#include "ui/AttemptRecorder.h"

namespace game {

namespace {

constexpr const char* kFilled = "starFull";
constexpr const char* kHollow = "starEmpty";
const engine::Color kGold{1.0f, 0.8f, 0.32f, 1};
const engine::Color kHollowColour{0.45f, 0.5f, 0.68f, 1};

}  // namespace

void StarReveal::OnEnable() {
  AttemptRecorder* r = recorder ? recorder.Get() : AttemptRecorder::Find();
  earned_ = r && r->won() ? r->stars() : 0;
  if (starsText)
    if (auto* w = starsText->gameObject()->GetComponent<engine::Widget>()) w->SetOpacity(0);
  for (size_t k = 0; k < stars.size(); ++k) {
    engine::Image* star = stars[k].Get();
    if (!star) continue;
    engine::GameObject* o = star->gameObject();
    // A pop left from an earlier opening would go on scaling this star, even if it is now hollow.
    engine::Tween::Cancel(o);
    const bool filled = static_cast<int>(k) < earned_;
    star->sprite = filled ? kFilled : kHollow;
    star->color = filled ? kGold : kHollowColour;
    if (!filled) {
      o->SetLocalScale({1, 1, 1});
      continue;
    }
    o->SetLocalScale({0, 0, 1});
    // The star at index 2 waits 0.25 + 0.35 × 2 = 0.95 s and settles at 1.4 s.
    engine::Tween::Scale(o, {1, 1, 1}, kPop)
        .SetDelay(kFirstDelay + kBetween * static_cast<float>(k))
        .SetEase(engine::Ease::OutBack)
        .SetIgnoreTimeScale(true);
  }
}

}  // namespace game
