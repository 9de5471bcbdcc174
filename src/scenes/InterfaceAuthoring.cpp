// Layout of the gameplay interface (see InterfaceAuthoring.h for where things sit upright and on a
// landscape window). Overlays that teach a swipe leave the play area free (they catch no pointer); the
// others are cards on a dim that catches every press behind it.
//
// [SECTION] helpers   [SECTION] HUD   [SECTION] level description and hints   [SECTION] tutorials
// [SECTION] end screens, pause and loading
#include "scenes/InterfaceAuthoring.h"

#include <string>
#include <vector>

#include "core/Constants.h"
#include "daily/DailySession.h"
#include "moves/LevelSolution.h"
#include "platform/Scene.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "scenes/BoardCamera.h"
#include "scenes/InterfaceStyle.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneAuthoring.h"
#include "ui/FootprintsBlinking.h"
#include "ui/HudScript.h"
#include "ui/LevelComplete.h"
#include "ui/LevelFail.h"
#include "ui/ObjectsOnOff.h"
#include "ui/PauseShortcut.h"
#include "ui/TransitionScale1.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"

namespace game::authoring {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// [SECTION] helpers

const Color kDeductionColor{1, 0.45f, 0.4f, 1};  // on the dark bar, 6.6 : 1
const Color kGlow{1.0f, 0.86f, 0.3f, 0.9f};
const Color kPrint{0.45f, 0.85f, 1.0f, 0.6f};  // the trail, in the blue of the ring it leads to: seen on light and dark cells
const Color kPrintLit{1.0f, 0.7f, 0.2f, 1};
const Color kBanner{0.06f, 0.07f, 0.16f, 0.9f};  // white on it over the lightest floor 13 : 1

constexpr Vec2 kHudButtonSize{kMinTapSize, kMinTapSize};
// The landscape left column: the top row of buttons, then the moves and the countdown, then the words.
constexpr float kColumnTopRow = 100;  // the buttons' middle below the top edge
constexpr float kColumnHudTop = 200;  // the moves' and countdown's block, below the top row
constexpr float kColumnHudHeight = 560;

// A panel stretched across its parent's width, keeping its height.
void StretchAcross(GameObject* panel) {
  auto* w = panel->GetComponent<engine::Widget>();
  w->anchorMin.x = 0;
  w->anchorMax.x = 1;
  w->size.x = 0;
}

// A column down one side of the window (landscape), the full height.
GameObject* Column(GameObject* canvas, const std::string& name, float side) {
  GameObject* column =
      Panel(canvas, name, {side, 0.5f}, {kSideColumn, 0}, {side == 0 ? kSideColumn / 2 : -kSideColumn / 2, 0}, kBarColor);
  auto* w = column->GetComponent<engine::Widget>();
  w->anchorMin.y = 0;
  w->anchorMax.y = 1;
  column->GetComponent<engine::Image>()->pointerTarget = false;
  return column;
}

// A dimmed card screen that a tap anywhere on the dim closes.
GameObject* TapToCloseCard(GameObject* canvas, const std::string& name, Vec2 size, GameObject** screen) {
  GameObject* card = CardScreen(canvas, name, size, screen);
  GameObject* dim = *screen;
  auto* tap = dim->AddComponent<engine::Button>();
  tap->SetOnClick([dim] { dim->SetActive(false); });
  return card;
}

// One mark of a footprint: a small image that catches no pointer.
GameObject* Mark(GameObject* parent, const std::string& name, Vec3 local, Color color) {
  GameObject* mark = Panel(parent, name, {0.5f, 0.5f}, {26, 40});
  mark->SetLocalPosition(local);
  auto* image = mark->AddComponent<engine::Image>(color, "footprint");
  image->pointerTarget = false;
  return mark;
}

// A trail of footprints under `parent` walking from `start` in `step`s, with its blinking highlight.
// Marks are placed by local position (the widgets' offsets stay 0), so the highlight can take their
// world positions as they are.
void FootprintTrail(GameObject* parent, const std::string& name, Vec3 start, Vec3 step, int count, const char* toward) {
  GameObject* trail = Panel(parent, name, {0.5f, 0.5f}, {0, 0});
  auto* blinking = trail->AddComponent<FootprintsBlinking>();
  // The trail lies on the board, from the hero towards what the hint names.
  auto* onBoard = trail->AddComponent<FootprintsToward>();
  onBoard->fromTag = Constants::TAG::player;
  onBoard->toTag = toward;
  // Left and right prints of a pair, across the direction of walking.
  const bool vertical = step.x == 0;
  const Vec3 left = vertical ? Vec3{-16, 0, 0} : Vec3{0, 16, 0};
  const Vec3 right = vertical ? Vec3{16, 34, 0} : Vec3{34, -16, 0};
  for (int k = 0; k < count; ++k) {
    GameObject* pair = Panel(trail, name + " " + std::to_string(k + 1), {0.5f, 0.5f}, {0, 0});
    pair->SetLocalPosition(start + step * static_cast<float>(k));
    Mark(pair, pair->name() + " Left", left, kPrint);
    Mark(pair, pair->name() + " Right", right, kPrint);
    blinking->footprints.emplace_back(pair);
    onBoard->footprints.emplace_back(pair);
  }
  GameObject* lit = Panel(trail, name + " Highlight", {0.5f, 0.5f}, {0, 0});
  Mark(lit, name + " Highlight Left", left, kPrintLit);
  Mark(lit, name + " Highlight Right", right, kPrintLit);
  blinking->highlightedFootstep = lit;
}

// A banner of words in the band above the board (upright) or in the left column (landscape): a dark
// rounded plate with its text, catching no pointer.
GameObject* Banner(GameObject* parent, OrientationLayout* layout, const std::string& name, const std::string& text,
                   int fontSize, GameObject** label = nullptr) {
  GameObject* banner = Panel(parent, name, {0.5f, 1}, {1000, 124}, {0, -kTopBarHeight - 86});
  auto* plate = banner->AddComponent<engine::Image>(kBanner, "panel");
  plate->border = 30;
  plate->pointerTarget = false;
  layout->Place(banner, At({0, 1}, {kSideColumn - 40, 290}, {kSideColumn / 2, -(kColumnHudTop + kColumnHudHeight + 165)}));
  engine::Text* words = Label(banner, name + " Text", text, {0.5f, 0.5f}, {0, 0}, fontSize);
  auto* w = words->gameObject()->GetComponent<engine::Widget>();
  w->Stretch();
  w->size = {-36, -16};
  layout->Size(words, 40);
  if (label) *label = words->gameObject();
  return banner;
}

// A swipe hint: a line of words over a footprint trail on the board; catches no pointer, so the swipe
// goes through.
GameObject* SwipeHint(GameObject* canvas, OrientationLayout* layout, const std::string& name, const std::string& text,
                      Vec3 start, Vec3 step, const char* toward) {
  GameObject* panel = Panel(canvas, name, {0.5f, 0.5f}, {0, 0});
  panel->GetComponent<engine::Widget>()->Stretch();
  panel->SetActive(false);
  Banner(panel, layout, name + " Banner", text, 50);
  FootprintTrail(panel, name + " Footprints", start, step, 4, toward);
  return panel;
}

// A pulse on a rescue button (off until an advert becomes available); it beats on real time.
TransitionScale1* ButtonPulse(GameObject* button) {
  auto* pulse = button->AddComponent<TransitionScale1>();
  pulse->from = {1, 1, 1};
  pulse->to = {1.08f, 1.08f, 1};  // the row is close-set: a bigger beat would cover its neighbours
  pulse->duration = 0.5f;
  pulse->Looptype = engine::LoopType::PingPong;
  pulse->easing = engine::Ease::InOutQuad;
  pulse->runOnStart = true;
  pulse->isIgnoreTimeScale = true;
  pulse->SetEnabled(false);
  return pulse;
}

// The glow round a rescue button: on the button itself, so that it goes wherever the button goes and is
// never left behind when the button hides.
GameObject* Glow(GameObject* button, const std::string& name) {
  GameObject* glow = engine::CreateObject(name, button);
  auto* w = glow->AddComponent<engine::Widget>();
  w->Stretch();
  w->size = {56, 56};
  auto* image = glow->AddComponent<engine::Image>(kGlow, "panelGlow");
  image->border = 60;
  image->pointerTarget = false;
  glow->SetActive(false);
  return glow;
}

// A row button of the HUD: its icon over its caption, placed upright in the bottom row and in the right
// column's grid on a landscape window.
engine::Button* RowButton(GameObject* parent, OrientationLayout* layout, const std::string& name, const std::string& caption,
                          const char* icon, RowSlot slot, engine::Component* target, const char* operation) {
  engine::Button* button = OperationButton(parent, name, caption, icon, Look::secondary, kBottomRowAnchor, kRowButtonSize,
                                           target, operation, RowSlotOffset(slot));
  layout->Place(button->gameObject(), RowSlotLandscape(slot));
  return button;
}

}  // namespace

Placement RowSlotLandscape(RowSlot slot) {
  constexpr Vec2 kSize{190, 160};
  const float left = -kSideColumn / 2 - 103, right = -kSideColumn / 2 + 103;
  switch (slot) {
    case RowSlot::undo: return At({1, 0}, kSize, {left, 110});
    case RowSlot::hint: return At({1, 0}, kSize, {right, 110});
    case RowSlot::freeze: return At({1, 0}, kSize, {left, 290});
    case RowSlot::slow: return At({1, 0}, kSize, {right, 290});
    // Far enough above the pair under it that their advert badges, rising over their top edges, stay clear.
    case RowSlot::solution: return At({1, 0}, kSize, {-kSideColumn / 2, 490});
  }
  return At({1, 0}, kSize);
}

OrientationLayout* HudLayout(GameObject* canvas) { return canvas ? canvas->GetComponent<OrientationLayout>() : nullptr; }

void AuthorHudAndTutorials(GameObject* canvas, UIManager* ui, TutorialManager* tutorials, LevelSolution* solution) {
  ui->levelSolution = solution;
  tutorials->levelSol = solution;
  auto* layout = canvas->AddComponent<OrientationLayout>();
  // The board is framed in what the bars or the columns leave.
  if (auto* framing = engine::FindObjectOfType<BoardCamera>(true)) {
    engine::Ref<BoardCamera> camera(framing);
    layout->OnChange([camera](bool landscape) {
      if (!camera) return;
      camera->topBarHeight = landscape ? 40.0f : kTopBarHeight;
      camera->bottomBarHeight = landscape ? 40.0f : kBottomBarHeight;
      camera->sideLeft = camera->sideRight = landscape ? kSideColumn : 0.0f;
    });
  }

  // [SECTION] HUD
  // The bars (upright) and the columns (landscape): dark, drawn over the board, so that nothing of the
  // world (the hero running out down the stairs) shows through the interface.
  GameObject* topBar = Panel(canvas, "Top Bar", {0.5f, 1}, {0, kTopBarHeight}, {0, -kTopBarHeight / 2}, kBarColor);
  StretchAcross(topBar);
  topBar->GetComponent<engine::Image>()->pointerTarget = false;
  GameObject* bottomBar = Panel(canvas, "Bottom Bar", {0.5f, 0}, {0, kBottomBarHeight}, {0, kBottomBarHeight / 2}, kBarColor);
  StretchAcross(bottomBar);
  bottomBar->GetComponent<engine::Image>()->pointerTarget = false;
  GameObject* leftColumn = Column(canvas, "Left Column", 0);
  GameObject* rightColumn = Column(canvas, "Right Column", 1);
  layout->ShowOnly(topBar, true, false);
  layout->ShowOnly(bottomBar, true, false);
  layout->ShowOnly(leftColumn, false, true);
  layout->ShowOnly(rightColumn, false, true);

  // Moves (dark green on a light plate) with par under it (FeatureAuthoring), the floating deduction and
  // the countdown. Upright across the top bar; in landscape a block of the left column.
  GameObject* hud = Panel(canvas, "HUD", {0.5f, 1}, {0, kTopBarHeight}, {0, -kTopBarHeight / 2});
  StretchAcross(hud);
  layout->Place(hud, At({0, 1}, {kSideColumn, kColumnHudHeight}, {kSideColumn / 2, -kColumnHudTop - kColumnHudHeight / 2}));
  engine::Text* movesCaption = Label(hud, "Moves Caption", "MOVES", {0.5f, 0.5f}, {300, 60}, kMinTextSize, {0, 66});
  layout->Place(movesCaption->gameObject(), At({0.5f, 0.5f}, {300, 60}, {0, 240}));
  GameObject* plate = Panel(hud, "Moves Plate", {0.5f, 0.5f}, {230, 104}, {0, -14}, kPlateColor);
  auto* plateImage = plate->GetComponent<engine::Image>();
  plateImage->pointerTarget = false;
  plateImage->sprite = "panel";
  plateImage->border = 24;
  layout->Place(plate, At({0.5f, 0.5f}, {230, 104}, {0, 160}));
  ui->moves = Label(hud, "Moves", "", {0.5f, 0.5f}, {300, 100}, 72, {0, -16});
  layout->Place(ui->moves->gameObject(), At({0.5f, 0.5f}, {300, 100}, {0, 158}));
  GameObject* bar = Panel(hud, "Moves Bar", {0.5f, 0.5f}, {200, 10}, {0, -74});
  ui->movesBar = bar->AddComponent<engine::Image>(Color{0.3f, 0.8f, 0.35f, 0.8f});
  ui->movesBar->pointerTarget = false;
  layout->Place(bar, At({0.5f, 0.5f}, {200, 10}, {0, 100}));
  // The deduction starts at a fixed place beside its parent's centre and sinks while it fades, staying on
  // the dark bar: upright in the gap left of the plate, in landscape right of it.
  GameObject* deductionPlace = Panel(hud, "Move Deduction Place", {0.5f, 0.5f}, {0, 0}, {-311, 56});
  layout->Place(deductionPlace, At({0.5f, 0.5f}, {0, 0}, {16, 150}));
  engine::Text* deduction = Label(deductionPlace, "Move Deduction", "-1", {0.5f, 0.5f}, {110, 76}, 56);
  deduction->color = kDeductionColor;
  deduction->gameObject()->SetActive(false);
  ui->moveAnimator = deduction->gameObject();
  // Upright the two captions stand on one line.
  engine::Text* timerCaption = Label(hud, "Timer Caption", "TIME", {1, 0.5f}, {220, 60}, kMinTextSize, {-290, 66});
  layout->Place(timerCaption->gameObject(), At({0.5f, 0.5f}, {280, 60}, {0, -60}));
  ui->timer = Label(hud, "Timer", "", {1, 0.5f}, {240, 100}, 56, {-290, -16});
  layout->Place(ui->timer->gameObject(), At({0.5f, 0.5f}, {280, 100}, {0, -130}));
  auto* alarm = ui->timer->gameObject()->AddComponent<TransitionScale1>();
  alarm->from = {1, 1, 1};
  alarm->to = {1.3f, 1.3f, 1};
  alarm->duration = 0.3f;
  alarm->Looptype = engine::LoopType::PingPong;
  alarm->easing = engine::Ease::OutQuad;
  alarm->runOnStart = false;  // the countdown starts it on each red step

  // HUD buttons (a group that covers the screen but catches no pointer itself).
  GameObject* buttons = Panel(canvas, "HUD Buttons", {0.5f, 0.5f}, {0, 0});
  buttons->GetComponent<engine::Widget>()->Stretch();
  ui->HudBtns = buttons;
  engine::Button* pauseButton = OperationButton(buttons, "Pause Button", "", "iconPause", Look::secondary, {0, 1},
                                                kHudButtonSize, ui, "OnPauseBtnPressed", {84, -110});
  layout->Place(pauseButton->gameObject(), At({0, 1}, kHudButtonSize, {80, -kColumnTopRow}));
  // Esc does what the pause and resume buttons do.
  auto* shortcut = ui->gameObject()->AddComponent<PauseShortcut>();
  shortcut->uiManager = ui;
  shortcut->pauseButton = pauseButton->gameObject();
  // Previous level: a step-back sign with its word, so that it does not read as "back to the menu".
  engine::Button* previous = OperationButton(buttons, "Previous Level Button", "LEVEL", "iconPrevious", Look::secondary,
                                             {0, 1}, kHudButtonSize, ui, "PreviousLevel", {232, -110});
  layout->Place(previous->gameObject(), At({0, 1}, kHudButtonSize, {360, -kColumnTopRow}));
  // The board of the day stands outside the numbered levels: it has no level before it.
  if (DailySession::Active()) previous->gameObject()->SetActive(false);
  // The one-tap restart, across from pause.
  engine::Button* restart = OperationButton(buttons, "Restart Button", "", "iconRestart", Look::secondary, {1, 1},
                                            kHudButtonSize, ui, "RestartLevel", {-84, -110});
  layout->Place(restart->gameObject(), At({0, 1}, kHudButtonSize, {220, -kColumnTopRow}));
  RowButton(buttons, layout, "Undo Button", "UNDO", "iconUndo", RowSlot::undo, ui, "UndoMove");
  engine::Button* freeze =
      RowButton(buttons, layout, "Freeze Button", "FREEZE", "iconFreeze", RowSlot::freeze, ui, "OfferFreeze");
  ui->freezeButton = freeze;
  ui->freezeGlare = Glow(freeze->gameObject(), "Freeze Glare");
  ui->freezeScale = ButtonPulse(freeze->gameObject());
  AdvertBadge(freeze);
  engine::Button* slow = RowButton(buttons, layout, "Slow Button", "SLOW", "iconSlow", RowSlot::slow, ui, "OfferSlow");
  ui->slowMoveButton = slow;
  ui->slowGlare = Glow(slow->gameObject(), "Slow Glare");
  ui->slowScale = ButtonPulse(slow->gameObject());
  AdvertBadge(slow);
  ui->solutionButton =
      RowButton(buttons, layout, "Solution Button", "SOLUTION", "iconSolution", RowSlot::solution, ui, "OfferSolution");
  AdvertBadge(ui->solutionButton.Get());

  // [SECTION] level description and hints
  // The level-1 introduction: a small picture of a finger swiping up, the level's words and OK.
  GameObject* description = nullptr;
  GameObject* descriptionCard = CardScreen(canvas, "Level Description", {880, 940}, &description);
  ui->levelDescriptionBG = description;
  GameObject* picture = Panel(descriptionCard, "Level Description Picture", {0.5f, 1}, {250, 250}, {0, -170});
  auto* screenImage = picture->AddComponent<engine::Image>(Color{0.2f, 0.25f, 0.45f, 1}, "panel");
  screenImage->border = 40;
  screenImage->pointerTarget = false;
  IconImage(picture, "Level Description Arrow", "iconArrowUp", {0.5f, 0.5f}, {150, 150}, {-50, 10},
            Color{0.45f, 0.85f, 1.0f, 1});
  engine::Image* finger = IconImage(picture, "Level Description Finger", "iconFinger", {0.5f, 0.5f}, {120, 120}, {40, -50});
  // The finger runs up the screen, over and over, on real time.
  engine::Tween::MoveLocalY(finger->gameObject(), 70, 1.1f)
      .SetEase(engine::Ease::InOutQuad)
      .SetLoop(engine::LoopType::Loop)
      .SetIgnoreTimeScale(true);
  ui->levelDescriptionText = CardText(descriptionCard, "Level Description Text", "", 330, 400, 46);
  OperationButton(descriptionCard, "Level Description OK", "OK", "", Look::primary, {0.5f, 0}, {400, 150}, ui,
                  "OnLevelDescriptionOkBtn", {0, 120});

  // The level-2 moves hint: a card that a tap anywhere closes.
  GameObject* movesHint = nullptr;
  GameObject* movesHintCard = TapToCloseCard(canvas, "Moves Hint", {880, 600}, &movesHint);
  ui->movesParent = movesHint;
  CardTitle(movesHintCard, "Moves Hint Title", "MOVES");
  CardText(movesHintCard, "Moves Hint Text", "Every swipe costs one move.\nWatch the moves counter!", 170, 220, 48);
  StyledButton(movesHintCard, "Moves Hint OK", "OK", "", Look::primary, {0.5f, 0}, {400, 150}, {0, 110},
               [movesHint] { movesHint->SetActive(false); });

  // [SECTION] tutorials
  tutorials->tutorialUI1 = SwipeHint(canvas, layout, "Swipe Tutorial 1", "Swipe up to run to the blue ring", {0, -200, 0},
                                     {0, 95, 0}, Constants::TAG::SwipeTutorialChange.c_str());
  tutorials->tutorialUI2 = SwipeHint(canvas, layout, "Swipe Tutorial 2", "Now swipe right to the green stairs",
                                     {-240, -60, 0}, {130, 0, 0}, Constants::TAG::escapePoint.c_str());

  GameObject* solutionTutorial = nullptr;
  GameObject* solutionCard = CardScreen(canvas, "Solution Tutorial", {880, 640}, &solutionTutorial);
  CardTitle(solutionCard, "Solution Tutorial Title", "CAUGHT!");
  CardText(solutionCard, "Solution Tutorial Text", "Watch the way through this level, free this time.", 170, 220, 48);
  OperationButton(solutionCard, "Solution Tutorial Button", "SHOW ME", "iconSolution", Look::primary, {0.5f, 0}, {460, 150},
                  tutorials, "OnSolutionBtnClicked", {0, 110});
  tutorials->solutionParent = solutionTutorial;

  GameObject* powerups = nullptr;
  GameObject* powerupsCard = CardScreen(canvas, "Power-ups Tutorial", {880, 640}, &powerups);
  CardTitle(powerupsCard, "Power-ups Tutorial Title", "POWER-UPS");
  CardText(powerupsCard, "Power-ups Tutorial Text", "Pick one: freeze Morvath or slow him down.", 170, 220, 48);
  OperationButton(powerupsCard, "Power-ups Tutorial Freeze", "FREEZE", "iconFreeze", Look::primary, {0.5f, 0}, {360, 150},
                  tutorials, "OnFreezeBtnClicked", {-195, 110});
  OperationButton(powerupsCard, "Power-ups Tutorial Slow", "SLOW", "iconSlow", Look::primary, {0.5f, 0}, {360, 150},
                  tutorials, "OnSlowEnemyBtnClicked", {195, 110});
  tutorials->powerupsParent = powerups;

  GameObject* undoTutorial = nullptr;
  GameObject* undoCard = TapToCloseCard(canvas, "Undo Tutorial", {880, 600}, &undoTutorial);
  CardTitle(undoCard, "Undo Tutorial Title", "STUCK?");
  CardText(undoCard, "Undo Tutorial Text", "Undo takes back your last move.", 170, 200, 48);
  engine::Button* undoHint = OperationButton(undoCard, "Undo Tutorial Button", "UNDO", "iconUndo", Look::primary, {0.5f, 0},
                                             {400, 150}, ui, "UndoMoveTutorial", {0, 110});
  undoHint->AddOnClick([undoTutorial] { undoTutorial->SetActive(false); });
  tutorials->undoParent = undoTutorial;

  GameObject* solutionText = Banner(canvas, layout, "Solution Text", "Watch closely: this is the way out!", 50);
  solutionText->SetActive(false);
  ui->solutionText = solutionText;
  tutorials->solutionText = solutionText;
}

void AuthorScreens(GameObject* canvas, UIManager* ui) {
  // [SECTION] end screens, pause and loading
  // --- level complete: the title, the stars and the result (FeatureAuthoring), NEXT, then restart and home
  GameObject* complete = nullptr;
  GameObject* completeCard = CardScreen(canvas, "Level Complete", {900, 1020}, &complete);
  auto* completeScreen = complete->AddComponent<LevelComplete>();
  CardTitle(completeCard, "Level Complete Title", "LEVEL COMPLETE", 76);
  completeScreen->nextButton = OperationButton(completeCard, "Complete Next", "NEXT", "iconNext", Look::primary, {0.5f, 0},
                                               {600, 160}, completeScreen, "NextLevelEvent", {0, 432})
                                   ->gameObject();
  // Restart and home share a row between NEXT and the share button under them (FeatureAuthoring: 136
  // high, its top 168 above the card's foot), clear of both, raised edges included; each icon above its
  // word, as a face less than 1.8 times as wide as high draws them.
  OperationButton(completeCard, "Complete Restart", "RESTART", "iconRestart", Look::secondary, {0.5f, 0}, {244, 136},
                  completeScreen, "RestartLevelEvent", {-140, 260});
  OperationButton(completeCard, "Complete Home", "HOME", "iconHome", Look::secondary, {0.5f, 0}, {244, 136}, completeScreen,
                  "HomeButtonEvent", {140, 260});
  ui->levelCompleteScreen = complete;

  // --- level failed: why, RETRY, home
  GameObject* failed = nullptr;
  GameObject* failedCard = CardScreen(canvas, "Level Failed", {900, 760}, &failed);
  auto* failedScreen = failed->AddComponent<LevelFail>();
  ui->levelFail = CardTitle(failedCard, "Level Failed Title", "LEVEL FAILED", 76);
  ui->failedReason = ReasonLabel(failedCard, "Level Failed Reason");
  OperationButton(failedCard, "Failed Retry", "RETRY", "iconRestart", Look::primary, {0.5f, 0}, {600, 160}, failedScreen,
                  "RetryLevelEvent", {0, 270});
  OperationButton(failedCard, "Failed Home", "HOME", "iconHome", Look::secondary, {0.5f, 0}, {600, 140}, failedScreen,
                  "HomeButtonEvent", {0, 110});
  ui->levelFailedScreen = failed;

  // --- rate-us popup (over the complete screen)
  ui->RateUsPopup = AuthorRateUsPopup(canvas);

  // --- pause
  // The forwarders sit next to the controller, so that they find it when the scene starts.
  auto* forwarders = ui->gameObject()->AddComponent<HudScript>();
  GameObject* pause = nullptr;
  GameObject* pauseCard = CardScreen(canvas, "Pause Screen", {760, 800}, &pause);
  CardTitle(pauseCard, "Pause Title", "PAUSED", 80);
  OperationButton(pauseCard, "Pause Resume", "RESUME", "iconPlay", Look::primary, {0.5f, 0}, {560, 160}, ui,
                  "OnResumeBtnPressed", {0, 480});
  OperationButton(pauseCard, "Pause Restart", "RESTART", "iconRestart", Look::secondary, {0.5f, 0}, {560, 140}, forwarders,
                  "OnRestartBtnPressed", {0, 300});
  OperationButton(pauseCard, "Pause Home", "HOME", "iconHome", Look::secondary, {0.5f, 0}, {560, 140}, ui,
                  "OnHomeBtnPressed", {0, 130});
  ui->pauseScreen = pause;

  // --- loading cover, over everything
  ui->loadingScreen = AuthorLoadingCover(canvas, "Loading Screen");
}

}  // namespace game::authoring
