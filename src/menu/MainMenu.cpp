#include "menu/MainMenu.h"

#include <cmath>

#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "daily/DailyDate.h"
#include "daily/DailySession.h"
#include "menu/MenuLinks.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/WallClock.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace game {

MainMenu::MainMenu() {
  RegisterMethod("PlayButtonPressed", [this] { PlayButtonPressed(); });
  RegisterMethod("DailyButtonPressed", [this] { DailyButtonPressed(); });
  RegisterMethod("SoundOnOff", [this] { SoundOnOff(); });
  RegisterMethod("MusicOnOff", [this] { MusicOnOff(); });
  RegisterMethod("RateUsButtonPressed", [this] { RateUsButtonPressed(); });
  RegisterMethod("PrivacyPolicy", [this] { PrivacyPolicy(); });
  RegisterMethod("OnExitYesBtnPressed", [this] { OnExitYesBtnPressed(); });
  RegisterMethod("PlayBtnClickSound", [this] { PlayBtnClickSound(); });
  RegisterMethod("StartLoading", [this] { StartLoading(); });
}

void MainMenu::ShowPicture(const engine::Ref<engine::Image>& control, const std::string& sprite) {
  if (engine::Image* image = control.Get()) image->sprite = sprite;
}

void MainMenu::Start() {
  const int music = PreferenceManager::GetMusicStatus();
  const int sound = PreferenceManager::GetSoundStatus();
  // The stored status doubles as the volume: the switches write 0 or 1, which gives silence or a
  // volume of 1.0.
  if (BgMusic) BgMusic->SetVolume(static_cast<float>(music));
  engine::AudioListener::SetVolume(static_cast<float>(sound));
  ShowPicture(soundBtn, sound != 0 ? soundOnBtn : soundOffBtn);
  ShowPicture(musicBtn, music != 0 ? musicOnBtn : musicOffBtn);
  // The volumes and pictures above stay as they were read.
  if (DeletePrefs) engine::PreferenceStore::Instance().DeleteAll();
}

void MainMenu::Update() {
  // With 3 levels unlocked, i runs over 0, 1 and 2. With 0 the bound is -1 and no button opens;
  // the cast to int matters there, because an unsigned comparison would turn -1 into a huge number
  // and open every button.
  for (size_t i = 0; i < LevelBtns.size() && static_cast<int>(i) <= PreferenceManager::GetUnlockedLevels() - 1; ++i) {
    engine::GameObject* button = LevelBtns[i].Get();
    if (!button) continue;
    if (auto* control = button->GetComponent<engine::Button>()) control->interactable = true;
    if (engine::GameObject* locked = button->FindChild(kLockedChildName)) locked->SetActive(false);
  }
}

void MainMenu::PlayButtonPressed() {
  PlayBtnClickSound();
  // Levels count from 1, so the number unlocked is also the furthest level: 5 unlocked starts
  // level 5.
  OnLevelBtnPressed(PreferenceManager::GetUnlockedLevels());
}

void MainMenu::OnLevelBtnPressed(int lvlNo) {
  PlayBtnClickSound();
  // Set before the load is requested, so the number is already in place whenever the gameplay
  // scene starts.
  Constants::CURRENT_LEVEL = lvlNo;
  if (LoadingScreen) LoadingScreen->SetActive(true);
  engine::SceneManager::LoadSceneAsync(Constants::GAMEPLAY);
}

void MainMenu::DailyButtonPressed() {
  PlayBtnClickSound();
  // Today in UTC: the same board for everyone on the same date.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(engine::WallClock::Now().time_since_epoch()).count();
  const CivilDate today = DailyDate::UtcDate(static_cast<int64_t>(now));
  const DayNumberResult day = DailyDate::DayNumber(today);
  if (!day) {
    engine::Log::Error("DAILY: " + day.error);
    if (dailyNotice) dailyNotice->SetText("No daily board today: " + day.error + ".");
    if (dailyNoticePanel) dailyNoticePanel->SetActive(true);
    return;
  }
  // The gameplay scene makes the board behind its cover, checks it and then offers it.
  DailySession::Prepare(day.day);
  Constants::CURRENT_LEVEL = DailySession::kLevelNumber;
  if (LoadingScreen) LoadingScreen->SetActive(true);
  engine::SceneManager::LoadSceneAsync(Constants::GAMEPLAY);
}

void MainMenu::SettingButton(bool status) {
  if (settingScreen) settingScreen->SetActive(status);
}

void MainMenu::SoundOnOff() {
  // Any status other than 0 counts as on, so the first press then stores 0.
  if (PreferenceManager::GetSoundStatus() != 0) {
    ShowPicture(soundBtn, soundOffBtn);
    PreferenceManager::SetSoundStatus(0);
  } else {
    ShowPicture(soundBtn, soundOnBtn);
    PreferenceManager::SetSoundStatus(1);
  }
  // Read back from the preferences, so the volume follows what was stored.
  engine::AudioListener::SetVolume(static_cast<float>(PreferenceManager::GetSoundStatus()));
}

void MainMenu::MusicOnOff() {
  if (PreferenceManager::GetMusicStatus() != 0) {
    ShowPicture(musicBtn, musicOffBtn);
    PreferenceManager::SetMusicStatus(0);
  } else {
    ShowPicture(musicBtn, musicOnBtn);
    PreferenceManager::SetMusicStatus(1);
  }
  if (BgMusic) BgMusic->SetVolume(static_cast<float>(PreferenceManager::GetMusicStatus()));
}

void MainMenu::RateUsButtonPressed() { engine::Application::OpenURL(MenuLinks::RatePage()); }

void MainMenu::PrivacyPolicy() {
  PlayBtnClickSound();
  engine::Application::OpenURL(Constants::PRIVACY_POLICY_LINK);
}

void MainMenu::OnExitYesBtnPressed() {
  PlayBtnClickSound();
  engine::Application::Quit();
}

void MainMenu::PlayBtnClickSound() {
  if (BtnClick) BtnClick->Play();
}

void MainMenu::StartLoading() { StartRoutine(load()); }

engine::Routine MainMenu::load() {
  async = engine::SceneManager::LoadSceneAsync(Constants::GAMEPLAY);
  // Set before the routine first suspends, so the load cannot activate the scene in between.
  async->allowSceneActivation = false;
  // Logged once, right after the request, and rounded to whole percent: 0.256 shows as 26%.
  engine::Log::Info("Loading progress: " + std::to_string(static_cast<int>(std::lround(async->progress * 100))) + "%");
  // A later level start supersedes this load; the routine then has nothing left to wait for.
  // The wait is built as a named local and awaited by reference: g++ 12 releases an owning capture of a
  // temporary that sits inside a co_await operand twice, so no owning temporary may live in the awaited
  // expression. The predicate holds its own reference to the load, which outlives a later `async`.
  std::shared_ptr<engine::AsyncLoad> pending = async;
  auto finished = engine::WaitUntil([pending] { return pending->isDone || pending->cancelled; });
  co_await finished;
}

}  // namespace game
