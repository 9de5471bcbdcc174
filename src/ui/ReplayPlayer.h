// ReplayPlayer and ReplaySession: watching a replay code in the game.
//
// The menu's "Watch replay" (ReplayMenu) hands the decoded replay to ReplaySession and loads the
// gameplay scene for its level. There ReplayPlayer takes it and plays it back: the attempt's random seed
// is the replay's (AttemptRecorder), and each event is performed at its time, as the player did it — a
// swipe through the hero's own aim and commit once his input gate is open, an undo through the move
// history, the freeze and slow through the HUD's grants (no advert is shown), a revive or extra moves
// through their grants, closing whatever offer or failed screen stands in the way. The player's own
// swipes are not read meanwhile and the HUD buttons stay hidden; a banner names the replay and offers
// "Stop", which goes back to the menu. When the last event has been played the banner says so.
#pragma once

#include <optional>

#include "core/ReplayCode.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class PlayerController;
class UIManager;

class ReplaySession {
 public:
  static void Watch(Replay replay) { pending() = std::move(replay); }
  // The replay waiting for the next gameplay scene, taken out.
  static std::optional<Replay> Take() {
    std::optional<Replay> r = std::move(pending());
    pending().reset();
    return r;
  }
  static bool Waiting() { return pending().has_value(); }

 private:
  static std::optional<Replay>& pending() {
    static std::optional<Replay> r;
    return r;
  }
};

class ReplayPlayer : public engine::Component {
 public:
  engine::Ref<PlayerController> hero;
  engine::Ref<UIManager> ui;
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::Text> bannerText;

  // The scene's player when it is playing a replay, else null.
  static ReplayPlayer* Playing();

  ReplayPlayer();

  // Takes the session's replay (before the recorder wakes: the scene creates this component first).
  void Awake() override;
  void Update() override;
  void Stop();

  bool active() const { return replay_.has_value(); }
  const std::optional<Replay>& replay() const { return replay_; }
  size_t nextEvent() const { return next_; }
  bool finished() const { return replay_ && next_ >= replay_->events.size(); }

 private:
  bool Perform(const ReplayEvent& e);
  std::optional<Replay> replay_;
  size_t next_ = 0;
};

}  // namespace game
