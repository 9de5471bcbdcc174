/*
 * Settles once per menu start what the panel says and keeps the result in verdict_, which the two
 * button handlers act on later. A flag shared by all instances is set by OfferAtNextMenu and used
 * up by Start; a problem reported by ReplaySession takes precedence over it. Accept then resumes
 * through ReplaySession or starts the level through the menu, while Decline erases the kept
 * attempt.
 */
#include "menu/ContinueOffer.h"

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "menu/MainMenu.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "ui/ReplayPlayer.h"

namespace game {

namespace {

bool& Armed() {
  static bool armed = false;
  return armed;
}

}  // namespace

void ContinueOffer::OfferAtNextMenu() {
  // The initializer of a local static runs once, so repeated calls arm the flag again without
  // adding a second reset hook.
  static const bool hooked = [] {
    // A test's fresh game starts with nothing armed.
    engine::Engine::AddResetHook([] { Armed() = false; });
    return true;
  }();
  (void)hooked;
  Armed() = true;
}

ContinueOffer::ContinueOffer() {
  RegisterMethod("Accept", [this] { Accept(); });
  RegisterMethod("Decline", [this] { Decline(); });
}

void ContinueOffer::Start() {
  std::optional<std::pair<int, std::string>> givenUp = ReplaySession::TakeProblem();
  const bool atStart = Armed();
  // Cleared before the branches, so a menu that reports a given-up attempt uses up the start offer
  // too.
  Armed() = false;
  if (givenUp) {
    verdict_ = {givenUp->first, std::nullopt, 0, givenUp->second};
  } else if (atStart) {
    const std::string kept = PreferenceManager::GetKeptAttempt();
    if (kept.empty()) return;
    verdict_ = JudgeKeptAttempt(kept, AssetPaths::LevelsDirectory(), Constants::TOTAL_LEVELS);
  } else {
    return;
  }
  // Each text is appended to in place: in the page every temporary of a chain of `+` brings its own
  // clean-up code.
  const std::string level = std::to_string(verdict_.level);
  std::string said, words, yes, no = "NOT NOW";
  if (verdict_.continuable()) {
    said.append("an attempt at level ").append(level).append(" was kept; offering to continue it");
    words.append("You left level ").append(level).append(" in the middle of an attempt.\nContinue it where you left off?");
    yes = "CONTINUE";
  } else if (verdict_.level > 0) {
    said.append("the attempt kept at level ").append(level).append(" cannot be continued: ").append(verdict_.problem);
    words.append("Your attempt at level ").append(level).append(" cannot be continued: ").append(verdict_.problem);
    words.append(".\nPlay the level afresh?");
    yes.append("PLAY LEVEL ").append(level);
  } else {
    said.append("the attempt kept from the last game cannot be continued: ").append(verdict_.problem);
    words.append("The attempt kept from your last game cannot be continued: ").append(verdict_.problem).append(".");
    // yes stays empty here, so Show hides that button; Accept also refuses a level of 0 or below.
    no = "OK";
  }
  engine::Log::Info(said);
  Show(words, yes, no);
}

void ContinueOffer::Show(const std::string& words, const std::string& yes, const std::string& no) {
  if (text) text->SetText(words);
  if (yesCaption) yesCaption->SetText(yes);
  if (yesButton) yesButton->SetActive(!yes.empty());
  if (noCaption) noCaption->SetText(no);
  if (panel) panel->SetActive(true);
}

void ContinueOffer::Close() {
  if (panel) panel->SetActive(false);
}

void ContinueOffer::Accept() {
  // Close hides the panel, so a second press on the same offer stops here.
  if (!panel || !panel->activeSelf() || verdict_.level <= 0) return;
  Close();
  if (!verdict_.continuable()) {
    PreferenceManager::SetKeptAttempt("");
    // OnLevelBtnPressed plays the click itself, so this path does not.
    if (menu) menu->OnLevelBtnPressed(verdict_.level);
    return;
  }
  // The attempt stays kept until the player has taken it over: a game ended meanwhile offers it again.
  if (menu) menu->PlayBtnClickSound();
  // The replay and level number are set before the load is requested, because the gameplay scene
  // builds from CURRENT_LEVEL when it starts.
  ReplaySession::Continue(*verdict_.replay, verdict_.step);
  Constants::CURRENT_LEVEL = verdict_.level;
  if (loadingScreen) loadingScreen->SetActive(true);
  engine::SceneManager::LoadSceneAsync(Constants::GAMEPLAY);
}

void ContinueOffer::Decline() {
  if (!panel || !panel->activeSelf()) return;
  if (menu) menu->PlayBtnClickSound();
  PreferenceManager::SetKeptAttempt("");
  Close();
}

}  // namespace game
