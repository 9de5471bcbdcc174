// Driver commands that play the game as a player does: swipes on the play area, raw touches and
// finger-on-screen events, the arrow keys, and `settle`, which runs frames until the turn is over. The
// print section adds the characters' movement state to the `player`, `enemy` and `history` objects.
//
// Every input command feeds its events and then runs one frame, so the game reads them exactly as it
// reads a real finger: through the interface's pointer dispatch (the play area's finger-down latch) and
// the input's touch phases.
#include <string>

#include "chaser/EnemyBehavior.h"
#include "core/TileManager.h"
#include "frontends/headless/ScriptDriver.h"
#include "moves/MovesController.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/widgets/Canvas.h"
#include "player/PlayerController.h"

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

Vec2 SwipeDirection(const std::string& name) {
  if (name == "up") return {0, 1};
  if (name == "down") return {0, -1};
  if (name == "left") return {-1, 0};
  if (name == "right") return {1, 0};
  throw ScriptError("unknown swipe direction " + ScriptDriver::Shown(name) + " (up, down, left or right)");
}

void SwipeCommand(ScriptDriver& d, const std::vector<std::string>& a) {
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
  if (auto* hero = engine::FindObjectOfType<PlayerController>()) {
    const bool boxOff = !hero->playerCollider || !hero->playerCollider->enabled();
    if (hero->isMove && !boxOff) return false;
  }
  if (auto* chaser = engine::FindObjectOfType<EnemyBehavior>())
    if (chaser->enabled() && chaser->allowToMove) return false;
  if (auto* board = engine::FindObjectOfType<TileManager>())
    if (board->pendingAnswers() > 0) return false;
  return true;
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
  }
  if (auto* chaser = engine::FindObjectOfType<EnemyBehavior>(); chaser && j["enemy"].is_object()) {
    ordered_json& e = j["enemy"];
    e["currentIndex"] = ordered_json::array({chaser->currentIndex.x, chaser->currentIndex.y});
    e["allowToMove"] = chaser->allowToMove;
    e["enemyType"] = EnemyTypeName(chaser->enemyType);
    e["isPlayerEscape"] = chaser->isPlayerEscape;
    e["enemyAttack"] = chaser->enemyAttack;
    e["enabled"] = chaser->enabled();
  }
  if (const auto* moves = MovesController::RegisteredInstance(); moves && j["history"].is_object())
    j["history"]["isPlayerReposition"] = moves->isPlayerReposition;
}

}  // namespace

void AddInputCommands(CommandTable& t, std::vector<PrintSection>& sections) {
  t["swipe"] = {"swipe up|down|left|right", 1, 1, SwipeCommand};
  t["touch"] = {"touch down|move|up X Y", 1, 3, TouchCommand};
  t["finger"] = {"finger down|up", 1, 1, FingerCommand};
  t["key"] = {"key down|up NAME", 2, 2, KeyCommand};
  t["settle"] = {"settle", 0, 0, SettleCommand};
  sections.push_back(PrintTurn);
}

}  // namespace game
