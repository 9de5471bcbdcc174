// Driver commands that play the game as a player does: swipes on the play area, raw touches and
// finger-on-screen events, the arrow keys, and `settle`, which runs frames until the turn is over. The
// print section adds the characters' movement state to the `player`, `enemy` and `history` objects.
//
// Every input command feeds its events and then runs one frame, so the game reads them exactly as it
// reads a real finger: through the interface's pointer dispatch (the play area's finger-down latch) and
// the input's touch phases.
#include <cstdio>
#include <string>

#include "chaser/EnemyBehavior.h"
#include "core/TileManager.h"
#include "core/TurnRules.h"
#include "frontends/headless/ScriptDriver.h"
#include "moves/MovesController.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Engine.h"
#include "platform/widgets/Canvas.h"
#include "player/PlayerController.h"
#include "ui/AttemptRecorder.h"

namespace game {

namespace {

using engine::Input;
using engine::Vec2;
using nlohmann::ordered_json;

// A swipe travels 200 px from the screen centre over three movement frames.
constexpr float kSwipeLength = 200.0f;
constexpr int kSwipeMoveFrames = 3;
// Simulation seconds `settle` waits for the turn to end before it gives up.
constexpr double kSettleLimitSeconds = 60.0;
// Frames without simulation time passing after which `settle` reports the game as paused.
constexpr int kStalledFrames = 30;

Vec2 ScreenCentre() { return Input::screenSize() * 0.5f; }

Vec2 CanvasPoint(Vec2 screen) { return engine::CanvasPointFromScreen(screen, Input::screenSize()); }

// The finger on the play area: the interface's pointer dispatch delivers it to whatever lies under the
// screen centre (the play area, unless a panel covers it).
void FingerDown() { engine::UiPointerDown(0, CanvasPoint(ScreenCentre())); }
void FingerUp() { engine::UiPointerUp(0, CanvasPoint(ScreenCentre())); }

// The screen direction of a swipe word, up being the hero's forward (the board's +y).
Vec2 SwipeDirection(const std::string& name) {
  const std::optional<game::SwipeDirection> d = ParseScreenWord(name);
  if (!d) throw ScriptError("unknown swipe direction " + ScriptDriver::Shown(name) + " (up, down, left or right)");
  const engine::GridIndex step = SwipeStep(*d);
  return {static_cast<float>(step.x), static_cast<float>(step.y)};
}

// `swipe DIR at STEP`: the swipe takes effect at fixed step STEP of the level (the step numbering of
// replay codes and of the printed attempt), whatever the frame rate. Frames run up to that step; a step
// that has passed is an error. The swipe goes to the hero as a lifted finger's does (PostSwipe), and the
// command returns once it has been taken or dropped.
void SwipeAtStep(ScriptDriver& d, const std::string& word, const std::string& stepText) {
  const Vec2 dir = SwipeDirection(word);
  const double step = ScriptDriver::ParseNumber(stepText, "the step");
  auto* hero = engine::FindObjectOfType<PlayerController>();
  const AttemptRecorder* recorder = AttemptRecorder::Find();
  if (!hero || !recorder) throw ScriptError("swipe at a step needs a level in play");
  if (step < 0 || step > 1e9 || step != static_cast<double>(static_cast<uint64_t>(step)))
    throw ScriptError("the step must be a whole number from 0");
  const uint64_t at = recorder->startStep() + static_cast<uint64_t>(step);
  if (at < engine::Time::fixedStepCount())
    throw ScriptError("step " + stepText + " has passed: the level is at step " + std::to_string(recorder->Step()));
  const float angle = PlayerController::SwipeAngle({0, 0}, dir);
  hero->PostSwipe(PlayerController::SwipeSector(angle), at);
  int stalled = 0;
  while (hero->swipePending() && engine::FindObjectOfType<PlayerController>() == hero) {
    const uint64_t before = engine::Time::fixedStepCount();
    d.Frame();
    stalled = engine::Time::fixedStepCount() > before ? 0 : stalled + 1;
    if (stalled >= kStalledFrames) throw ScriptError("swipe at a step: simulation time is not advancing (the game is paused)");
  }
}

void SwipeCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  if (a.size() == 3) {
    if (a[1] != "at") throw ScriptError("swipe takes a direction, then optionally \"at STEP\"");
    SwipeAtStep(d, a[0], a[2]);
    return;
  }
  if (a.size() != 1) throw ScriptError("swipe takes a direction, then optionally \"at STEP\"");
  const Vec2 dir = SwipeDirection(a[0]);
  const Vec2 start = ScreenCentre();
  FingerDown();
  Input::TouchDown(0, start);
  d.Frame();
  Vec2 at = start;
  for (int i = 1; i <= kSwipeMoveFrames; ++i) {
    at = start + dir * (kSwipeLength * static_cast<float>(i) / kSwipeMoveFrames);
    Input::TouchMove(0, at);
    d.Frame();
  }
  Input::TouchUp(0, at);
  d.Frame();
  FingerUp();
  d.Frame();
}

// `flick DIR FRAMES`: a quick swipe whose touch-down, movement and lift all fall within FRAMES frames
// (1 to 3), as a fast finger's do on a phone: the touch events of each frame are fed together.
void FlickCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  const Vec2 dir = SwipeDirection(a[0]);
  const int frames = a.size() > 1 ? static_cast<int>(ScriptDriver::ParseNumber(a[1], "the frames")) : 1;
  if (frames < 1 || frames > 3) throw ScriptError("a flick falls within 1, 2 or 3 frames");
  const Vec2 start = ScreenCentre();
  const Vec2 end = start + dir * kSwipeLength;
  FingerDown();
  Input::TouchDown(0, start);
  if (frames == 1) {
    Input::TouchMove(0, start + dir * (kSwipeLength / 2));
    Input::TouchMove(0, end);
    Input::TouchUp(0, end);
    FingerUp();
    d.Frame();
    d.Frame();
    return;
  }
  Input::TouchMove(0, start + dir * (kSwipeLength / 2));
  d.Frame();
  if (frames == 3) {
    Input::TouchMove(0, start + dir * (kSwipeLength * 3 / 4));
    d.Frame();
  }
  Input::TouchMove(0, end);
  Input::TouchUp(0, end);
  FingerUp();
  d.Frame();
  d.Frame();
}

Vec2 Position(const std::vector<std::string>& a) {
  return {static_cast<float>(ScriptDriver::ParseNumber(a[1], "the x position")),
          static_cast<float>(ScriptDriver::ParseNumber(a[2], "the y position"))};
}

void TouchCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  const std::string& phase = a[0];
  if (phase != "down" && phase != "move" && phase != "up")
    throw ScriptError("unknown touch phase " + ScriptDriver::Shown(phase) + " (down, move or up)");
  if (a.size() != 3) throw ScriptError("touch " + phase + " needs the position: touch " + phase + " X Y");
  const Vec2 p = Position(a);
  if (phase == "down") Input::TouchDown(0, p);
  if (phase == "move") Input::TouchMove(0, p);
  if (phase == "up") Input::TouchUp(0, p);
  d.Frame();
}

// `pixel-ratio X`: the screen pixels of one logical pixel, as a front end reports its screen's (a window
// reports its own again with each frame it draws).
void PixelRatioCommand(ScriptDriver&, const std::vector<std::string>& a) {
  const double ratio = ScriptDriver::ParseNumber(a[0], "the pixel ratio");
  if (!(ratio >= 0.25 && ratio <= 16)) throw ScriptError("the pixel ratio must be from 0.25 to 16");
  Input::SetPixelRatio(static_cast<float>(ratio));
}

void FingerCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  if (a[0] == "down") {
    FingerDown();
  } else if (a[0] == "up") {
    FingerUp();
  } else {
    throw ScriptError("unknown finger event " + ScriptDriver::Shown(a[0]) + " (down or up)");
  }
  d.Frame();
}

void KeyCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  engine::Key key;
  if (!engine::KeyFromName(a[1], key)) {
    std::string known;
    for (size_t k = 0; k < size_t(engine::Key::Count); ++k)
      known += (known.empty() ? "" : ", ") + std::string(engine::KeyName(engine::Key(k)));
    throw ScriptError("unknown key " + ScriptDriver::Shown(a[1]) + " (" + known + ")");
  }
  if (a[0] == "down") {
    Input::KeyDown(key);
  } else if (a[0] == "up") {
    Input::KeyUp(key);
  } else {
    throw ScriptError("unknown key event " + ScriptDriver::Shown(a[0]) + " (down or up)");
  }
  d.Frame();
}

// The turn is over when the hero has stopped (or reached the exit or a trap, which take its box away),
// the chaser is not walking and no path request is outstanding.
bool TurnOver() {
  bool heroSliding = false, chaserWalking = false, pending = false;
  if (auto* hero = engine::FindObjectOfType<PlayerController>()) {
    const bool boxOff = !hero->playerCollider || !hero->playerCollider->enabled();
    heroSliding = hero->isMove && !boxOff;
    if (hero->swipePending()) return false;  // a swipe read, waiting for its step or its commit
  }
  if (auto* chaser = engine::FindObjectOfType<EnemyBehavior>()) chaserWalking = chaser->enabled() && chaser->allowToMove;
  if (auto* board = engine::FindObjectOfType<TileManager>()) pending = board->pendingAnswers() > 0;
  return rules::TurnOver(heroSliding, chaserWalking, pending);
}

void SettleCommand(ScriptDriver& d, const std::vector<std::string>&) {
  const double start = engine::Time::timeAsDouble();
  int stalled = 0;
  do {
    const double before = engine::Time::timeAsDouble();
    d.Frame();
    stalled = engine::Time::timeAsDouble() > before ? 0 : stalled + 1;
    if (stalled >= kStalledFrames) throw ScriptError("settle: simulation time is not advancing (the game is paused)");
    if (engine::Time::timeAsDouble() - start > kSettleLimitSeconds)
      throw ScriptError("settle: the turn was not over after 60 s of simulation time");
  } while (!TurnOver());
}

// `exact on` adds each character's placement to the bit to the printed state: position x y z and rotation
// x y z w, as C hexadecimal floats (the level checker's proof compares them with the model's). Off by
// default: the WebAssembly build's maths library may round a heading differently in the last bit, and
// the printed states of the two builds are compared.
bool printExact = false;

void ExactCommand(ScriptDriver&, const std::vector<std::string>& a) {
  if (a[0] != "on" && a[0] != "off") throw ScriptError("exact takes on or off, not \"" + a[0] + "\"");
  printExact = a[0] == "on";
}

std::string ExactPlacement(const engine::GameObject& obj) {
  const engine::Vec3 p = obj.position();
  const engine::Quat q = obj.rotation();
  char text[256];
  std::snprintf(text, sizeof text, "%a %a %a %a %a %a %a", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z), static_cast<double>(q.x), static_cast<double>(q.y), static_cast<double>(q.z),
                static_cast<double>(q.w));
  return text;
}

const char* EnemyTypeName(EnemyBehavior::EnemyType t) {
  return t == EnemyBehavior::EnemyType::STATIC ? "STATIC" : "DYNAMIC";
}

void PrintTurn(ordered_json& j) {
  if (auto* hero = engine::FindObjectOfType<PlayerController>(); hero && j["player"].is_object()) {
    ordered_json& p = j["player"];
    p["isMove"] = hero->isMove;
    p["isAlive"] = hero->isAlive;
    p["currentDirection"] = hero->currentDirection;
    p["collideDirection"] = hero->collideDirection;
    p["isFingureDown"] = hero->isFingureDown;
    if (printExact) p["exact"] = ExactPlacement(*hero->gameObject());
  }
  if (auto* chaser = engine::FindObjectOfType<EnemyBehavior>(); chaser && j["enemy"].is_object()) {
    ordered_json& e = j["enemy"];
    e["currentIndex"] = ordered_json::array({chaser->currentIndex.x, chaser->currentIndex.y});
    e["allowToMove"] = chaser->allowToMove;
    e["enemyType"] = EnemyTypeName(chaser->enemyType);
    e["isPlayerEscape"] = chaser->isPlayerEscape;
    e["enemyAttack"] = chaser->enemyAttack;
    e["enabled"] = chaser->enabled();
    if (printExact) e["exact"] = ExactPlacement(*chaser->gameObject());
  }
  if (const auto* moves = MovesController::RegisteredInstance(); moves && j["history"].is_object())
    j["history"]["isPlayerReposition"] = moves->isPlayerReposition;
}

}  // namespace

void AddInputCommands(CommandTable& t, std::vector<PrintSection>& sections) {
  t["swipe"] = {"swipe up|down|left|right [at STEP]", 1, 3, SwipeCommand};
  t["flick"] = {"flick up|down|left|right [FRAMES]", 1, 2, FlickCommand};
  t["touch"] = {"touch down|move|up X Y", 1, 3, TouchCommand};
  t["finger"] = {"finger down|up", 1, 1, FingerCommand};
  t["pixel-ratio"] = {"pixel-ratio X", 1, 1, PixelRatioCommand};
  t["key"] = {"key down|up NAME", 2, 2, KeyCommand};
  t["settle"] = {"settle", 0, 0, SettleCommand};
  t["exact"] = {"exact on|off", 1, 1, ExactCommand};
  sections.push_back(PrintTurn);
}

}  // namespace game
