// ReplayPlayer and ReplaySession: watching a replay code in the game.
//
// The menu's "Watch replay" (ReplayMenu) hands the decoded replay to ReplaySession and loads the
// gameplay scene for its level. There ReplayPlayer takes it and plays it back: the attempt's random seed
// is the replay's (AttemptRecorder), and each event is performed at the fixed step it was recorded at,
// as the player did it — a swipe through the hero's own turn and commit, an undo through the move
// history, the freeze and slow through the HUD's grants (no advert is shown), a revive or extra moves
// through their grants, closing whatever offer or failed screen stands in the way. Every event is posted
// to its step when the level starts, so events of one step keep their recorded order and come before
// what the game itself does at that step (a swipe's commit), as a player's button did. A swipe whose step
// finds the hero's input gate shut (the replay has gone differently) waits for the gate, as does every
// swipe of a version 1 code, whose steps are only rounded from its times; the events after it wait too. The player's own
// swipes are not read meanwhile and the HUD buttons stay hidden; a banner names the replay and offers
// "Stop", which goes back to the menu. When the last event has been played the banner says so.
//
// Continuing a kept attempt (core/KeptAttempt.h; the menu's offer hands it to ReplaySession::Continue)
// is the same playback with no viewer: the events are posted to their steps as for a watched code, the
// engine runs ahead to the step where the player left (Engine::RunAheadTo: frames of many steps, as fast
// as the machine runs them, behind the loading cover and with the sound down), and there the player
// takes over (AttemptRecorder::TakeOver): the cover goes, and a level in play waits on its pause screen, as
// it was when the game was put away; RESUME, and it goes on as if it had never stopped. The HUD is the
// game's own throughout. Should an event not happen where it was kept (the game has changed since, say),
// nothing is guessed: the attempt is given up, and the menu says so and offers to play the level afresh
// (ReplaySession::GiveUp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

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
  static void Watch(Replay replay) {
    pending() = std::move(replay);
    continueAt().reset();
  }
  // A kept attempt, to be played up to fixed step `step` of its level and handed to the player there.
  static void Continue(Replay replay, uint32_t step) {
    pending() = std::move(replay);
    continueAt() = step;
  }
  // The replay waiting for the next gameplay scene, taken out, and the step of a continued one.
  static std::optional<Replay> Take(std::optional<uint32_t>* step = nullptr) {
    std::optional<Replay> r = std::move(pending());
    pending().reset();
    if (step) *step = continueAt();
    continueAt().reset();
    return r;
  }
  static bool Waiting() { return pending().has_value(); }
  // Why a continued attempt was given up, for the menu to say (level, words), taken out.
  static void GiveUp(int level, std::string problem) { problem_() = {level, std::move(problem)}; }
  static std::optional<std::pair<int, std::string>> TakeProblem() {
    auto p = std::move(problem_());
    problem_().reset();
    return p;
  }

 private:
  static std::optional<Replay>& pending() {
    static std::optional<Replay> r;
    return r;
  }
  static std::optional<uint32_t>& continueAt() {
    static std::optional<uint32_t> step;
    return step;
  }
  static std::optional<std::pair<int, std::string>>& problem_() {
    static std::optional<std::pair<int, std::string>> p;
    return p;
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
  void Start() override;
  void Update() override;
  void Stop();

  bool active() const { return replay_.has_value(); }
  // A kept attempt being continued: the player has not taken over yet.
  bool continuing() const { return active() && continueAt_.has_value(); }
  const std::optional<Replay>& replay() const { return replay_; }
  size_t nextEvent() const { return next_; }
  bool finished() const { return replay_ && next_ >= replay_->events.size(); }
  // Why the replay stopped before its end (an event that cannot happen where it came); empty otherwise.
  const std::string& refusal() const { return refusal_; }

 private:
  bool Perform(const ReplayEvent& e);
  // Why `e` cannot happen in the scene as it stands, or nothing.
  std::optional<std::string> Impossible(const ReplayEvent& e) const;
  // Performs event `index` (and, for a code of step-exact times, nothing else: each event has its own
  // posting). A swipe that finds the gate shut is tried again at the next step, and what follows waits.
  void PerformAt(size_t index);
  uint64_t StepOf(size_t index) const;
  // The continued attempt has been caught up with: the player plays on from here.
  void HandOver();
  // The continued attempt did not play as kept: given up, back to the menu to say so.
  void GiveUp(const std::string& why);
  std::optional<Replay> replay_;
  std::optional<uint32_t> continueAt_;  // continuing a kept attempt: the step where the player takes over
  size_t next_ = 0;
  uint64_t start_ = 0;  // the fixed step the level started at
  bool waiting_ = false;  // a swipe waits for the input gate: the later events wait behind it
  std::string refusal_;
};

}  // namespace game
