// TransitionScale1: a scale pulse on an interface object — the countdown text's alarm and the glow-backed
// pulse of the freeze and slow rescue buttons.
//
// Enabling the component (which includes its object becoming active) starts the pulse when `runOnStart`
// is set; startTween starts it at any time. A pulse waits `delay`, then scales the object from wherever
// it is to `to` over `duration` with the `easing` curve, and repeats as `Looptype` says (None: once;
// Loop: again from the start, forever; PingPong: there and back, forever). It runs on real time when
// `isIgnoreTimeScale` is set, so it keeps beating while the game is paused; otherwise it follows the
// time scale. Starting a pulse replaces the one this component started before (the countdown restarts
// its pulse every second), never other tweens of the object.
//
// Disabling stops the pulse and eases the scale back to `from` in 0.1 s of game time, with the same
// curve, once: whatever the pulse's loop mode, the object then stands still at `from`. A caller that
// wants it there at once also sets its scale to `from` right after disabling (the HUD does).
#pragma once

#include <functional>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widget.h"
#include "ui/BaseTween.h"

namespace game {

class TransitionScale1 : public BaseTween {
 public:
  static constexpr float kReturnSeconds = 0.1f;

  engine::Vec3 from{0, 0, 0};     // rest scale the object returns to
  engine::Vec3 to{0, 0, 0};       // scale the pulse goes to
  float duration = 1.0f;          // seconds of one pulse
  float delay = 0.0f;             // seconds before the pulse starts
  engine::LoopType Looptype = engine::LoopType::Loop;
  engine::Ease easing = engine::Ease::InQuad;
  bool runOnStart = true;         // start the pulse whenever the component becomes enabled
  bool oneTime = true;            // kept for the scenes; no behaviour
  std::function<void()> completeAction;  // kept for the scenes; no behaviour
  bool isIgnoreTimeScale = false; // pulse on real time

  // Starts the pulse now (replacing this component's previous pulse or return).
  void startTween();

  // The object's interface rectangle, cached when the component wakes (empty on a non-interface object).
  engine::Widget* rectTransform() const { return transform_.Get(); }
  // The tween of the running pulse or return, if any.
  engine::TweenId currentTween() const { return tween_.active() ? tween_.id() : 0; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StopOwnTween();

  bool isRunning_ = false;
  engine::Ref<engine::Widget> transform_;
  engine::Tween tween_;
};

}  // namespace game
