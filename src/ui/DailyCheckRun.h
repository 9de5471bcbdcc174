// DailyCheckRun: the daily board made and its winning line replayed in the real gameplay scene before the
// board is offered. While the session is making the board (a seed a frame) the scene builds nothing and
// the cover counts the boards tried; then the scene is loaded on the board. While the session is checking (daily/DailySession.h) the scene is built on the board as for
// play, a cover says "Checking today's board" over it, and this component plays the line through the
// hero's own swipes (each at a fixed step, through the open input gate, as a replay's swipe), at a high
// time scale so that it takes a fraction of a second. The hero's outcome is the verdict: won, and the
// board is offered (the scene is loaded afresh for play); anything else, and the session passes to its
// next board (the scene is loaded again to check that one). The player's touches are not read meanwhile.
#pragma once

#include <cstddef>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class PlayerController;

class DailyCheckRun : public engine::Component {
 public:
  // Simulation time per real second while checking (play runs at 3).
  static constexpr float kCheckSpeed = 60;

  engine::Ref<PlayerController> hero;
  engine::Ref<engine::GameObject> cover;
  engine::Ref<engine::Text> coverText;

  void Start() override;
  void Update() override;

  bool checking() const { return making_ || running_; }

 private:
  void Verdict(bool won, const char* why);

  bool making_ = false;   // the board is being made, a seed a frame
  bool running_ = false;  // its line is being replayed
  bool posted_ = false;
  size_t next_ = 0;
};

}  // namespace game
