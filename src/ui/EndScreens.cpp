// The end screens' components (LevelComplete, LevelFail) and the HUD's button forwarders (HudScript).
#include "ads/TapdaqHandler.h"
#include "core/Constants.h"
#include "daily/DailySession.h"
#include "core/GameManager.h"
#include "core/PreferenceManager.h"
#include "core/SoundManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/HudScript.h"
#include "ui/LevelComplete.h"
#include "ui/LevelFail.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"

namespace game {

namespace {

constexpr const char* kMainMenuScene = "MainMenu";

// Without a sound manager the buttons still work, only silently.
void Click() {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundEffects::BTN_CLICK);
}

// A reference that was not set is ignored, so callers need to check only the UI manager itself.
void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// Asks the advert start-up component to hide its menu promotion. Answers false when there is none to ask:
// the guarded callers note it and go on, the unguarded one reports an error and stops.
bool CloseMenuAd(const char* caller, bool guarded = true) {
  if (auto* handler = engine::FindObjectOfType<TapdaqHandler>()) {
    handler->CloseMenuAd();
    return true;
  }
  const std::string line = std::string(caller) + ": no advert start-up component (TapdaqHandler) to hide the menu promotion";
  if (guarded)
    engine::Log::Info(line + "; going on");
  else
    engine::Log::Error(line + "; stopped");
  return false;
}

// Both home buttons call this before they leave, whichever of the two tutorials is showing;
// without a tutorial manager it does nothing.
void HideSwipeTutorial() {
  if (TutorialManager::Instance) {
    TutorialManager::Instance->EnableTutorial1(false);
    TutorialManager::Instance->EnableTutorial2(false);
  }
}

}  // namespace

// [SECTION] LevelComplete

LevelComplete::LevelComplete() {
  RegisterMethod("NextLevelEvent", [this] { NextLevelEvent(); });
  RegisterMethod("RestartLevelEvent", [this] { RestartLevelEvent(); });
  RegisterMethod("HomeButtonEvent", [this] { HomeButtonEvent(); });
  // RestartLevelEvent reaches this method through Invoke by its name, so the text here and the one
  // there must stay the same.
  RegisterMethod("LoadGameplayScene", [this] { LoadGameplayScene(); });
}

void LevelComplete::OnEnable() {
  // Looked up afresh at each showing, and first, because the popup test below and the button
  // handlers go through it.
  UiManager = engine::FindObjectOfType<UIManager>();
  // The rating popup comes on levels 3, 6, 9 and so on, as long as GetRateUs() is still 0, and not
  // on the daily board, whose number says nothing about progress.
  if (Constants::CURRENT_LEVEL % 3 == 0 && !DailySession::Active() && PreferenceManager::GetRateUs() == 0 && UiManager)
    SetShown(UiManager->RateUsPopup, true);
}

void LevelComplete::NextLevelEvent() {
  CloseMenuAd("next level");
  if (DailySession::Active()) {
    // The daily board has no next level: back to the menu.
    HomeButtonEvent();
    return;
  }
  // While levels remain locked, the current number goes up by one, say from 4 to 5, and the inner
  // test keeps it from passing TOTAL_LEVELS. Once the unlocked count has reached the total, the
  // choice is left to GameManager. Either way the level must be settled before RestartLevel is
  // called.
  if (PreferenceManager::GetUnlockedLevels() < Constants::TOTAL_LEVELS) {
    if (Constants::CURRENT_LEVEL < Constants::TOTAL_LEVELS) Constants::CURRENT_LEVEL += 1;
  } else {
    GameManager::Instance()->GetRandmoizeLevel();
  }
  if (UiManager) UiManager->RestartLevel();
}

void LevelComplete::RestartLevelEvent() {
  CloseMenuAd("restart from the complete screen");
  Click();
  if (UiManager) SetShown(UiManager->loadingScreen, true);
  // These counters are shared through Constants rather than owned by a scene object, so they are
  // put back to zero here before the scene is loaded again.
  Constants::ENEMY_MOVE = 0;
  Constants::PLAYER_MOVES = 0;
  // The load is put off by 1.0, with the loading screen already up; HomeButtonEvent starts its
  // load at once.
  Invoke("LoadGameplayScene", 1.0f);
}

void LevelComplete::LoadGameplayScene() { engine::SceneManager::LoadSceneAsync(Constants::GAMEPLAY); }

void LevelComplete::HomeButtonEvent() {
  HideSwipeTutorial();
  // When NextLevelEvent comes here from the daily board, this is the second request to hide the
  // promotion in the same press.
  CloseMenuAd("home from the complete screen");
  Click();
  if (UiManager) SetShown(UiManager->loadingScreen, true);
  engine::SceneManager::LoadSceneAsync(kMainMenuScene);
}

// [SECTION] LevelFail

LevelFail::LevelFail() {
  RegisterMethod("RetryLevelEvent", [this] { RetryLevelEvent(); });
  RegisterMethod("HomeButtonEvent", [this] { HomeButtonEvent(); });
}

// The retry and home handlers use this reference, so it is renewed whenever the screen is enabled.
void LevelFail::OnEnable() { UiManager = engine::FindObjectOfType<UIManager>(); }

void LevelFail::RetryLevelEvent() {
  CloseMenuAd("retry");
  if (UiManager) UiManager->RestartLevel();
}

void LevelFail::HomeButtonEvent() {
  HideSwipeTutorial();
  // The unguarded form: with no advert component the method ends here, before the click, the
  // loading screen and the scene load. The swipe tutorial has been hidden by then.
  if (!CloseMenuAd("home from the failed screen", /*guarded=*/false)) return;
  Click();
  if (UiManager) SetShown(UiManager->loadingScreen, true);
  engine::SceneManager::LoadSceneAsync(kMainMenuScene);
}

// [SECTION] HudScript

HudScript::HudScript() {
  RegisterMethod("ShowLevelComplete", [this] { ShowLevelComplete(); });
  RegisterMethod("ShowLevelFailed", [this] { ShowLevelFailed(); });
  RegisterMethod("OnPauseBtnPressed", [this] { OnPauseBtnPressed(); });
  RegisterMethod("OnResumeBtnPressed", [this] { OnResumeBtnPressed(); });
  RegisterMethod("OnRestartBtnPressed", [this] { OnRestartBtnPressed(); });
  RegisterMethod("OnNextPressed", [this] { OnNextPressed(); });
  RegisterMethod("OnHomeBtnPressed", [this] { OnHomeBtnPressed(); });
}

// Found once at the start, not at each showing as on the end screens; every handler below tests it
// before use.
void HudScript::Start() { UiManager = engine::FindObjectOfType<UIManager>(); }

void HudScript::ShowLevelComplete() {
  if (UiManager) SetShown(UiManager->levelCompleteScreen, true);
}

void HudScript::ShowLevelFailed() {
  if (UiManager) SetShown(UiManager->levelFailedScreen, true);
}

void HudScript::OnPauseBtnPressed() {
  // The clock stops whether or not there is a UI manager to show the pause screen.
  engine::Time::SetTimeScale(0);
  if (UiManager) SetShown(UiManager->pauseScreen, true);
}

void HudScript::OnResumeBtnPressed() {
  // Sets the fixed kResumeTimeScale; the scale in force before the pause is not remembered.
  engine::Time::SetTimeScale(kResumeTimeScale);
  if (UiManager) SetShown(UiManager->pauseScreen, false);
}

void HudScript::OnRestartBtnPressed() { LoadingThenRestart(); }

void HudScript::OnNextPressed() { LoadingThenRestart(); }

void HudScript::OnHomeBtnPressed() { LoadingThenRestart(); }

void HudScript::LoadingThenRestart() {
  if (!UiManager) return;
  // The loading screen goes up before the restart is asked for, and without a UI manager neither
  // step happens.
  SetShown(UiManager->loadingScreen, true);
  UiManager->RestartLevel();
}

}  // namespace game
