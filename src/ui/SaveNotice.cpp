/*
 * Polls the preference store's failure count every frame: a changed count, if the last save
 * failed, raises the banner and sets a real-time deadline, and the first frame at or past it hides
 * the banner.
 */
#include "ui/SaveNotice.h"

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"

namespace game {

std::string SaveNotice::TextFor(const std::string& problem) {
  return "Your progress could not be saved: " + problem + ".\nYou can play on: the game tries again with the next change.";
}

void SaveNotice::Start() { gameObject()->DontDestroyOnLoad(); }

void SaveNotice::Update() {
  const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
  const double now = engine::Time::realtimeAsDouble();
  if (store.SaveFailures() != failuresSeen_) {
    // Taken over even when the last save succeeded, so a failure already followed by a good save
    // is not announced later.
    failuresSeen_ = store.SaveFailures();
    if (!store.LastSaveSucceeded()) {
      if (text) text->SetText(TextFor(store.SaveProblem()));
      if (banner) banner->SetActive(true);
      hideAt_ = now + kShownSeconds;
      ++timesShown_;
      engine::Log::Info("told the player that progress could not be saved: " + store.SaveProblem());
    }
  }
  if (banner && banner->activeSelf() && now >= hideAt_) banner->SetActive(false);
}

}  // namespace game
