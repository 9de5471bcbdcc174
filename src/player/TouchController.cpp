#include "player/TouchController.h"

#include "platform/Input.h"
#include "platform/Log.h"

namespace game {

void TouchController::Update() {
  if (engine::Input::touchCount() == 0) return;
  engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    fp = touch.position;
    lp = touch.position;
  }
  if (touch.phase == engine::TouchPhase::Moved) lp = touch.position;
  if (touch.phase != engine::TouchPhase::Ended) return;
  // Sideways travel wins over a short vertical one; the vertical test needs a longer stroke.
  float dx = fp.x - lp.x;
  if (dx > 40) {
    engine::Log::Info("Touch >> left swipe");
  } else if (dx < -40) {
    engine::Log::Info("Touch >> right swipe");
  } else {
    float dy = fp.y - lp.y;
    if (dy < -120) {
      engine::Log::Info("Touch >> forward swipe");
    } else if (dy > 120) {
      engine::Log::Info("Touch >> backward swipe");
    }
  }
}

}  // namespace game
