// The main menu scene "MainMenu", authored in code (portrait canvas 1080 × 1920).
//
// [SECTION] sound   [SECTION] menu component   [SECTION] level buttons   [SECTION] main buttons
// [SECTION] settings screen   [SECTION] exit confirmation   [SECTION] loading screen
//
// Every level button starts locked (not interactable, its "Locked" child showing); the menu unlocks the
// ones the player has reached in its first frame. Buttons reach the menu through bindings by operation
// name, or through small functions for the operations that take an argument.
#include "scenes/MainMenuScene.h"

#include <string>
#include <vector>

#include "core/PreferenceManager.h"
#include "menu/MainMenu.h"
#include "menu/RateUs.h"
#include "platform/Application.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "scenes/BoardCamera.h"
#include "scenes/ContinueOfferAuthoring.h"
#include "scenes/FeatureAuthoring.h"
#include "scenes/MenuBackdrop.h"
#include "scenes/SceneAuthoring.h"
#include "social/facebookShareApp.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace a = authoring;

constexpr int kColumns = 5;
constexpr Vec2 kLevelButtonSize{156, 112};
constexpr Vec2 kLevelButtonPitch{180, 128};

// A button that runs one registered operation of `target` by name.
engine::Button* BoundButton(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                            Vec2 size, engine::Component* target, const char* operation, Vec2 offset = {0, 0}) {
  engine::Button* button = a::ButtonWidget(parent, name, caption, anchor, size, {}, offset);
  button->ClearBindings();
  button->Bind(target, operation);
  return button;
}

// Shows a settings switch's state in its caption ("SOUND: ON") and its look (the button colour when on, a
// dark grey when off), read from the preference every frame, so that whatever changes the setting the
// switch tells the truth.
class SwitchLook : public engine::Component {
 public:
  std::string caption;
  int (*status)() = nullptr;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> image;

  void Update() override {
    const bool on = status && status() != 0;
    if (label) label->SetText(caption + (on ? ": ON" : ": OFF"));
    if (image) image->color = on ? a::kButtonColor : kSwitchOffColor;
  }

  static constexpr Color kSwitchOffColor{0.24f, 0.25f, 0.30f, 1};  // white on it 12 : 1
};

// The level tiles' look, from the unlocked-level count each frame: a level is completed once a later one
// is unlocked. Completed tiles are green with a tick in the corner (the stars of the best result go along
// the bottom edge), the one to play next keeps the button orange, locked ones are slate with their lock.
class LevelTileLook : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> tiles;  // element i: level i + 1
  std::vector<engine::Ref<GameObject>> ticks;

  void Update() override {
    const int unlocked = PreferenceManager::GetUnlockedLevels();
    for (size_t i = 0; i < tiles.size(); ++i) {
      const int level = static_cast<int>(i) + 1;
      const bool done = level < unlocked, open = level <= unlocked;
      if (tiles[i]) {
        tiles[i]->color = done ? kDoneColor : (open ? a::kButtonColor : kLockedColor);
        // A locked tile shows its lock alone: the number under it peeped out round the lock's edges as
        // small white marks.
        if (engine::GameObject* number = tiles[i]->gameObject()->Child(0)) number->SetActive(open);
      }
      if (i < ticks.size() && ticks[i]) ticks[i]->SetActive(done);
    }
  }

  static constexpr Color kDoneColor{0.08f, 0.36f, 0.2f, 1};  // white on it 8 : 1, the stars' gold 5.8 : 1
  static constexpr Color kLockedColor{0.22f, 0.24f, 0.31f, 1};  // the lock drawn light on it
};

// The menu on a wide landscape window: upright, the board of the backdrop shows in the band under the
// title and the tiles and buttons fill the rest; on a window much wider than tall that band is a sliver,
// so the title, the tiles and the buttons move together into the right half and the board is framed
// large in the left half, the full height of the window. Each frame, from the canvas's shape.
class MenuLayout : public engine::Component {
 public:
  engine::Ref<BoardCamera> framing;
  std::vector<std::string> names;  // the widgets that move together

  void Start() override {
    for (const std::string& name : names)
      if (GameObject* o = engine::FindObjectByName(name, true))
        if (auto* w = o->GetComponent<engine::Widget>()) moved_.push_back({engine::Ref<engine::Widget>(w), w->offset});
    if (framing) upright_ = {framing->topBarHeight, framing->bottomBarHeight};
  }

  void LateUpdate() override {
    const Vec2 canvas = engine::CurrentCanvasExtent();
    const bool wide = canvas.x >= 1.6f * canvas.y;
    const float shift = wide ? canvas.x * 0.23f : 0.0f;
    for (auto& [widget, offset] : moved_)
      if (widget) widget->offset = {offset.x + shift, offset.y};
    if (!framing) return;
    framing->playLeft = wide ? 0.03f : 0.0f;
    framing->playRight = wide ? 0.49f : 1.0f;
    framing->topBarHeight = wide ? 120.0f : upright_.x;
    framing->bottomBarHeight = wide ? 120.0f : upright_.y;
  }

 private:
  std::vector<std::pair<engine::Ref<engine::Widget>, Vec2>> moved_;
  Vec2 upright_{250, 1300};
};

void ShowSwitchState(engine::Button* button, const char* caption, int (*status)()) {
  auto* look = button->gameObject()->AddComponent<SwitchLook>();
  look->caption = caption;
  look->status = status;
  look->image = button->gameObject()->GetComponent<engine::Image>();
  if (GameObject* label = button->gameObject()->Child(0)) look->label = label->GetComponent<engine::Text>();
  look->Update();
}

}  // namespace

GameObject* AuthorRateUsPopup(GameObject* parent) {
  // Opaque: it opens over the level-complete screen and takes the whole window until it is answered,
  // so that the two never show stacked.
  GameObject* popup = a::FullScreenPanel(parent, "Rate Us Popup", Color{0.07f, 0.09f, 0.16f, 1});
  auto* rateUs = popup->AddComponent<RateUs>();
  a::Label(popup, "Rate Us Text", "Enjoying the game?\nPlease rate us!", {0.5f, 0.6f}, {900, 300}, 60);
  BoundButton(popup, "Rate Us Confirm", "RATE", {0.5f, 0.42f}, {400, 140}, rateUs, "RateUsConfirmed");
  BoundButton(popup, "Rate Us Decline", "LATER", {0.5f, 0.32f}, {400, 140}, rateUs, "RateUsDecline");
  popup->SetActive(false);
  return popup;
}

void BuildMainMenuScene(engine::Scene& scene) {
  // [SECTION] sound
  GameObject* soundObj = scene.CreateObject("Menu Sound");
  auto* click = engine::CreateObject("Button Click", soundObj)->AddComponent<engine::AudioSource>(a::Clip("click"));
  auto* music = engine::CreateObject("Background Music", soundObj)->AddComponent<engine::AudioSource>(a::Clip("music"));
  music->loop = true;
  music->playOnAwake = true;

  // [SECTION] menu component
  auto* menu = scene.CreateObject("Main Menu")->AddComponent<MainMenu>();
  menu->BtnClick = click;
  menu->BgMusic = music;
  menu->DeletePrefs = false;
  menu->soundOnBtn = "soundOn";
  menu->soundOffBtn = "soundOff";
  menu->musicOnBtn = "musicOn";
  menu->musicOffBtn = "musicOff";
  engine::Ref<MainMenu> menuRef(menu);

  a::AuthorMenuBackdrop(scene);
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Widget>()->Stretch();
  // A light veil over the board behind, and a darker plate under the level tiles.
  a::FullScreenPanel(canvas, "Menu Background", Color{0.05f, 0.05f, 0.12f, 0.35f})->GetComponent<engine::Image>()->pointerTarget = false;
  a::Panel(canvas, "Level Plate", {0.5f, 0}, {960, 940}, {0, 820}, Color{0.06f, 0.07f, 0.14f, 0.8f});
  a::Label(canvas, "Menu Title", "MORVATH'S MAZE", {0.5f, 0.92f}, {1000, 160}, 88);

  // [SECTION] level buttons: 5 columns, level 1 top left
  // The tiles sit in the lower middle, over the buttons; the board of the backdrop shows above them.
  GameObject* grid = a::Panel(canvas, "Level Buttons", {0.5f, 0}, {1000, 900}, {0, 820});
  const int rows = (35 + kColumns - 1) / kColumns;
  auto* tileLook = grid->AddComponent<LevelTileLook>();
  for (int level = 1; level <= 35; ++level) {
    const int column = (level - 1) % kColumns, row = (level - 1) / kColumns;
    const Vec2 offset{(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kLevelButtonPitch.x,
                      ((rows - 1) / 2.0f - static_cast<float>(row)) * kLevelButtonPitch.y};
    engine::Button* button = a::ButtonWidget(
        grid, "Level " + std::to_string(level), std::to_string(level), {0.5f, 0.5f}, kLevelButtonSize,
        [menuRef, level] {
          if (menuRef) menuRef->OnLevelBtnPressed(level);
        },
        offset);
    button->interactable = false;
    GameObject* lock = a::Panel(button->gameObject(), MainMenu::kLockedChildName, {0.5f, 0.5f}, {76, 76}, {0, 0},
                                Color{0.62f, 0.65f, 0.72f, 1});
    lock->GetComponent<engine::Image>()->sprite = "lock";
    lock->GetComponent<engine::Image>()->pointerTarget = false;
    tileLook->tiles.emplace_back(button->gameObject()->GetComponent<engine::Image>());
    engine::Text* tick = a::Label(button->gameObject(), "Level " + std::to_string(level) + " Done", "\u2713", {1, 1}, {44, 44}, 34,
                                  {-22, -22});
    tick->color = Color{0.75f, 1.0f, 0.8f, 1};
    tick->gameObject()->SetActive(false);
    tileLook->ticks.emplace_back(tick->gameObject());
    menu->LevelBtns.emplace_back(button->gameObject());
  }

  // [SECTION] main buttons
  // Kept together under the level tiles, by offsets from the middle, so that on a landscape window they
  // stay one group instead of drifting to the window's edges.
  BoundButton(canvas, "Play Button", "PLAY", {0.5f, 0.12f}, {420, 160}, menu, "PlayButtonPressed");
  engine::Button* settings =
      a::ButtonWidget(canvas, "Settings Button", "SETTINGS", {0.5f, 0.12f}, {240, 120}, {}, {a::kMenuSideOffset, 0});
  auto* share = scene.CreateObject("Facebook Share")->AddComponent<facebookShareApp>();
  BoundButton(canvas, "Share Button", "SHARE", {0.5f, 0.12f}, {240, 120}, share, "ShareonFaceBook", {-a::kMenuSideOffset, 0});
  BoundButton(canvas, "Login Button", "LOG IN", {0.5f, 0.05f}, {240, 90}, share, "Login", {-a::kMenuSideOffset, 0});

  // [SECTION] settings screen
  GameObject* settingScreen = a::FullScreenPanel(canvas, "Settings Screen", Color{0, 0, 0, 0.85f});
  a::Label(settingScreen, "Settings Title", "SETTINGS", {0.5f, 0.82f}, {900, 160}, 80);
  engine::Button* soundSwitch =
      BoundButton(settingScreen, "Sound Switch", "SOUND", {0.3f, 0.65f}, {400, 200}, menu, "SoundOnOff");
  engine::Button* musicSwitch =
      BoundButton(settingScreen, "Music Switch", "MUSIC", {0.7f, 0.65f}, {400, 200}, menu, "MusicOnOff");
  ShowSwitchState(soundSwitch, "SOUND", &PreferenceManager::GetSoundStatus);
  ShowSwitchState(musicSwitch, "MUSIC", &PreferenceManager::GetMusicStatus);
  menu->soundBtn = soundSwitch->gameObject()->GetComponent<engine::Image>();
  menu->musicBtn = musicSwitch->gameObject()->GetComponent<engine::Image>();
  BoundButton(settingScreen, "Rate Button", "RATE US", {0.5f, 0.5f}, {460, 130}, menu, "RateUsButtonPressed");
  BoundButton(settingScreen, "Privacy Button", "PRIVACY POLICY", {0.5f, 0.41f}, {460, 130}, menu, "PrivacyPolicy");
  engine::Button* exit = a::ButtonWidget(settingScreen, "Exit Button", "EXIT", {0.5f, 0.32f}, {460, 130}, {});
  // Where the game cannot end itself (a browser page cannot close its tab) there is no EXIT, and BACK
  // takes its place.
  const bool canQuit = engine::Application::QuitSupported();
  exit->gameObject()->SetActive(canQuit);
  engine::Button* close =
      a::ButtonWidget(settingScreen, "Settings Close", "BACK", {0.5f, canQuit ? 0.2f : 0.32f}, {360, 130}, [menuRef] {
        if (menuRef) menuRef->SettingButton(false);
      });
  close->AddOnClick([menuRef] {
    if (menuRef) menuRef->PlayBtnClickSound();
  });
  settingScreen->SetActive(false);
  menu->settingScreen = settingScreen;
  settings->SetOnClick([menuRef] {
    if (!menuRef) return;
    menuRef->PlayBtnClickSound();
    menuRef->SettingButton(true);
  });

  // [SECTION] exit confirmation
  GameObject* confirm = a::FullScreenPanel(canvas, "Exit Confirmation", Color{0, 0, 0, 0.85f});
  a::Label(confirm, "Exit Question", "Do you really want to quit?", {0.5f, 0.6f}, {900, 200}, 60);
  BoundButton(confirm, "Exit Yes", "YES", {0.35f, 0.45f}, {300, 140}, menu, "OnExitYesBtnPressed");
  engine::Ref<GameObject> confirmRef(confirm);
  a::ButtonWidget(confirm, "Exit No", "NO", {0.65f, 0.45f}, {300, 140}, [menuRef, confirmRef] {
    if (menuRef) menuRef->PlayBtnClickSound();
    if (confirmRef) confirmRef->SetActive(false);
  });
  confirm->SetActive(false);
  exit->SetOnClick([menuRef, confirmRef] {
    if (menuRef) menuRef->PlayBtnClickSound();
    if (confirmRef) confirmRef->SetActive(true);
  });

  // [SECTION] loading screen: above everything else
  GameObject* loading = a::FullScreenPanel(canvas, "Loading Screen", Color{0.05f, 0.04f, 0.08f, 1});
  loading->GetComponent<engine::Widget>()->sortOrder = 100;
  a::Label(loading, "Loading Text", "LOADING...", {0.5f, 0.5f}, {900, 160}, 72);
  loading->SetActive(false);
  menu->LoadingScreen = loading;

  // Keyboard and gamepad: walking the buttons, Escape for back.
  a::AuthorMenuAids(scene, canvas);
  // Over everything but the loading screen: the offer to continue an attempt a reload broke off.
  a::AuthorContinueOffer(scene, canvas, menu);

  auto* layout = canvas->AddComponent<MenuLayout>();
  layout->framing = engine::FindObjectOfType<BoardCamera>(true);
  layout->names = {"Menu Title", "Level Plate", "Level Buttons", "Play Button", "Settings Button",
                   "Share Button", "Login Button", "Watch Replay"};
}

}  // namespace game
