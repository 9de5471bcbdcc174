// Driver commands and print sections of the gameplay scene: starting a level, and the board, the
// characters, the move history and the visible interface.
#include <cmath>
#include <string>

#include "core/Constants.h"
#include "gameplay/LevelSpawner.h"
#include "core/Tile.h"
#include "core/TileManager.h"
#include "frontends/headless/ScriptDriver.h"
#include "moves/MovesController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/presentation/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "scenes/GameServices.h"

namespace game {
namespace {

using nlohmann::ordered_json;

double Rounded(double v) { return std::round(v * 1e4) / 1e4; }

ordered_json Vec(engine::Vec3 v) { return ordered_json::array({Rounded(v.x), Rounded(v.y), Rounded(v.z)}); }

// The cell whose centre is nearest to a world point, or null off the board.
ordered_json CellOf(const TileManager* board, engine::Vec3 p) {
  if (!board) return nullptr;
  const Tile* best = nullptr;
  float bestDistance = 0;
  for (const auto& column : board->tiles)
    for (const auto& cell : column) {
      if (!cell) continue;
      engine::Vec3 c = cell->WorldPosition();
      float d = std::fabs(c.x - p.x) + std::fabs(c.z - p.z);
      if (!best || d < bestDistance) best = cell.Get(), bestDistance = d;
    }
  if (!best || bestDistance > board->nodeSpacing) return nullptr;
  return ordered_json::array({best->index.x, best->index.y});
}

ordered_json Character(const char* tag, const TileManager* board) {
  engine::GameObject* obj = engine::FindWithTag(tag);
  if (!obj) return nullptr;
  ordered_json j;
  j["position"] = Vec(obj->position());
  j["heading"] = Rounded(obj->eulerAngles().y);
  j["cell"] = CellOf(board, obj->position());
  auto* animator = obj->GetComponentInChildren<engine::Animator>(true);
  j["animation"] = animator ? ordered_json(animator->currentState()) : ordered_json(nullptr);
  return j;
}

void LevelCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  long level = ScriptDriver::ParseWhole(a[0], "the level number", 1, 1'000'000);
  // A run that did not come through the splash still has the services the splash leaves behind.
  EnsureGameServices();
  // As the menu's level buttons do: set the level, then load the gameplay scene.
  Constants::CURRENT_LEVEL = static_cast<int>(level);
  d.LoadScene(Constants::GAMEPLAY);
  d.Frame();  // the scene's first frame: level start runs
}

void PressCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  // Object names may hold spaces: the words are joined back together.
  std::string name;
  for (const auto& w : a) name += (name.empty() ? "" : " ") + w;
  engine::GameObject* obj = engine::FindObjectByName(name);
  if (!obj) {
    if (engine::FindObjectByName(name, true)) throw ScriptError(ScriptDriver::Shown(name) + " is not active");
    throw ScriptError("no interface object named " + ScriptDriver::Shown(name));
  }
  auto* button = obj->GetComponent<engine::Button>();
  if (!button) throw ScriptError(ScriptDriver::Shown(name) + " is not a button");
  if (!button->Press()) throw ScriptError(ScriptDriver::Shown(name) + " cannot be pressed now");
  d.Frame();
}

void PrintPlay(ordered_json& j) {
  const TileManager* board = engine::FindObjectOfType<TileManager>();
  if (board && !board->tiles.empty()) {
    ordered_json b;
    b["columns"] = board->gridX;
    b["rows"] = board->gridY;
    b["spacing"] = Rounded(board->nodeSpacing);
    // One string a row, north row first: '.' walkable, '#' blocked.
    ordered_json rows = ordered_json::array();
    for (int y = board->gridY - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < board->gridX; ++x) {
        const Tile* t = board->TileAt({x, y});
        row += t && t->IsWalkable() ? '.' : '#';
      }
      rows.push_back(row);
    }
    b["walkable"] = rows;
    b["currentPlayerIndex"] = ordered_json::array({board->currentPlayerIndex.x, board->currentPlayerIndex.y});
    j["board"] = b;
  } else {
    j["board"] = nullptr;
  }
  j["player"] = Character(Constants::TAG::player.c_str(), board);
  j["enemy"] = Character(Constants::TAG::enemy.c_str(), board);
  if (const auto* moves = MovesController::RegisteredInstance()) {
    j["history"] = {{"player", moves->playerPos.size()}, {"enemy", moves->enemyPos.size()}};
  } else {
    j["history"] = nullptr;
  }
  if (const auto* spawner = engine::FindObjectOfType<LevelSpawner>(); spawner && !spawner->loadError().empty())
    j["levelError"] = spawner->loadError();

  // The active interface objects that show something, in scene order, with their texts.
  ordered_json ui = ordered_json::array();
  for (engine::Scene* s : engine::LoadedScenes())
    for (const auto& o : s->objects()) {
      if (o->hidden() || !o->activeInHierarchy() || !o->GetComponent<engine::Widget>()) continue;
      ordered_json entry;
      if (auto* text = o->GetComponent<engine::Text>()) {
        entry = {{"name", o->name()}, {"text", text->text()}};
      } else if (o->GetComponent<engine::Widget>()->opacity() > 0) {
        entry = {{"name", o->name()}};
      } else {
        continue;
      }
      // The picture an image shows (an icon, a star), not the shapes faces and cards are drawn with.
      if (const auto* image = o->GetComponent<engine::Image>();
          image && !image->sprite.empty() && image->sprite.rfind("panel", 0) != 0)
        entry["sprite"] = image->sprite;
      ui.push_back(std::move(entry));
    }
  j["ui"] = ui;
}

}  // namespace

void AddPlayCommands(CommandTable& t, std::vector<PrintSection>& sections) {
  t["level"] = {"level N", 1, 1, LevelCommand};
  t["press"] = {"press NAME", 1, 16, PressCommand};
  sections.push_back(PrintPlay);
}

}  // namespace game
