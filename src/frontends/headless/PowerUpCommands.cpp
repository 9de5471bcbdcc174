// Driver commands and print sections of the power-ups and the solution playback: performing the scene's
// freeze or slow (as the rescue and tutorial buttons do, without an advert), starting the solution walk
// (as the solution tutorial's button does), and printing the walk's progress, the chaser's kind, the
// pick-ups on the board and the spawner's free points; and laying a potion on a chosen cell, as the
// spawner lays one on a free point (`pickup freeze|slow COLUMN ROW`), so that a script can play a board
// with pick-ups without waiting on the spawner's draws.
#include <cmath>
#include <string>

#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "gameplay/LevelSpawner.h"
#include "core/Templates.h"
#include "frontends/headless/ScriptDriver.h"
#include "moves/LevelSolution.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "powerups/PowerUpSpawner.h"
#include "powerups/SlowSpeedPowerUp.h"

namespace game {
namespace {

using nlohmann::ordered_json;

double Rounded(double v) { return std::round(v * 1e4) / 1e4; }

void PowerUpCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  if (a[0] == "freeze") {
    auto* freeze = engine::FindObjectOfType<FreezeEnemyPowerUp>();
    if (!freeze) throw ScriptError("the scene has no active freeze power-up");
    freeze->PerformAction();
  } else if (a[0] == "slow") {
    auto* slow = engine::FindObjectOfType<SlowSpeedPowerUp>();
    if (!slow) throw ScriptError("the scene has no active slow power-up");
    slow->PerformAction();
  } else {
    throw ScriptError("powerup takes freeze or slow, not " + ScriptDriver::Shown(a[0]));
  }
  d.Frame();
}

void PickUpCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  const char* name = a[0] == "freeze" ? PowerUpSpawner::kFreezePotion : a[0] == "slow" ? PowerUpSpawner::kSlowSpeedPotion : nullptr;
  if (!name) throw ScriptError("pickup takes freeze or slow, not " + ScriptDriver::Shown(a[0]));
  const auto* spawner = engine::FindObjectOfType<LevelSpawner>();
  if (!spawner || !spawner->level()) throw ScriptError("pickup needs a level on the board");
  // Checked against the board before anything becomes a cell index (16 bits a coordinate).
  const ParsedLevel& level = *spawner->level();
  const int column = static_cast<int>(ScriptDriver::ParseWhole(a[1], "the pick-up's column", 0, level.columns - 1));
  const int row = static_cast<int>(ScriptDriver::ParseWhole(a[2], "the pick-up's row", 0, level.rows - 1));
  Templates::Instantiate(name, CellCentre(spawner->levelData.selectGridType, column, row), engine::Quat::Identity());
  d.Frame();
}

void SolutionCommand(ScriptDriver& d, const std::vector<std::string>&) {
  auto* solution = engine::FindObjectOfType<LevelSolution>();
  if (!solution) throw ScriptError("the scene has no solution player");
  solution->DoSolution();
  d.Frame();
}

void PrintPowerUps(ordered_json& j) {
  if (const auto* solution = engine::FindObjectOfType<LevelSolution>()) {
    j["solution"] = {{"currentTarget", solution->currentTarget},
                     {"waypoints", solution->waypointCount()},
                     {"complete", solution->HasCompleteSolution()}};
  } else {
    j["solution"] = nullptr;
  }
  const auto* spawner = engine::FindObjectOfType<PowerUpSpawner>();
  const auto* chaser = engine::FindObjectOfType<EnemyBehavior>(true);
  if (!spawner && !chaser) {
    j["powerUps"] = nullptr;
    return;
  }
  ordered_json pickUps = ordered_json::array();
  for (engine::GameObject* p : engine::FindGameObjectsWithTag(Constants::TAG::powerUp)) {
    if (!p->activeInHierarchy()) continue;
    engine::Vec3 at = p->position();
    pickUps.push_back({{"name", p->name()}, {"position", {Rounded(at.x), Rounded(at.y), Rounded(at.z)}}});
  }
  j["powerUps"] = {
      {"chaserFrozen", chaser && chaser->enemyType == EnemyBehavior::EnemyType::STATIC},
      {"freePoints", spawner ? spawner->pointCount() : 0},
      {"pickUps", pickUps},
  };
}

}  // namespace

void AddPowerUpCommands(CommandTable& t, std::vector<PrintSection>& sections) {
  t["powerup"] = {"powerup freeze|slow", 1, 1, PowerUpCommand};
  t["pickup"] = {"pickup freeze|slow COLUMN ROW", 3, 3, PickUpCommand};
  t["solution"] = {"solution", 0, 0, SolutionCommand};
  sections.push_back(PrintPowerUps);
}

}  // namespace game
