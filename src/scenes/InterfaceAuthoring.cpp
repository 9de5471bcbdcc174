// Layout of the gameplay interface on the portrait canvas (1080 × 1920, y up). The top bar holds pause
// and previous level on the left, the moves in the middle and the countdown on the right; the bottom row
// holds undo, freeze, slow and the solution. Overlays that teach a swipe leave the play area free (they
// catch no pointer); the others dim the board and close with a tap.
#include "scenes/InterfaceAuthoring.h"

#include <string>
#include <vector>

#include "moves/LevelSolution.h"
#include "platform/Scene.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "core/Constants.h"
#include "scenes/BoardCamera.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneAuthoring.h"
#include "scenes/SideDock.h"
#include "ui/FootprintsBlinking.h"
#include "ui/HudScript.h"
#include "ui/LevelComplete.h"
#include "ui/LevelFail.h"
#include "ui/ObjectsOnOff.h"
#include "ui/TransitionScale1.h"
#include "ui/TutorialManager.h"
#include "ui/PauseShortcut.h"
#include "ui/UIManager.h"

namespace game::authoring {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kTopRow = 1;     // the top bar's buttons: anchored to the top edge, moved down by kTopRowDrop
constexpr float kTopRowDrop = -110.0f;
const Color kDeductionColor{1, 0.45f, 0.4f, 1};  // on the dark bar, 6.6 : 1
const Color kDim{0, 0, 0, 0.75f};
const Color kGlow{1.0f, 0.86f, 0.3f, 0.55f};
const Color kPrint{0.45f, 0.85f, 1.0f, 0.6f};  // the trail, in the blue of the ring it leads to: seen on light and dark cells
const Color kPrintLit{1.0f, 0.7f, 0.2f, 1};

// A panel stretched across its parent's width, keeping its height.
void StretchAcross(GameObject* panel) {
  auto* w = panel->GetComponent<engine::Widget>();
  w->anchorMin.x = 0;
  w->anchorMax.x = 1;
  w->size.x = 0;
}

// A button bound to one registered operation of `target`. Buttons of the top bar (anchored at kTopRow)
// drop below the top edge by kTopRowDrop.
engine::Button* OperationButton(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                                Vec2 size, engine::Component* target, const char* operation, Vec2 offset = {0, 0}) {
  if (anchor.y == kTopRow && offset.y == 0) offset.y = kTopRowDrop;
  engine::Button* button = ButtonWidget(parent, name, caption, anchor, size, {}, offset);
  button->ClearBindings();
  button->Bind(target, operation);
  return button;
}

// A button of the HUD's bottom row: its caption a little smaller, so that the longest fits.
engine::Button* RowButton(GameObject* parent, const std::string& name, const std::string& caption, RowSlot slot,
                          engine::Component* target, const char* operation) {
  engine::Button* button =
      OperationButton(parent, name, caption, kBottomRowAnchor, kRowButtonSize, target, operation, RowSlotOffset(slot));
  if (GameObject* label = button->gameObject()->Child(0))
    if (auto* text = label->GetComponent<engine::Text>()) text->fontSize = 36;
  return button;
}

// A full-screen dimmed panel, hidden before anything is added so that nothing on it wakes until it opens.
GameObject* HiddenScreen(GameObject* canvas, const std::string& name, Color color) {
  GameObject* panel = FullScreenPanel(canvas, name, color);
  panel->SetActive(false);
  return panel;
}

// A dimmed overlay that a tap anywhere on it closes.
GameObject* TapToCloseOverlay(GameObject* canvas, const std::string& name) {
  GameObject* panel = HiddenScreen(canvas, name, Color{0, 0, 0, 0.6f});
  auto* tap = panel->AddComponent<engine::Button>();
  tap->SetOnClick([panel] { panel->SetActive(false); });
  return panel;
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

// A swipe hint: a line of text over a footprint trail; catches no pointer, so the swipe goes through.
GameObject* SwipeHint(GameObject* canvas, const std::string& name, const std::string& text, Vec3 start, Vec3 step,
                      const char* toward) {
  // The words just under the top bar, clear of the board; the trail on the board itself.
  GameObject* panel = Panel(canvas, name, {0.5f, 0.5f}, {0, 0});
  panel->GetComponent<engine::Widget>()->Stretch();
  panel->SetActive(false);
  // Beside the board on a wide landscape window, where the band under the top bar is the board's wall.
  GameObject* banner = Panel(panel, name + " Banner", {0.5f, 1}, {1000, 100}, {0, -kTopBarHeight - 80});
  banner->AddComponent<SideDock>()->side = SideDock::Side::left;
  GameObject* backing = Panel(banner, name + " Backing", {0.5f, 0.5f}, {0, 0});
  backing->GetComponent<engine::Widget>()->Stretch();
  backing->AddComponent<engine::Image>(Color{0, 0, 0, 0.6f})->pointerTarget = false;
  Label(banner, name + " Text", text, {0.5f, 0.5f}, {0, 0}, 52)->gameObject()->GetComponent<engine::Widget>()->Stretch();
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

// The glow behind a rescue button: created before the button so that it draws under it.
GameObject* Glow(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset) {
  GameObject* glow = Panel(parent, name, anchor, {kRowButtonSize.x + 24, kRowButtonSize.y + 24}, offset);
  glow->AddComponent<engine::Image>(kGlow)->pointerTarget = false;
  glow->SetActive(false);
  return glow;
}

}  // namespace

void AuthorHudAndTutorials(GameObject* canvas, UIManager* ui, TutorialManager* tutorials, LevelSolution* solution) {
  ui->levelSolution = solution;
  tutorials->levelSol = solution;

  // --- the bars: dark bands across the window's width behind the top bar and the bottom row, drawn
  // over the board so that nothing of the world (the hero running out down the stairs) shows through
  // the interface
  GameObject* topBar = Panel(canvas, "Top Bar", {0.5f, 1}, {0, kTopBarHeight}, {0, -kTopBarHeight / 2}, kBarColor);
  StretchAcross(topBar);
  topBar->GetComponent<engine::Image>()->pointerTarget = false;
  GameObject* bottomBar = Panel(canvas, "Bottom Bar", {0.5f, 0}, {0, kBottomBarHeight}, {0, kBottomBarHeight / 2}, kBarColor);
  StretchAcross(bottomBar);
  bottomBar->GetComponent<engine::Image>()->pointerTarget = false;

  // --- top bar: moves (dark green on a light plate), the floating deduction and the countdown
  GameObject* hud = Panel(canvas, "HUD", {0.5f, 1}, {0, kTopBarHeight}, {0, -kTopBarHeight / 2});
  StretchAcross(hud);
  Label(hud, "Moves Caption", "MOVES", {0.5f, 0.5f}, {300, 60}, 36, {0, 62});
  Panel(hud, "Moves Plate", {0.5f, 0.5f}, {230, 104}, {0, -18}, kPlateColor)->GetComponent<engine::Image>()->pointerTarget = false;
  ui->moves = Label(hud, "Moves", "", {0.5f, 0.5f}, {300, 100}, 72, {0, -20});
  GameObject* bar = Panel(hud, "Moves Bar", {0.5f, 0.5f}, {230, 10}, {0, -82});
  ui->movesBar = bar->AddComponent<engine::Image>(Color{0.3f, 0.8f, 0.35f, 0.8f});
  ui->movesBar->pointerTarget = false;
  // The deduction starts at a fixed place beside its parent's centre and sinks while it fades; its
  // parent sits right of the plate so that the "-1" floats clear of the plate's edge.
  GameObject* deductionPlace = Panel(hud, "Move Deduction Place", {0.5f, 0.5f}, {0, 0}, {75, 0});
  engine::Text* deduction = Label(deductionPlace, "Move Deduction", "-1", {0.5f, 0.5f}, {160, 80}, 56);
  deduction->color = kDeductionColor;
  deduction->gameObject()->SetActive(false);
  ui->moveAnimator = deduction->gameObject();
  Label(hud, "Timer Caption", "TIME", {1, 0.5f}, {280, 60}, 36, {-170, 50});
  ui->timer = Label(hud, "Timer", "", {1, 0.5f}, {280, 100}, 60, {-170, -20});
  auto* alarm = ui->timer->gameObject()->AddComponent<TransitionScale1>();
  alarm->from = {1, 1, 1};
  alarm->to = {1.3f, 1.3f, 1};
  alarm->duration = 0.3f;
  alarm->Looptype = engine::LoopType::PingPong;
  alarm->easing = engine::Ease::OutQuad;
  alarm->runOnStart = false;  // the countdown starts it on each red step

  // --- HUD buttons (a group that covers the screen but catches no pointer itself): pause and previous
  // level at the left edge, the bottom row kept together in the middle
  GameObject* buttons = Panel(canvas, "HUD Buttons", {0.5f, 0.5f}, {0, 0});
  buttons->GetComponent<engine::Widget>()->Stretch();
  ui->HudBtns = buttons;
  engine::Button* pauseButton =
      OperationButton(buttons, "Pause Button", "II", {0, kTopRow}, {150, 140}, ui, "OnPauseBtnPressed", {97, 0});
  // Esc does what the pause and resume buttons do.
  auto* shortcut = ui->gameObject()->AddComponent<PauseShortcut>();
  shortcut->uiManager = ui;
  shortcut->pauseButton = pauseButton->gameObject();
  // Previous level: a back-step arrow with its words, so that it does not read as "back to the menu".
  engine::Button* previous =
      OperationButton(buttons, "Previous Level Button", "\u25C0\nLEVEL", {0, kTopRow}, {150, 140}, ui, "PreviousLevel", {270, 0});
  if (GameObject* label = previous->gameObject()->Child(0))
    if (auto* text = label->GetComponent<engine::Text>()) text->fontSize = 36;
  RowButton(buttons, "Undo Button", "UNDO", RowSlot::undo, ui, "UndoMove");
  ui->freezeGlare = Glow(buttons, "Freeze Glare", kBottomRowAnchor, RowSlotOffset(RowSlot::freeze));
  engine::Button* freeze = RowButton(buttons, "Freeze Button", "FREEZE", RowSlot::freeze, ui, "ShowRadToFreezeEnemy");
  ui->freezeButton = freeze;
  ui->freezeScale = ButtonPulse(freeze->gameObject());
  ui->slowGlare = Glow(buttons, "Slow Glare", kBottomRowAnchor, RowSlotOffset(RowSlot::slow));
  engine::Button* slow = RowButton(buttons, "Slow Button", "SLOW", RowSlot::slow, ui, "SowRadToSlowEnemy");
  ui->slowMoveButton = slow;
  ui->slowScale = ButtonPulse(slow->gameObject());
  ui->solutionButton = RowButton(buttons, "Solution Button", "SOLUTION", RowSlot::solution, ui, "ShowLevelSolutions");

  // --- level description (level 1) and the moves hint (level 2)
  GameObject* description = HiddenScreen(canvas, "Level Description", kDim);
  ui->levelDescriptionBG = description;
  ui->levelDescriptionText = Label(description, "Level Description Text", "", {0.5f, 0.55f}, {900, 600}, 52);
  OperationButton(description, "Level Description OK", "OK", {0.5f, 0.3f}, {360, 140}, ui, "OnLevelDescriptionOkBtn");

  GameObject* movesHint = TapToCloseOverlay(canvas, "Moves Hint");
  ui->movesParent = movesHint;
  Label(movesHint, "Moves Hint Text", "Every swipe costs one move.\nWatch the moves counter!", {0.5f, 0.6f},
        {900, 300}, 52);
  ButtonWidget(movesHint, "Moves Hint OK", "OK", {0.5f, 0.35f}, {360, 140}, [movesHint] { movesHint->SetActive(false); });

  // --- tutorial overlays
  tutorials->tutorialUI1 = SwipeHint(canvas, "Swipe Tutorial 1", "Swipe up to run to the blue ring", {0, -200, 0}, {0, 95, 0},
                                      Constants::TAG::SwipeTutorialChange.c_str());
  tutorials->tutorialUI2 =
      SwipeHint(canvas, "Swipe Tutorial 2", "Now swipe right to the green stairs", {-240, -60, 0}, {130, 0, 0},
                Constants::TAG::escapePoint.c_str());

  GameObject* solutionTutorial = HiddenScreen(canvas, "Solution Tutorial", kDim);
  Label(solutionTutorial, "Solution Tutorial Text", "Caught!\nWatch the way through this level, free this time.",
        {0.5f, 0.6f}, {900, 300}, 52);
  OperationButton(solutionTutorial, "Solution Tutorial Button", "SHOW ME", {0.5f, 0.4f}, {420, 150}, tutorials,
                  "OnSolutionBtnClicked");
  tutorials->solutionParent = solutionTutorial;

  GameObject* powerups = HiddenScreen(canvas, "Power-ups Tutorial", kDim);
  Label(powerups, "Power-ups Tutorial Text", "Pick a power-up:\nfreeze Morvath or slow him down.", {0.5f, 0.6f},
        {900, 300}, 52);
  OperationButton(powerups, "Power-ups Tutorial Freeze", "FREEZE", {0.3f, 0.4f}, {360, 150}, tutorials,
                  "OnFreezeBtnClicked");
  OperationButton(powerups, "Power-ups Tutorial Slow", "SLOW", {0.7f, 0.4f}, {360, 150}, tutorials,
                  "OnSlowEnemyBtnClicked");
  tutorials->powerupsParent = powerups;

  GameObject* undoTutorial = TapToCloseOverlay(canvas, "Undo Tutorial");
  Label(undoTutorial, "Undo Tutorial Text", "Stuck? Undo takes back your last move.", {0.5f, 0.6f}, {900, 300}, 52);
  engine::Button* undoHint =
      OperationButton(undoTutorial, "Undo Tutorial Button", "UNDO", {0.5f, 0.4f}, {360, 150}, ui, "UndoMoveTutorial");
  undoHint->AddOnClick([undoTutorial] { undoTutorial->SetActive(false); });
  tutorials->undoParent = undoTutorial;

  engine::Text* solutionText =
      Label(canvas, "Solution Text", "Watch closely: this is the way out!", {0.5f, 0.8f}, {1000, 120}, 52);
  solutionText->gameObject()->SetActive(false);
  ui->solutionText = solutionText->gameObject();
  tutorials->solutionText = solutionText->gameObject();
}

void AuthorScreens(GameObject* canvas, UIManager* ui) {
  // --- level complete
  GameObject* complete = HiddenScreen(canvas, "Level Complete", Color{0, 0.1f, 0, 0.85f});
  auto* completeScreen = complete->AddComponent<LevelComplete>();
  Label(complete, "Level Complete Title", "LEVEL COMPLETE", {0.5f, 0.7f}, {900, 200}, 80);
  completeScreen->nextButton = OperationButton(complete, "Complete Next", "NEXT", {0.5f, 0.45f}, {460, 150},
                                               completeScreen, "NextLevelEvent")
                                   ->gameObject();
  OperationButton(complete, "Complete Restart", "RESTART", {0.5f, 0.35f}, {460, 150}, completeScreen, "RestartLevelEvent");
  OperationButton(complete, "Complete Home", "HOME", {0.5f, 0.25f}, {460, 150}, completeScreen, "HomeButtonEvent");
  ui->levelCompleteScreen = complete;

  // --- level failed
  GameObject* failed = HiddenScreen(canvas, "Level Failed", Color{0.1f, 0, 0, 0.85f});
  auto* failedScreen = failed->AddComponent<LevelFail>();
  ui->levelFail = Label(failed, "Level Failed Title", "LEVEL FAILED", {0.5f, 0.7f}, {900, 200}, 80);
  ui->failedReason = ReasonLabel(failed, "Level Failed Reason");
  OperationButton(failed, "Failed Retry", "RETRY", {0.5f, 0.42f}, {460, 150}, failedScreen, "RetryLevelEvent");
  OperationButton(failed, "Failed Home", "HOME", {0.5f, 0.32f}, {460, 150}, failedScreen, "HomeButtonEvent");
  ui->levelFailedScreen = failed;

  // --- rate-us popup (over the complete screen)
  ui->RateUsPopup = AuthorRateUsPopup(canvas);

  // --- pause
  // The forwarders sit next to the controller, so that they find it when the scene starts.
  auto* forwarders = ui->gameObject()->AddComponent<HudScript>();
  GameObject* pause = HiddenScreen(canvas, "Pause Screen", kDim);
  Label(pause, "Pause Title", "PAUSED", {0.5f, 0.7f}, {900, 200}, 80);
  OperationButton(pause, "Pause Resume", "RESUME", {0.5f, 0.5f}, {460, 150}, ui, "OnResumeBtnPressed");
  OperationButton(pause, "Pause Restart", "RESTART", {0.5f, 0.4f}, {460, 150}, forwarders, "OnRestartBtnPressed");
  OperationButton(pause, "Pause Home", "HOME", {0.5f, 0.3f}, {460, 150}, ui, "OnHomeBtnPressed");
  ui->pauseScreen = pause;

  // --- loading cover, over everything
  GameObject* loading = HiddenScreen(canvas, "Loading Screen", Color{0.05f, 0.04f, 0.08f, 1});
  Label(loading, "Loading Text", "LOADING", {0.5f, 0.52f}, {600, 120}, 72);
  auto* dots = loading->AddComponent<ObjectsOnOff>();
  for (int k = 0; k < 3; ++k) {
    engine::Text* dot = Label(loading, "Loading Dot " + std::to_string(k + 1), ".", {0.5f, 0.45f}, {60, 80}, 96,
                              {-60.0f + 60.0f * static_cast<float>(k), 0});
    dots->objects.emplace_back(dot->gameObject());
  }
  ui->loadingScreen = loading;
}

}  // namespace game::authoring
