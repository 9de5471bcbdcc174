// SaveNotice: tells the player, on screen, that their progress could not be saved — a full disk, a
// read-only save folder, the browser's storage full or switched off — in their words, and lets them play
// on (what they earn stays in memory and goes into the next save that succeeds).
//
// It watches the preference store: a new run of failed saves (PreferenceStore::SaveFailures: the first
// failure, or one after a save that succeeded) shows the banner once, for kShownSeconds of real time;
// the failures that follow in the same run show nothing more. It lives on the surviving services object,
// over every scene (the persistent scene's widgets are drawn last).
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class SaveNotice : public engine::Component {
 public:
  static constexpr double kShownSeconds = 6;

  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::Text> text;

  // What the banner says for a save that failed because of `problem` ("the disk is full").
  static std::string TextFor(const std::string& problem);

  // Marks its object to survive scene changes, as the other services do.
  void Start() override;
  void Update() override;

  int timesShown() const { return timesShown_; }

 private:
  int failuresSeen_ = 0;
  int timesShown_ = 0;
  double hideAt_ = 0;
};

}  // namespace game
