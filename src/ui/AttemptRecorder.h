// AttemptRecorder: keeps the record of one attempt at a level — its random seed and everything the
// player did, with the time — and scores it when the level is won.
//
// The attempt's seed. When the gameplay scene wakes, the recorder draws a seed from the run's random
// stream and restarts the stream with it (or, when a replay is being watched, with the replay's seed), so
// that everything drawn during the attempt — the power-up spawner's pick-ups — follows from the seed.
//
// The events. Every swipe the hero takes (NoteSwipe, at the fixed step he turns), undo, and the freeze,
// slow, revive and extra-moves grants, reported by the HUD controller and the tutorial buttons (Note).
// Each is timed by the fixed step it takes effect at, counted from the level's start: the step a replay
// performs it at. The swipes used are counted at the commit (CountSwipe).
//
// The score. Swipes used are the counted swipes of the winning attempt: an undo gives none back, and a
// restart is a new attempt. Against the level's par they give the stars: 3 at par (or better), 2 within
// par + 2, 1 for any other win. The level-complete screen shows them and the swipes against par, and the
// best result is kept (PreferenceManager::RecordLevelResult). A level whose par is not known yet scores
// one star for the win. The "Share replay" button copies the attempt's replay code to the clipboard.
//
// While a replay is played back (ReplayPlayer) the recorder keeps nothing: the viewer's results, unlocked
// levels and stars stay as they were.
#pragma once

#include <optional>
#include <string>

#include "core/ReplayCode.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class LevelSpawner;
class PlayerController;

class AttemptRecorder : public engine::Component {
 public:
  engine::Ref<PlayerController> hero;
  engine::Ref<LevelSpawner> spawner;
  // The HUD's par, and the complete screen's stars, result line, share button and its notice.
  engine::Ref<engine::Text> parText;
  engine::Ref<engine::Text> starsText;
  engine::Ref<engine::Text> resultText;
  engine::Ref<engine::GameObject> shareButton;
  engine::Ref<engine::Text> shareNotice;

  // 3 at par or better, 2 within par + 2, 1 for any other win; 1 when par is unknown.
  static int StarsFor(int swipes, std::optional<int> par);
  // The scene's recorder, or null.
  static AttemptRecorder* Find();

  AttemptRecorder();

  void Awake() override;
  void Start() override;

  // The hero turns for a swipe (direction "forward" … "right"; "null", a tap with nothing chosen, is
  // not kept), at the step now.
  void NoteSwipe(const std::string& direction);
  // A swipe was committed and spent a move.
  void CountSwipe();
  // Something the player did other than a swipe, `delay` seconds from now (the undo tutorial's undo runs
  // 1.5 s after its button).
  void Note(ReplayEventKind kind, float delay = 0);
  // The level is won: the score, the stored best, the complete screen's lines.
  void LevelWon();
  // The complete screen's "Share replay": the code to the clipboard, and a notice saying so. On the daily
  // board: the day's share text (daily/DailyResults.h) instead.
  void ShareReplay();
  // The daily board's share text for this win (empty before it, or off the daily board).
  std::string DailyShareText() const;

  std::optional<int> par() const;
  int swipesUsed() const { return swipes_; }
  int stars() const { return stars_; }
  bool won() const { return won_; }
  const Replay& replay() const { return replay_; }
  // The attempt's replay code; nullopt when it cannot be written (see ReplayCode::Encode).
  std::optional<std::string> Code() const;
  // Fixed steps since the level started: the step numbering of the replay's events.
  uint32_t Step() const;
  // The fixed step (Time::fixedStepCount()) the level started at.
  uint64_t startStep() const { return startStep_; }
  // A replay is being played back: nothing is recorded or kept.
  bool playingBack() const { return playingBack_; }

 private:
  void DailyWon();
  Replay replay_;
  uint64_t startStep_ = 0;
  int swipes_ = 0;
  int stars_ = 0;
  bool won_ = false;
  bool playingBack_ = false;
};

}  // namespace game
