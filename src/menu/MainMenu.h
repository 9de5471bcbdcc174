// MainMenu: the main menu scene's one component.
//
// It shows one button per level and, every frame, unlocks the buttons of the levels the player has
// reached (read afresh from the preference store; nothing ever locks a button again). A level button,
// or the play button with the furthest level reached, writes CURRENT_LEVEL, shows the loading screen and
// starts loading the gameplay scene in the background, which replaces the menu as soon as it has loaded.
// The settings screen holds the sound and music switches (their pictures and volumes are set once at
// start and by the switches: the sound switch is the master volume of all sound, music included; the
// music switch the background music's volume), the rate button (the store page), the privacy page and
// the exit confirmation.
//
// StartLoading, which no control of ours triggers, begins a background load of the gameplay scene with
// its activation held back and never allows it. Any later level start supersedes that held load (the
// scene manager cancels an older pending load when a newer one is asked for), so it cannot block one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/widgets/Text.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
struct AsyncLoad;
}  // namespace engine

namespace game {

class MainMenu : public engine::Component {
 public:
  // --- set by the scene, in declaration order
  // Element i is the button of level i + 1; each has a Button and a child "Locked" showing the lock.
  std::vector<engine::Ref<engine::GameObject>> LevelBtns;
  engine::Ref<engine::GameObject> LoadingScreen;
  // Why there is no daily board (a clock before its first day): the card and its text.
  engine::Ref<engine::GameObject> dailyNoticePanel;
  engine::Ref<engine::Text> dailyNotice;
  engine::Ref<engine::AudioSource> BtnClick;
  engine::Ref<engine::AudioSource> BgMusic;
  // Development switch: erase the whole preference store when the menu starts.
  bool DeletePrefs = false;
  engine::Ref<engine::GameObject> settingScreen;
  // The pending load started by StartLoading.
  std::shared_ptr<engine::AsyncLoad> async;
  // The sound switch's pictures (sprite names) and the image control that shows one of them.
  std::string soundOnBtn;
  std::string soundOffBtn;
  engine::Ref<engine::Image> soundBtn;
  std::string musicOnBtn;
  std::string musicOffBtn;
  engine::Ref<engine::Image> musicBtn;

  static constexpr const char* kLockedChildName = "Locked";

  MainMenu();

  void Start() override;
  void Update() override;

  void PlayButtonPressed();
  // DAILY: the board of today's date (UTC), made, checked and played in the gameplay scene
  // (daily/DailySession.h); a date before the first daily board is refused in `dailyNotice`.
  void DailyButtonPressed();
  void OnLevelBtnPressed(int lvlNo);
  void SettingButton(bool status);
  void SoundOnOff();
  void MusicOnOff();
  void RateUsButtonPressed();
  void PrivacyPolicy();
  void OnExitYesBtnPressed();
  void PlayBtnClickSound();
  void StartLoading();

 private:
  engine::Routine load();
  void ShowPicture(const engine::Ref<engine::Image>& control, const std::string& sprite);
};

}  // namespace game
