// The main menu scene "MainMenu", authored in code.
//
// [SECTION] sound   [SECTION] menu component   [SECTION] level buttons   [SECTION] main buttons
// [SECTION] settings screen   [SECTION] exit confirmation   [SECTION] loading screen   [SECTION] layout
//
// Upright (a canvas 1080 wide): the title at the top, the backdrop's board in the band under it, the 35
// level tiles (7 columns, 5 rows) on their plate, PLAY with share and settings beside it, and log in and
// watch replay under it. On a landscape window (a canvas 1080 high) the board is framed large on the left
// and the title, the tiles and one row of buttons stand together on the right.
//
// Every level button starts locked (not interactable, its "Locked" child showing); the menu unlocks the
// ones the player has reached in its first frame, and the tiles' look is set before the first frame is
// drawn. Buttons reach the menu through bindings by operation name, or through small functions for the
// operations that take an argument.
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
#include "scenes/InterfaceStyle.h"
#include "scenes/MenuBackdrop.h"
#include "scenes/OrientationLayout.h"
#include "scenes/SceneAuthoring.h"
#include "social/facebookShareApp.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace a = authoring;

constexpr int kColumns = 7;
constexpr int kRows = 5;
constexpr Vec2 kLevelButtonSize{140, a::kMinTapSize};
constexpr Vec2 kLevelButtonPitch{150, 150};
constexpr Vec2 kGridSize{kColumns * kLevelButtonPitch.x, kRows* kLevelButtonPitch.y};
// Upright: the tiles' middle above the bottom edge; the buttons under them.
constexpr float kGridRise = 420 + kGridSize.y / 2;
// Landscape: the right-hand block's width and its middle from the right edge.
constexpr float kBlockWidth = 1110;
constexpr float kBlockMargin = 40;        // between the block and the window's right edge
constexpr float kLandscapeGridTop = 115;  // below the top edge
constexpr float kLandscapeRow = 108;      // the buttons' middle above the bottom edge, clear of it with their raised edges

// A button that runs one registered operation of `target` by name.
engine::Button* BoundButton(GameObject* parent, const std::string& name, const std::string& caption, const std::string& icon,
                            a::Look look, Vec2 anchor, Vec2 size, engine::Component* target, const char* operation,
                            Vec2 offset = {0, 0}) {
  return a::OperationButton(parent, name, caption, icon, look, anchor, size, target, operation, offset);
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
    if (label) {
      std::string text = caption + (on ? ": ON" : ": OFF");
      if (label->text() != text) label->SetText(std::move(text));
    }
    if (image) image->color = on ? a::kButtonColor : kSwitchOffColor;
  }

  static constexpr Color kSwitchOffColor{0.24f, 0.25f, 0.30f, 1};  // white on it 12 : 1
};

// The level tiles' look, from the unlocked-level count each frame (and before the first frame is drawn):
// a level is completed once a later one is unlocked. Completed tiles are green with a tick in the corner
// (the stars of the best result go along the bottom edge), the one to play next is amber, locked ones are
// slate with their lock.
class LevelTileLook : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> tiles;  // element i: level i + 1
  std::vector<engine::Ref<GameObject>> ticks;

  void Start() override { Update(); }
  void Update() override {
    const int unlocked = PreferenceManager::GetUnlockedLevels();
    if (unlocked == shown_) return;
    shown_ = unlocked;
    for (size_t i = 0; i < tiles.size(); ++i) {
      const int level = static_cast<int>(i) + 1;
      const bool done = level < unlocked, open = level <= unlocked;
      if (tiles[i]) {
        tiles[i]->color = done ? kDoneColor : (open ? a::kPrimaryFace : kLockedColor);
        // A locked tile shows its lock alone: the number under it peeped out round the lock's edges as
        // small white marks.
        if (GameObject* number = tiles[i]->gameObject()->Child(0)) {
          number->SetActive(open);
          if (auto* text = number->GetComponent<engine::Text>()) text->color = done || !open ? Color::White() : a::kInk;
        }
      }
      if (i < ticks.size() && ticks[i]) ticks[i]->SetActive(done);
    }
  }

  static constexpr Color kDoneColor{0.08f, 0.36f, 0.2f, 1};     // white on it 8 : 1, the stars' gold 5.8 : 1
  static constexpr Color kLockedColor{0.22f, 0.24f, 0.31f, 1};  // the lock drawn light on it

 private:
  int shown_ = -1;
};

void ShowSwitchState(engine::Button* button, const char* caption, int (*status)()) {
  auto* look = button->gameObject()->AddComponent<SwitchLook>();
  look->caption = caption;
  look->status = status;
  look->image = button->gameObject()->GetComponent<engine::Image>();
  look->label = a::CaptionOf(button);
  look->Update();
}

}  // namespace

GameObject* AuthorRateUsPopup(GameObject* parent) {
  // Opaque: it opens over the level-complete screen and takes the whole window until it is answered,
  // so that the two never show stacked.
  GameObject* popup = a::FullScreenPanel(parent, "Rate Us Popup", Color{0.05f, 0.06f, 0.13f, 1});
  popup->GetComponent<engine::Widget>()->sortOrder = a::kPopupOrder;
  popup->SetActive(false);
  auto* rateUs = popup->AddComponent<RateUs>();
  GameObject* card = a::Card(popup, "Rate Us Card", {0.5f, 0.5f}, {820, 700});
  a::IconImage(card, "Rate Us Star", "starFull", {0.5f, 1}, {150, 150}, {0, -130}, a::kTitleColor);
  a::CardText(card, "Rate Us Text", "Enjoying the game?\nPlease rate us!", 220, 170, 56);
  BoundButton(card, "Rate Us Confirm", "RATE", "starFull", a::Look::primary, {0.5f, 0}, {500, 150}, rateUs,
              "RateUsConfirmed", {0, 270});
  BoundButton(card, "Rate Us Decline", "LATER", "", a::Look::quiet, {0.5f, 0}, {500, 136}, rateUs, "RateUsDecline",
              {0, 110});
  return popup;
}

namespace {

// The rows of main buttons: upright, PLAY's row and the row under it (their bottoms above the window's
// bottom edge); on a landscape window one row, counted from the right edge, of squares beside a
// narrower PLAY.
constexpr float kUpperRow = 290, kLowerRow = 110;
constexpr float kRowHalf = 520, kSquare = 140, kGap = 12, kLandscapePlay = 268;
constexpr float kRowMiddle = -kBlockWidth / 2 - kBlockMargin;  // the landscape row's middle
constexpr float kPlayMiddle = kRowMiddle + kRowHalf - kSquare - kGap - kSquare - kGap - kLandscapePlay / 2;

// A landscape square's middle, counted from PLAY (−1 its left neighbour).
float Square(int fromPlay) {
  const float first = kLandscapePlay / 2 + kGap + kSquare / 2;
  const float steps = static_cast<float>((fromPlay < 0 ? -fromPlay : fromPlay) - 1) * (kSquare + kGap);
  return fromPlay < 0 ? kPlayMiddle - first - steps : kPlayMiddle + first + steps;
}

// The menu's canvas and the layout that places its widgets upright or on a landscape window.
struct MenuCanvas {
  GameObject* canvas = nullptr;
  a::OrientationLayout* layout = nullptr;
};

// [SECTION] sound and the menu component
MainMenu* AddMenu(engine::Scene& scene) {
  GameObject* soundObj = scene.CreateObject("Menu Sound");
  auto* click = engine::CreateObject("Button Click", soundObj)->AddComponent<engine::AudioSource>(a::Clip("click"));
  auto* music = engine::CreateObject("Background Music", soundObj)->AddComponent<engine::AudioSource>(a::Clip("music"));
  music->loop = true;
  music->playOnAwake = true;

  auto* menu = scene.CreateObject("Main Menu")->AddComponent<MainMenu>();
  menu->BtnClick = click;
  menu->BgMusic = music;
  menu->DeletePrefs = false;
  menu->soundOnBtn = "soundOn";
  menu->soundOffBtn = "soundOff";
  menu->musicOnBtn = "musicOn";
  menu->musicOffBtn = "musicOff";
  return menu;
}

// The board behind, the canvas, its veil, the level tiles' plate and the title.
MenuCanvas AddCanvasAndTitle(engine::Scene& scene) {
  a::AuthorMenuBackdrop(scene);
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Widget>()->Stretch();
  auto* layout = canvas->AddComponent<a::OrientationLayout>();
  // A light veil over the board behind, and a darker plate under the level tiles.
  a::FullScreenPanel(canvas, "Menu Background", Color{0.05f, 0.05f, 0.12f, 0.35f})
      ->GetComponent<engine::Image>()
      ->pointerTarget = false;
  GameObject* plate = a::Panel(canvas, "Level Plate", {0.5f, 0}, kGridSize + Vec2{16, 30}, {0, kGridRise},
                               Color{0.06f, 0.07f, 0.15f, 0.88f});
  plate->GetComponent<engine::Image>()->sprite = "panel";
  plate->GetComponent<engine::Image>()->border = 50;
  plate->GetComponent<engine::Image>()->shadow = 30;
  layout->Place(plate, a::At({1, 1}, kGridSize + Vec2{16, 30},
                             {-kBlockWidth / 2 - kBlockMargin, -kLandscapeGridTop - kGridSize.y / 2}));
  engine::Text* title = a::Label(canvas, "Menu Title", "MORVATH'S MAZE", {0.5f, 1}, {1040, 160}, 88, {0, -120});
  title->color = a::kTitleColor;
  layout->Place(title->gameObject(), a::At({1, 1}, {kBlockWidth, 110}, {-kBlockWidth / 2 - kBlockMargin, -62}));
  layout->Size(title, 72);
  return {canvas, layout};
}

// [SECTION] level buttons: 7 columns, level 1 top left
void AddLevelButtons(const MenuCanvas& c, MainMenu* menu) {
  GameObject* canvas = c.canvas;
  a::OrientationLayout* layout = c.layout;
  engine::Ref<MainMenu> menuRef(menu);
  GameObject* grid = a::Panel(canvas, "Level Buttons", {0.5f, 0}, kGridSize, {0, kGridRise});
  layout->Place(grid, a::At({1, 1}, kGridSize, {-kBlockWidth / 2 - kBlockMargin, -kLandscapeGridTop - kGridSize.y / 2}));
  auto* tileLook = grid->AddComponent<LevelTileLook>();
  for (int level = 1; level <= kColumns * kRows; ++level) {
    const int column = (level - 1) % kColumns, row = (level - 1) / kColumns;
    const Vec2 offset{(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kLevelButtonPitch.x,
                      ((kRows - 1) / 2.0f - static_cast<float>(row)) * kLevelButtonPitch.y};
    engine::Button* button = a::StyledButton(
        grid, "Level " + std::to_string(level), std::to_string(level), "", a::Look::secondary, {0.5f, 0.5f},
        kLevelButtonSize, offset,
        [menuRef, level] {
          if (menuRef) menuRef->OnLevelBtnPressed(level);
        },
        52);
    button->interactable = false;
    // The number sits above the row of stars.
    if (engine::Text* number = a::CaptionOf(button)) {
      auto* w = number->gameObject()->GetComponent<engine::Widget>();
      w->size = {0, -34};
      w->offset = {0, 14};
    }
    engine::Image* lock = a::IconImage(button->gameObject(), MainMenu::kLockedChildName, "iconLock", {0.5f, 0.5f}, {70, 70},
                                       {0, 0}, Color{0.62f, 0.65f, 0.72f, 1});
    (void)lock;
    tileLook->tiles.emplace_back(button->gameObject()->GetComponent<engine::Image>());
    engine::Image* tick = a::IconImage(button->gameObject(), "Level " + std::to_string(level) + " Done", "tick", {1, 1},
                                       {40, 40}, {-22, -22}, Color{0.75f, 1.0f, 0.8f, 1});
    tick->gameObject()->SetActive(false);
    tileLook->ticks.emplace_back(tick->gameObject());
    menu->LevelBtns.emplace_back(button->gameObject());
  }
}

// [SECTION] main buttons
// Answers the settings button, which the settings screen opens.
engine::Button* AddMainButtons(engine::Scene& scene, const MenuCanvas& c, MainMenu* menu) {
  GameObject* canvas = c.canvas;
  a::OrientationLayout* layout = c.layout;
  // Kept together under the tiles upright, in one row under them on a landscape window. Upright: SHARE,
  // PLAY and SETTINGS, then LOG IN, DAILY and WATCH REPLAY. On a landscape window, from the left: share,
  // log in, daily, PLAY, watch replay, settings: squares beside a narrower PLAY, as wide as the row was.
  engine::Button* play = BoundButton(canvas, "Play Button", "PLAY", "iconPlay", a::Look::primary, {0.5f, 0}, {520, 170},
                                     menu, "PlayButtonPressed", {0, kUpperRow});
  layout->Place(play->gameObject(), a::At({1, 0}, {kLandscapePlay, kSquare}, {kPlayMiddle, kLandscapeRow}));
  engine::Button* settings = a::StyledButton(canvas, "Settings Button", "", "iconSettings", a::Look::secondary, {0.5f, 0},
                                             {170, 170}, {380, kUpperRow});
  layout->Place(settings->gameObject(), a::At({1, 0}, {kSquare, kSquare}, {Square(2), kLandscapeRow}));
  auto* share = scene.CreateObject("Facebook Share")->AddComponent<facebookShareApp>();
  engine::Button* shareButton = BoundButton(canvas, "Share Button", "", "iconShare", a::Look::secondary, {0.5f, 0},
                                            {170, 170}, share, "ShareonFaceBook", {-380, kUpperRow});
  layout->Place(shareButton->gameObject(), a::At({1, 0}, {kSquare, kSquare}, {Square(-3), kLandscapeRow}));
  engine::Button* login = BoundButton(canvas, "Login Button", "LOG IN", "iconPerson", a::Look::secondary, {0.5f, 0},
                                      {320, a::kMinTapSize}, share, "Login", {-350, kLowerRow});
  layout->Place(login->gameObject(), a::At({1, 0}, {kSquare, kSquare}, {Square(-2), kLandscapeRow}));
  layout->ShowOnly(a::CaptionOf(login)->gameObject(), true, false);
  layout->Place(a::IconOf(login)->gameObject(), a::At({0.5f, 0.5f}, {86, 86}));
  // DAILY: today's board (menu/MainMenu.h), a star for the day's stars.
  engine::Button* daily = BoundButton(canvas, "Daily Button", "DAILY", "starFull", a::Look::secondary, {0.5f, 0},
                                      {320, a::kMinTapSize}, menu, "DailyButtonPressed", {0, kLowerRow});
  layout->Place(daily->gameObject(), a::At({1, 0}, {kSquare, kSquare}, {Square(-1), kLandscapeRow}));
  layout->ShowOnly(a::CaptionOf(daily)->gameObject(), true, false);
  layout->Place(a::IconOf(daily)->gameObject(), a::At({0.5f, 0.5f}, {86, 86}));
  return settings;
}

// [SECTION] settings screen: one column on a card, the same upright and on a landscape window
// Answers its EXIT button, which the exit confirmation answers.
engine::Button* AddSettingsScreen(GameObject* canvas, MainMenu* menu, engine::Button* settings) {
  engine::Ref<MainMenu> menuRef(menu);
  GameObject* settingScreen = nullptr;
  GameObject* settingsCard = a::CardScreen(canvas, "Settings Screen", {760, 1030}, &settingScreen);
  a::CardTitle(settingsCard, "Settings Title", "SETTINGS", 72);
  constexpr Vec2 kHalf{325, a::kMinTapSize}, kWhole{660, a::kMinTapSize}, kSwitch{325, 190};
  // A row's middle below the card's top: the sound and music switches (their pictures over their words)
  // first, then the rows of ordinary buttons.
  auto rowAt = [](int row) { return row == 0 ? -265.0f : -450.0f - 158.0f * static_cast<float>(row - 1); };
  engine::Button* soundSwitch = BoundButton(settingsCard, "Sound Switch", "SOUND", "soundOn", a::Look::secondary, {0.5f, 1},
                                            kSwitch, menu, "SoundOnOff", {-167, rowAt(0)});
  engine::Button* musicSwitch = BoundButton(settingsCard, "Music Switch", "MUSIC", "musicOn", a::Look::secondary, {0.5f, 1},
                                            kSwitch, menu, "MusicOnOff", {167, rowAt(0)});
  ShowSwitchState(soundSwitch, "SOUND", &PreferenceManager::GetSoundStatus);
  ShowSwitchState(musicSwitch, "MUSIC", &PreferenceManager::GetMusicStatus);
  // The switches' pictures: their icons, which the menu turns between the on and the off one.
  menu->soundBtn = a::IconOf(soundSwitch);
  menu->musicBtn = a::IconOf(musicSwitch);
  // The play aids' switches, captioned like the others.
  struct AidSwitch {
    const char* name;
    const char* caption;
    int (*get)();
    void (*set)(int);
  };
  static const AidSwitch kAids[] = {
      {"Dead End Switch", "DEAD-END WARNING", &PreferenceManager::GetDeadEndWarning, &PreferenceManager::SetDeadEndWarning},
      {"Preview Switch", "AIM PREVIEW", &PreferenceManager::GetAimPreview, &PreferenceManager::SetAimPreview},
  };
  int aidRow = 1;
  for (const AidSwitch& sw : kAids) {
    const AidSwitch* spec = &sw;
    engine::Button* b = a::StyledButton(
        settingsCard, sw.name, sw.caption, "", a::Look::secondary, {0.5f, 1}, kWhole, {0, rowAt(aidRow++)},
        [spec, menuRef] {
          spec->set(spec->get() != 0 ? 0 : 1);
          if (menuRef) menuRef->PlayBtnClickSound();
        },
        42);
    ShowSwitchState(b, sw.caption, sw.get);
  }
  BoundButton(settingsCard, "Rate Button", "RATE US", "starFull", a::Look::secondary, {0.5f, 1}, kHalf, menu,
              "RateUsButtonPressed", {-167, rowAt(3)});
  BoundButton(settingsCard, "Privacy Button", "PRIVACY", "iconPrivacy", a::Look::secondary, {0.5f, 1}, kHalf, menu,
              "PrivacyPolicy", {167, rowAt(3)});
  engine::Button* exit =
      a::StyledButton(settingsCard, "Exit Button", "EXIT", "iconExit", a::Look::quiet, {0.5f, 1}, kHalf, {-167, rowAt(4)});
  // Where the game cannot end itself (a browser page cannot close its tab) there is no EXIT, and BACK
  // takes the whole row.
  const bool canQuit = engine::Application::QuitSupported();
  exit->gameObject()->SetActive(canQuit);
  engine::Button* close = a::StyledButton(settingsCard, "Settings Close", "BACK", "iconBack", a::Look::quiet, {0.5f, 1},
                                          canQuit ? kHalf : kWhole, {canQuit ? 167.0f : 0.0f, rowAt(4)}, [menuRef] {
                                            if (menuRef) menuRef->SettingButton(false);
                                          });
  close->AddOnClick([menuRef] {
    if (menuRef) menuRef->PlayBtnClickSound();
  });
  menu->settingScreen = settingScreen;
  settings->SetOnClick([menuRef] {
    if (!menuRef) return;
    menuRef->PlayBtnClickSound();
    menuRef->SettingButton(true);
  });
  return exit;
}

// [SECTION] exit confirmation: NO is the main choice, so that Enter never quits by surprise
void AddExitConfirmation(GameObject* canvas, MainMenu* menu, engine::Button* exit) {
  engine::Ref<MainMenu> menuRef(menu);
  GameObject* confirm = nullptr;
  GameObject* confirmCard = a::CardScreen(canvas, "Exit Confirmation", {760, 560}, &confirm);
  a::CardText(confirmCard, "Exit Question", "Do you really want to quit?", 70, 200, 56);
  BoundButton(confirmCard, "Exit Yes", "YES", "", a::Look::quiet, {0.5f, 0}, {300, 150}, menu, "OnExitYesBtnPressed",
              {-170, 120});
  engine::Ref<GameObject> confirmRef(confirm);
  a::StyledButton(confirmCard, "Exit No", "NO", "", a::Look::primary, {0.5f, 0}, {300, 150}, {170, 120},
                  [menuRef, confirmRef] {
                    if (menuRef) menuRef->PlayBtnClickSound();
                    if (confirmRef) confirmRef->SetActive(false);
                  });
  exit->SetOnClick([menuRef, confirmRef] {
    if (menuRef) menuRef->PlayBtnClickSound();
    if (confirmRef) confirmRef->SetActive(true);
  });
}

// Watch replay, made with the menu's aids, placed in the main buttons' rows.
void PlaceWatchReplay(const MenuCanvas& c) {
  a::OrientationLayout* layout = c.layout;
  if (GameObject* watch = engine::FindObjectByName("Watch Replay", true)) {
    auto* button = watch->GetComponent<engine::Button>();
    // Upright, the right third of the lower row (beside DAILY).
    if (auto* w = watch->GetComponent<engine::Widget>()) {
      w->size = {320, a::kMinTapSize};
      w->offset = {350, kLowerRow};
    }
    layout->Place(watch, a::At({1, 0}, {kSquare, kSquare}, {Square(1), kLandscapeRow}));
    layout->ShowOnly(a::CaptionOf(button)->gameObject(), true, false);
    layout->Place(a::IconOf(button)->gameObject(), a::At({0.5f, 0.5f}, {86, 86}));
  }
}

// DAILY's notice: why there is no board today (a clock before the first day), on a card with OK.
void AddDailyNotice(GameObject* canvas, MainMenu* menu) {
  GameObject* dailyNotice = nullptr;
  GameObject* dailyCard = a::CardScreen(canvas, "Daily Notice", {900, 620}, &dailyNotice);
  a::CardTitle(dailyCard, "Daily Notice Title", "DAILY", 64);
  menu->dailyNotice = a::CardText(dailyCard, "Daily Notice Text", "", 160, 260, 44);
  engine::Ref<GameObject> dailyNoticeRef(dailyNotice);
  a::StyledButton(dailyCard, "Daily Notice OK", "OK", "", a::Look::primary, {0.5f, 0}, {400, 150}, {0, 110},
                  [dailyNoticeRef] {
                    if (dailyNoticeRef) dailyNoticeRef->SetActive(false);
                  });
  menu->dailyNoticePanel = dailyNotice;
}

// [SECTION] layout: the board framed in the band under the title, or on the left of a landscape window
void FrameTheBoard(a::OrientationLayout* layout) {
  if (auto* framing = engine::FindObjectOfType<BoardCamera>(true)) {
    engine::Ref<BoardCamera> camera(framing);
    layout->OnChange([camera](bool landscape) {
      if (!camera) return;
      camera->playLeft = 0;
      camera->playRight = 1;
      camera->sideLeft = landscape ? 40.0f : 0.0f;
      camera->sideRight = landscape ? kBlockWidth + kBlockMargin + 40 : 0.0f;
      camera->topBarHeight = landscape ? 60.0f : 250.0f;
      camera->bottomBarHeight = landscape ? 60.0f : kGridRise + kGridSize.y / 2 + 40;
    });
  }
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene) {
  MainMenu* menu = AddMenu(scene);
  const MenuCanvas c = AddCanvasAndTitle(scene);
  AddLevelButtons(c, menu);
  engine::Button* settings = AddMainButtons(scene, c, menu);
  engine::Button* exit = AddSettingsScreen(c.canvas, menu, settings);
  AddExitConfirmation(c.canvas, menu, exit);
  // Keyboard and gamepad, watch replay and its notice, the tiles' stars.
  a::AuthorMenuAids(scene, c.canvas);
  PlaceWatchReplay(c);
  AddDailyNotice(c.canvas, menu);
  // [SECTION] loading screen: above everything else
  menu->LoadingScreen = a::AuthorLoadingCover(c.canvas, "Loading Screen");

  // Over everything but the loading screen: the offer to continue an attempt a reload broke off.
  a::AuthorContinueOffer(scene, c.canvas, menu);
  FrameTheBoard(c.layout);
}

}  // namespace game
