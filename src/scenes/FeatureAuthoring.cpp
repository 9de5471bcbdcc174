#include "scenes/FeatureAuthoring.h"

#include <array>
#include <cmath>
#include <utility>
#include <string>

#include "chaser/EnemyBehavior.h"
#include "gameplay/LevelSpawner.h"
#include "platform/presentation/Renderer.h"
#include "platform/widgets/Image.h"
#include "player/PlayerController.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "scenes/InterfaceAuthoring.h"
#include "scenes/SceneAuthoring.h"
#include "scenes/OrientationLayout.h"
#include "scenes/InterfaceStyle.h"
#include "core/TileManager.h"
#include "core/PreferenceManager.h"
#include "ui/AdviceDisplay.h"
#include "ui/AttemptRecorder.h"
#include "ui/PlayAdvisor.h"
#include "ui/ChaserCues.h"
#include "ui/ReplayPlayer.h"
#include "ui/FocusNavigator.h"
#include "ui/KeyShortcuts.h"
#include "ui/SolutionGuide.h"
#include "ui/StarReveal.h"
#include "ui/SwipeTutorialGuide.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"
#include "menu/LevelTileStars.h"
#include "moves/LevelSolution.h"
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
  OrientationLayout* layout = HudLayout(aids.canvas);
  if (GameObject* buttons = engine::FindObjectByName("HUD Buttons", true); buttons && aids.ui && layout) {
    // In the bottom row beside undo: the two that help with the next move.
    engine::Button* hint = OperationButton(buttons, "Hint Button", "HINT", "iconHint", Look::secondary, kBottomRowAnchor,
                                           kRowButtonSize, aids.ui, "ShowRadToHint", RowSlotOffset(RowSlot::hint));
    layout->Place(hint->gameObject(), RowSlotLandscape(RowSlot::hint));
  }
  if (aids.canvas && layout) {
    // Upright in the band between the board and the bottom row; in landscape in the right column over the
    // buttons. The hint's answer and the dead-end notice share the place: the notice gives way while an
    // answer shows. Neither covers the board.
    auto panelAt = [&](const std::string& name, Color color, const char* textName, int fontSize) {
      GameObject* panel = Panel(aids.canvas, name, {0.5f, 0}, {1000, 116}, {0, kBottomBarHeight + 72}, color);
      auto* plate = panel->GetComponent<engine::Image>();
      plate->sprite = "panel";
      plate->border = 30;
      plate->pointerTarget = false;
      layout->Place(panel, At({1, 1}, {kSideColumn - 40, 290}, {-kSideColumn / 2, -355}));
      engine::Text* text = Label(panel, textName, "", {0.5f, 0.5f}, {0, 0}, fontSize);
      text->gameObject()->GetComponent<engine::Widget>()->Stretch();
      text->gameObject()->GetComponent<engine::Widget>()->size = {-36, -10};
      panel->SetActive(false);
      return std::pair{panel, text};
    };
    auto [hintPanel, hintText] = panelAt("Hint Panel", Color{0.05f, 0.05f, 0.15f, 0.92f}, "Hint Text", 42);
    display->hintPanel = hintPanel;
    display->hintText = hintText;
    auto [notice, noticeText] = panelAt("Dead End Notice", Color{0.25f, 0.05f, 0.05f, 0.92f}, "Dead End Text", kMinTextSize);
    display->deadEndNotice = notice;
    display->deadEndText = noticeText;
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
  OrientationLayout* layout = HudLayout(aids.canvas);
  if (GameObject* hud = engine::FindObjectByName("HUD", true)) {
    recorder->parText = Label(hud, "Par", "", {0.5f, 0.5f}, {300, 48}, kMinTextSize, {0, -100});
    recorder->parText->color = kSoftText;
    if (layout) layout->Place(recorder->parText->gameObject(), At({0.5f, 0.5f}, {300, 48}, {0, 60}));
  }
  if (GameObject* card = engine::FindObjectByName("Level Complete Card", true)) {
    // The stars of the result, drawn as sprites that pop in one by one (the text of the same stars stays
    // for the record, unseen); the swipes against par; the share button at the foot of the card.
    recorder->starsText = Label(card, "Level Complete Stars", "", {0.5f, 1}, {600, 160}, 110, {0, -270});
    auto* reveal = card->AddComponent<StarReveal>();
    reveal->recorder = recorder;
    reveal->starsText = recorder->starsText;
    for (int k = 0; k < 3; ++k) {
      const float x = (static_cast<float>(k) - 1) * 190, lift = k == 1 ? 26.0f : 0.0f;
      engine::Image* star = IconImage(card, "Level Complete Star " + std::to_string(k + 1), "starFull", {0.5f, 1},
                                      {170, 170}, {x, -270 + lift}, kTitleColor);
      reveal->stars.emplace_back(star);
    }
    recorder->resultText = CardText(card, "Level Complete Result", "", 380, 64, 44);
    recorder->resultText->color = kSoftText;
    engine::Button* share = OperationButton(card, "Share Replay", "SHARE REPLAY", "iconShare", Look::quiet, {0.5f, 0},
                                            {600, 136}, recorder, "ShareReplay", {0, 100});
    recorder->shareButton = share->gameObject();
    recorder->shareNotice = CardText(card, "Share Replay Notice", "", 448, 60, kMinTextSize);
    recorder->shareNotice->color = kSoftText;
  }
  AuthorAdvice(scene, aids, aidsObj, advisor);
  if (aids.canvas && layout) {
    // Where the swipe tutorial's words go: the band above the board, or the left column.
    GameObject* banner = Panel(aids.canvas, "Replay Banner", {0.5f, 1}, {1000, 150}, {0, -kTopBarHeight - 100},
                               Color{0.06f, 0.07f, 0.16f, 0.92f});
    auto* plate = banner->GetComponent<engine::Image>();
    plate->sprite = "panel";
    plate->border = 30;
    layout->Place(banner, At({0, 1}, {kSideColumn - 40, 330}, {kSideColumn / 2, -905}));
    player->bannerText = Label(banner, "Replay Banner Text", "", {0.38f, 0.5f}, {680, 130}, 42);
    layout->Place(player->bannerText->gameObject(), At({0.5f, 1}, {360, 170}, {0, -95}));
    engine::Button* stop = OperationButton(banner, "Stop Replay", "STOP", "", Look::quiet, {1, 0.5f}, {220, kMinTapSize},
                                           player, "Stop", {-125, 0});
    layout->Place(stop->gameObject(), At({0.5f, 0}, {300, kMinTapSize}, {0, 84}));
    banner->SetActive(false);
    player->banner = banner;
  }

  // A solution playback: its path on the board and a caption over it (upright in the band above the
  // board, in landscape in the left column), where the swipe tutorial's words go.
  auto* solutionGuide = aidsObj->AddComponent<SolutionGuide>();
  solutionGuide->solution = engine::FindObjectOfType<LevelSolution>(true);
  solutionGuide->hero = aids.hero;
  solutionGuide->tutorialLine = engine::FindObjectByName("Solution Text", true);
  if (aids.canvas && layout) {
    GameObject* caption = Panel(aids.canvas, "Solution Caption", {0.5f, 1}, {1000, 124}, {0, -kTopBarHeight - 86},
                                Color{0.06f, 0.07f, 0.16f, 0.92f});
    auto* plate = caption->GetComponent<engine::Image>();
    plate->sprite = "panel";
    plate->border = 30;
    plate->pointerTarget = false;
    layout->Place(caption, At({0, 1}, {kSideColumn - 40, 290}, {kSideColumn / 2, -925}));
    solutionGuide->captionText = Label(caption, "Solution Caption Text", "", {0.5f, 0.5f}, {0, 0}, 46);
    solutionGuide->captionText->gameObject()->GetComponent<engine::Widget>()->Stretch();
    solutionGuide->captionText->gameObject()->GetComponent<engine::Widget>()->size = {-36, -12};
    layout->Size(solutionGuide->captionText.Get(), 40);
    caption->SetActive(false);
    solutionGuide->caption = caption;
  }
  solutionGuide->makeMark = [](bool ring) {
    GameObject* mark = engine::CreateObject(ring ? "Solution Path Stop" : "Solution Path Dot");
    mark->SetEulerAngles({90, 0, 0});
    WorldSprite(mark, mark->name() + " Sprite", ring ? "ring" : "circle", Color{1.0f, 0.78f, 0.2f, 0.9f},
                ring ? 0.7f : 0.2f);
    return mark;
  };

  // Level 1's swipe tutorial kept in step with where the hero comes to rest.
  auto* guide = aidsObj->AddComponent<SwipeTutorialGuide>();
  guide->tutorials = engine::FindObjectOfType<TutorialManager>(true);
  if (aids.hero) guide->hero = aids.hero->GetComponent<PlayerController>();
  guide->board = engine::FindObjectOfType<TileManager>(true);
  if (GameObject* words = engine::FindObjectByName("Swipe Tutorial 1 Banner Text", true))
    guide->firstStepText = words->GetComponent<engine::Text>();
  guide->firstStepFootprints = engine::FindObjectByName("Swipe Tutorial 1 Footprints", true);

  auto* nav = (aids.navigation ? aids.navigation : aidsObj)->AddComponent<FocusNavigator>();
  nav->canvas = aids.canvas;
  nav->playArea = aids.playArea;
  nav->mainButtons = {"Rate Us Confirm",      "Level Description OK", "Moves Hint OK",      "Solution Tutorial Button",
                      "Undo Tutorial Button", "Rescue Offer Watch",   "Rescue Offer Close", "Revive Button",
                      "Watch Video Button",   "Retry Button",         "Complete Next",      "Failed Retry",
                      "Pause Resume",         "Level Error Home"};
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

  // HUD: the freeze's time left over the freeze button, and the slow badge over the slow button (in
  // landscape at the top of the right column).
  if (aids.canvas && layout) {
    GameObject* timer = Panel(aids.canvas, "Freeze Timer", kBottomRowAnchor, {130, 130},
                              RowSlotOffset(RowSlot::freeze) + engine::Vec2{0, 150});
    layout->Place(timer, At({1, 1}, {130, 130}, {-kSideColumn / 2 - 103, -110}));
    auto* backing = Panel(timer, "Freeze Timer Backing", {0.5f, 0.5f}, {130, 130});
    auto* disc = backing->AddComponent<engine::Image>(Color{0.05f, 0.1f, 0.2f, 0.9f}, "circle");
    disc->pointerTarget = false;
    GameObject* ringObj = Panel(timer, "Freeze Timer Ring", {0.5f, 0.5f}, {130, 130});
    auto* ringImage = ringObj->AddComponent<engine::Image>(kIce, "ring");
    ringImage->fillMethod = engine::ImageFill::Radial;
    ringImage->pointerTarget = false;
    cues->freezeTimerRing = ringImage;
    cues->freezeTimerText = Label(timer, "Freeze Timer Seconds", "", {0.5f, 0.5f}, {120, 80}, 48);
    timer->SetActive(false);
    cues->freezeTimer = timer;

    GameObject* badge = Panel(aids.canvas, "Slow Badge", kBottomRowAnchor, {200, 80},
                              RowSlotOffset(RowSlot::slow) + engine::Vec2{0, 140}, Color{0.05f, 0.2f, 0.05f, 0.9f});
    layout->Place(badge, At({1, 1}, {200, 80}, {-kSideColumn / 2 + 103, -110}));
    auto* plate = badge->GetComponent<engine::Image>();
    plate->pointerTarget = false;
    plate->sprite = "panel";
    plate->border = 26;
    // The downward arrow is the same sign that floats over the chaser.
    Label(badge, "Slow Badge Text", "\xE2\x86\x93 SLOW", {0.5f, 0.5f}, {190, 70}, 40)->color = kSlowSign;
    badge->SetActive(false);
    cues->slowBadge = badge;
  }
}

void AuthorMenuAids(engine::Scene& scene, GameObject* canvas) {
  // Watch replay: the pasted code, or a card saying what is wrong with it.
  auto* replays = scene.CreateObject("Replay Menu")->AddComponent<ReplayMenu>();
  OperationButton(canvas, "Watch Replay", "WATCH REPLAY", "iconReplay", Look::secondary, {0.5f, 0}, {480, kMinTapSize},
                  replays, "WatchReplay", {200, 110});
  GameObject* notice = nullptr;
  GameObject* noticeCard = CardScreen(canvas, "Replay Notice", {900, 760}, &notice);
  CardTitle(noticeCard, "Replay Notice Title", "WATCH REPLAY", 64);
  replays->noticeText = CardText(noticeCard, "Replay Notice Text", "", 160, 380, 44);
  OperationButton(noticeCard, "Replay Notice OK", "OK", "", Look::primary, {0.5f, 0}, {400, 150}, replays, "CloseNotice",
                  {0, 110});
  replays->notice = notice;
  replays->loadingScreen = engine::FindObjectByName("Loading Screen", true);

  // Each level tile shows the stars of its best result along its bottom edge: three small stars, gold
  // for each one earned (the text of the same stars stays for the record, unseen).
  auto* stars = scene.CreateObject("Level Tile Stars")->AddComponent<LevelTileStars>();
  for (int level = 1;; ++level) {
    GameObject* tile = engine::FindObjectByName("Level " + std::to_string(level), true);
    if (!tile) break;
    const std::string name = "Level " + std::to_string(level) + " Stars";
    engine::Text* line = Label(tile, name, "", {0.5f, 0}, {130, 34}, 28, {0, 24});
    line->gameObject()->GetComponent<engine::Widget>()->SetOpacity(0);
    stars->tiles.emplace_back(line);
    std::array<engine::Ref<engine::Image>, 3> row;
    for (int k = 0; k < 3; ++k) {
      row[static_cast<size_t>(k)] = IconImage(tile, name + " " + std::to_string(k + 1), "starEmpty", {0.5f, 0}, {34, 34},
                                              {(static_cast<float>(k) - 1) * 36, 24}, Color{1.0f, 0.85f, 0.2f, 1});
      row[static_cast<size_t>(k)]->gameObject()->SetActive(false);  // until the level is won
    }
    stars->stars.push_back(row);
  }

  auto* nav = scene.CreateObject("Menu Navigation")->AddComponent<FocusNavigator>();
  nav->canvas = canvas;
  nav->backButtons = {"Replay Notice OK", "Exit No", "Settings Close", "Continue No"};
  // Enter with nothing focused, and where the focus goes when a panel opens.
  nav->mainButtons = {"Replay Notice OK", "Exit No", "Settings Close", "Continue Yes", "Continue No", "Play Button"};
}

}  // namespace game::authoring
