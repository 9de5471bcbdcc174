#include "scenes/FeatureAuthoring.h"

#include <cmath>
#include <string>

#include "chaser/EnemyBehavior.h"
#include "gameplay/LevelSpawner.h"
#include "platform/presentation/Renderer.h"
#include "platform/widgets/Image.h"
#include "player/PlayerController.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "scenes/InterfaceAuthoring.h"
#include "scenes/SceneAuthoring.h"
#include "scenes/SideDock.h"
#include "core/TileManager.h"
#include "core/PreferenceManager.h"
#include "ui/AdviceDisplay.h"
#include "ui/AttemptRecorder.h"
#include "ui/PlayAdvisor.h"
#include "ui/ChaserCues.h"
#include "ui/ReplayPlayer.h"
#include "ui/FocusNavigator.h"
#include "ui/KeyShortcuts.h"
#include "ui/UIManager.h"
#include "menu/LevelTileStars.h"
#include "menu/ReplayMenu.h"

namespace game::authoring {

namespace {

using engine::Color;
using engine::GameObject;

const Color kIce{0.35f, 0.85f, 1.0f, 1};
const Color kSlowSign{0.55f, 1.0f, 0.45f, 1};

GameObject* WorldSprite(GameObject* parent, const std::string& name, const char* sprite, Color color, float side) {
  GameObject* obj = engine::CreateObject(name, parent);
  auto* r = obj->AddComponent<engine::SpriteRenderer>(sprite, color);
  r->size = {side, side};
  r->sortOrder = 5;
  return obj;
}

// The hint button and its answer, the dead-end notice and the aiming preview's markers.
void AuthorAdvice(engine::Scene& scene, const GamePlayAids& aids, GameObject* aidsObj, PlayAdvisor* advisor) {
  auto* display = aidsObj->AddComponent<AdviceDisplay>();
  display->advisor = advisor;
  if (aids.hero) display->hero = aids.hero->GetComponent<PlayerController>();
  display->board = engine::FindObjectOfType<TileManager>(true);
  if (GameObject* buttons = engine::FindObjectByName("HUD Buttons", true); buttons && aids.ui) {
    // In the bottom row beside undo: the two that help with the next move.
    engine::Button* hint = ButtonWidget(buttons, "Hint Button", "HINT", kBottomRowAnchor, kRowButtonSize, {}, RowSlotOffset(RowSlot::hint));
    hint->ClearBindings();
    hint->Bind(aids.ui, "ShowRadToHint");
    if (GameObject* label = hint->gameObject()->Child(0))
      if (auto* text = label->GetComponent<engine::Text>()) text->fontSize = 36;
  }
  if (aids.canvas) {
    // Upright, in the band between the top bar and the board (under the swipe hint's words), and the
    // dead-end notice in the band between the board and the bottom row: neither covers the board.
    GameObject* panel = Panel(aids.canvas, "Hint Panel", {0.5f, 1}, {1000, 110}, {0, -kTopBarHeight - 200},
                              Color{0.05f, 0.05f, 0.15f, 0.85f});
    panel->GetComponent<engine::Image>()->pointerTarget = false;
    panel->AddComponent<SideDock>()->side = SideDock::Side::right;
    display->hintText = Label(panel, "Hint Text", "", {0.5f, 0.5f}, {0, 0}, 40);
    display->hintText->gameObject()->GetComponent<engine::Widget>()->Stretch();
    panel->SetActive(false);
    display->hintPanel = panel;
    GameObject* notice = Panel(aids.canvas, "Dead End Notice", {0.5f, 0}, {1000, 110}, {0, kBottomBarHeight + 75},
                               Color{0.25f, 0.05f, 0.05f, 0.85f});
    notice->GetComponent<engine::Image>()->pointerTarget = false;
    auto* noticeDock = notice->AddComponent<SideDock>();
    noticeDock->side = SideDock::Side::right;
    noticeDock->height = 0.4f;
    display->deadEndText = Label(notice, "Dead End Text", "", {0.5f, 0.5f}, {0, 0}, 36);
    display->deadEndText->gameObject()->GetComponent<engine::Widget>()->Stretch();
    notice->SetActive(false);
    display->deadEndNotice = notice;
  }
  // Preview markers, lying on the floor: the hero's stop, the chaser's cells, his reach.
  GameObject* stop = scene.CreateObject("Preview Hero Stop");
  stop->SetPosition({0, 0.06f, 0});
  stop->SetEulerAngles({90, 0, 0});
  WorldSprite(stop, "Preview Hero Stop Ring", "ring", Color{0.3f, 0.75f, 1.0f, 0.95f}, 0.8f);
  stop->SetActive(false);
  display->stopMarker = stop;
  // The chaser's dots are made when a preview first needs them: every object costs each frame.
  display->makeDot = [](int k) {
    GameObject* dot = engine::CreateObject("Preview Chaser Cell " + std::to_string(k + 1));
    dot->SetPosition({0, 0.07f, 0});
    dot->SetEulerAngles({90, 0, 0});
    WorldSprite(dot, dot->name() + " Dot", "circle", Color{1.0f, 0.35f, 0.25f, 0.9f}, 0.3f);
    return dot;
  };
  GameObject* reach = scene.CreateObject("Preview Chaser Reach");
  reach->SetPosition({0, 0.04f, 0});
  GameObject* plate = WorldSprite(reach, "Preview Chaser Reach Plate", "white", Color{1.0f, 0.3f, 0.2f, 0.3f}, 1);
  plate->SetLocalEulerAngles({90, 0, 0});
  reach->SetActive(false);
  display->reachPlate = reach;
}

}  // namespace

void AuthorGamePlayAids(engine::Scene& scene, const GamePlayAids& aids) {
  GameObject* aidsObj = scene.CreateObject("Play Aids");
  // The advisor first: it gives a level without a par its par before the recorder shows it.
  auto* advisor = aidsObj->AddComponent<PlayAdvisor>();
  if (aids.spawner) advisor->spawner = aids.spawner->GetComponent<LevelSpawner>();
  // The replay player before the recorder: the recorder's seed is the replay's when one is watched.
  auto* player = aidsObj->AddComponent<ReplayPlayer>();
  auto* recorder = aidsObj->AddComponent<AttemptRecorder>();
  if (aids.hero) player->hero = recorder->hero = aids.hero->GetComponent<PlayerController>();
  player->ui = aids.ui;
  if (aids.spawner) recorder->spawner = aids.spawner->GetComponent<LevelSpawner>();
  if (GameObject* hud = engine::FindObjectByName("HUD", true))
    recorder->parText = Label(hud, "Par", "", {0.5f, 0.5f}, {300, 44}, 32, {0, -100});
  if (GameObject* complete = engine::FindObjectByName("Level Complete", true)) {
    recorder->starsText = Label(complete, "Level Complete Stars", "", {0.5f, 0.6f}, {600, 140}, 110);
    recorder->starsText->color = Color{1.0f, 0.85f, 0.2f, 1};
    recorder->resultText = Label(complete, "Level Complete Result", "", {0.5f, 0.535f}, {900, 70}, 44);
    engine::Button* share = ButtonWidget(complete, "Share Replay", "SHARE REPLAY", {0.5f, 0.15f}, {460, 130}, {});
    share->ClearBindings();
    share->Bind(recorder, "ShareReplay");
    recorder->shareButton = share->gameObject();
    recorder->shareNotice = Label(complete, "Share Replay Notice", "", {0.5f, 0.08f}, {1040, 80}, 34);
  }
  AuthorAdvice(scene, aids, aidsObj, advisor);
  if (aids.canvas) {
    GameObject* banner = Panel(aids.canvas, "Replay Banner", {0.5f, 0.86f}, {1000, 110}, {0, 0}, Color{0, 0, 0, 0.7f});
    player->bannerText = Label(banner, "Replay Banner Text", "", {0.4f, 0.5f}, {700, 90}, 44);
    engine::Button* stop = ButtonWidget(banner, "Stop Replay", "STOP", {0.88f, 0.5f}, {200, 90}, {});
    stop->ClearBindings();
    stop->Bind(player, "Stop");
    banner->SetActive(false);
    player->banner = banner;
  }

  auto* nav = (aids.navigation ? aids.navigation : aidsObj)->AddComponent<FocusNavigator>();
  nav->canvas = aids.canvas;
  nav->playArea = aids.playArea;
  if (aids.hero) nav->hero = aids.hero->GetComponent<PlayerController>();
  auto* keys = aidsObj->AddComponent<KeyShortcuts>();
  keys->uiManager = aids.ui;
  keys->undoButton = engine::FindObjectByName("Undo Button", true);
  keys->hintButton = engine::FindObjectByName("Hint Button", true);

  // --- the chaser's cues
  auto* cues = aidsObj->AddComponent<ChaserCues>();
  if (aids.chaser) cues->chaser = aids.chaser->GetComponent<EnemyBehavior>();
  if (aids.powerUps) cues->freeze = aids.powerUps->GetComponent<FreezeEnemyPowerUp>();
  if (aids.spawner) cues->spawner = aids.spawner->GetComponent<LevelSpawner>();
  // A ring of dots lying on the floor round the chaser (sprites lie in their object's x–y plane; the ring
  // is turned flat). It is a root object, so it does not turn with him.
  // Made at the first freeze: every object costs each frame.
  engine::Ref<ChaserCues> cuesRef(cues);
  cues->makeRing = [cuesRef] {
    if (!cuesRef) return;
    GameObject* ring = engine::CreateObject("Freeze Ring");
    ring->SetPosition({0, 0.05f, 0});
    ring->SetEulerAngles({90, 0, 0});
    constexpr float kRadius = 0.5f;
    for (int k = 0; k < ChaserCues::kRingDots; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / ChaserCues::kRingDots;
      GameObject* dot = WorldSprite(ring, "Freeze Ring Dot " + std::to_string(k + 1), "circle", kIce, 0.2f);
      // Clockwise from the far side (+z, which is the ring's local +y once it lies flat).
      dot->SetLocalPosition({kRadius * std::sin(a), kRadius * std::cos(a), 0});
      cuesRef->freezeRingDots.emplace_back(dot);
    }
    cuesRef->freezeRing = ring;
  };
  // The slow sign: an arrow pointing down, standing over the chaser's head and facing the camera.
  GameObject* slowSign = scene.CreateObject("Slow Marker");
  slowSign->SetPosition({0, 1.6f, 0});
  slowSign->SetEulerAngles({62, 0, -90});
  WorldSprite(slowSign, "Slow Marker Arrow", "arrow", kSlowSign, 0.5f);
  slowSign->SetActive(false);
  cues->slowMarker = slowSign;

  // HUD: the freeze's time left over the freeze button, and the slow badge over the slow button.
  if (aids.canvas) {
    GameObject* timer = Panel(aids.canvas, "Freeze Timer", kBottomRowAnchor, {130, 130},
                              RowSlotOffset(RowSlot::freeze) + engine::Vec2{0, 140});
    auto* backing = Panel(timer, "Freeze Timer Backing", {0.5f, 0.5f}, {130, 130});
    auto* disc = backing->AddComponent<engine::Image>(Color{0.05f, 0.1f, 0.2f, 0.85f}, "circle");
    disc->pointerTarget = false;
    GameObject* ringObj = Panel(timer, "Freeze Timer Ring", {0.5f, 0.5f}, {130, 130});
    auto* ringImage = ringObj->AddComponent<engine::Image>(kIce, "ring");
    ringImage->fillMethod = engine::ImageFill::Radial;
    ringImage->pointerTarget = false;
    cues->freezeTimerRing = ringImage;
    cues->freezeTimerText = Label(timer, "Freeze Timer Seconds", "", {0.5f, 0.5f}, {120, 80}, 48);
    timer->SetActive(false);
    cues->freezeTimer = timer;

    GameObject* badge = Panel(aids.canvas, "Slow Badge", kBottomRowAnchor, {200, 80}, RowSlotOffset(RowSlot::slow) + engine::Vec2{0, 130},
                              Color{0.05f, 0.2f, 0.05f, 0.85f});
    badge->GetComponent<engine::Image>()->pointerTarget = false;
    // The downward arrow is the same sign that floats over the chaser.
    Label(badge, "Slow Badge Text", "\xE2\x86\x93 SLOW", {0.5f, 0.5f}, {190, 70}, 40)->color = kSlowSign;
    badge->SetActive(false);
    cues->slowBadge = badge;
  }
}

void AuthorMenuAids(engine::Scene& scene, GameObject* canvas) {
  // Watch replay: the pasted code, or a notice saying what is wrong with it.
  auto* replays = scene.CreateObject("Replay Menu")->AddComponent<ReplayMenu>();
  engine::Button* watch = ButtonWidget(canvas, "Watch Replay", "WATCH REPLAY", {0.5f, 0.05f}, {300, 90}, {},
                                       {kMenuSideOffset - 20, 0});  // its right edge clear of the window's
  watch->ClearBindings();
  watch->Bind(replays, "WatchReplay");
  if (GameObject* label = watch->gameObject()->Child(0))
    if (auto* text = label->GetComponent<engine::Text>()) text->fontSize = 34;
  GameObject* notice = FullScreenPanel(canvas, "Replay Notice", Color{0, 0, 0, 0.85f});
  replays->noticeText = Label(notice, "Replay Notice Text", "", {0.5f, 0.6f}, {960, 500}, 48);
  engine::Button* ok = ButtonWidget(notice, "Replay Notice OK", "OK", {0.5f, 0.38f}, {360, 140}, {});
  ok->ClearBindings();
  ok->Bind(replays, "CloseNotice");
  notice->SetActive(false);
  replays->notice = notice;
  replays->loadingScreen = engine::FindObjectByName("Loading Screen", true);

  // Each level tile shows the stars of its best result along its bottom edge.
  auto* stars = scene.CreateObject("Level Tile Stars")->AddComponent<LevelTileStars>();
  for (int level = 1;; ++level) {
    GameObject* tile = engine::FindObjectByName("Level " + std::to_string(level), true);
    if (!tile) break;
    engine::Text* line = Label(tile, "Level " + std::to_string(level) + " Stars", "", {0.5f, 0.14f}, {160, 40}, 30);
    line->color = Color{1.0f, 0.85f, 0.2f, 1};
    stars->tiles.emplace_back(line);
  }

  // The settings screen's two switches for the play aids.
  if (GameObject* settings = engine::FindObjectByName("Settings Screen", true)) {
    struct Switch {
      const char* name;
      const char* caption;
      float x;
      int (*get)();
      void (*set)(int);
    };
    static const Switch kSwitches[] = {
        {"Dead End Switch", "DEAD-END WARNING", 0.27f, &PreferenceManager::GetDeadEndWarning, &PreferenceManager::SetDeadEndWarning},
        {"Preview Switch", "AIM PREVIEW", 0.73f, &PreferenceManager::GetAimPreview, &PreferenceManager::SetAimPreview},
    };
    for (const Switch& sw : kSwitches) {
      engine::Button* b = ButtonWidget(settings, sw.name, "", {sw.x, 0.745f}, {470, 100}, {});
      engine::Text* label = b->gameObject()->Child(0) ? b->gameObject()->Child(0)->GetComponent<engine::Text>() : nullptr;
      if (label) label->fontSize = 32;
      const Switch* spec = &sw;
      engine::Ref<engine::Text> labelRef(label);
      auto show = [spec, labelRef] {
        if (labelRef) labelRef->SetText(std::string(spec->caption) + (spec->get() != 0 ? ": ON" : ": OFF"));
      };
      show();
      b->SetOnClick([spec, show] {
        spec->set(spec->get() != 0 ? 0 : 1);
        show();
      });
    }
  }

  auto* nav = scene.CreateObject("Menu Navigation")->AddComponent<FocusNavigator>();
  nav->canvas = canvas;
  nav->backButtons = {"Replay Notice OK", "Exit No", "Settings Close", "Continue No"};
}

}  // namespace game::authoring
