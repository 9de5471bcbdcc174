// TransitionScale1: the pulse and its return are single scale tweens of the object, kept by handle so that
// a restart replaces only this component's own tween. Bad durations and delays are reported by the tween.
#include "ui/TransitionScale1.h"

#include "platform/GameObject.h"

namespace game {

namespace {
// -1 repeats forever; a looping pulse never ends on its own.
int LoopCount(engine::LoopType type) { return type == engine::LoopType::None ? 0 : -1; }
}  // namespace

void TransitionScale1::Awake() { transform_ = gameObject()->GetComponent<engine::Widget>(); }

void TransitionScale1::OnEnable() {
  if (runOnStart) startTween();
}

void TransitionScale1::StopOwnTween() {
  if (tween_.active()) tween_.Cancel();
  tween_ = {};
}

void TransitionScale1::startTween() {
  if (!gameObject()) return;
  StopOwnTween();
  tween_ = engine::Tween::Scale(gameObject(), to, duration)
               .SetEase(easing)
               .SetDelay(delay)
               .SetLoop(Looptype, LoopCount(Looptype))
               .SetIgnoreTimeScale(isIgnoreTimeScale);
  isRunning_ = true;
}

void TransitionScale1::OnDisable() {
  StopOwnTween();
  isRunning_ = false;
  // The return always follows the time scale, whatever the pulse did, and plays once with the pulse's
  // curve: it must settle at `from` within kReturnSeconds. Repeating it in the pulse's loop mode would
  // bounce the object between `from` and wherever it stood when disabled, for as long as it stays off.
  tween_ = engine::Tween::Scale(gameObject(), from, kReturnSeconds)
               .SetEase(easing)
               .SetLoop(engine::LoopType::None, 0)
               .SetIgnoreTimeScale(false);
}

}  // namespace game
