/*
 * Keeps a self-renewing timer: Spawn(delay) queues the first Spawn(), which queues its own
 * successor, so a second Spawn(delay) would start a parallel chain.
 */
#include "powerups/PowerUpSpawner.h"

#include <string>

#include "core/Constants.h"
#include "core/Templates.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace game {

PowerUpSpawner::PowerUpSpawner() {
  RegisterMethod("Spawn", [this] { Spawn(); });
}

void PowerUpSpawner::AssignPoints(std::vector<engine::Vec3>& pointList) { points = &pointList; }

void PowerUpSpawner::Spawn(float delay) { Invoke("Spawn", delay); }

void PowerUpSpawner::Spawn() {
  // A chance of 15 passes 16 of the 100 values, 0 to 15; the kind is drawn only after that.
  const int a = engine::Random::RangeInclusive(0, 99);
  // Two points, not one: the last free point is never used.
  if (a <= Constants::POWERUPS_CHANCE && pointCount() >= 2) {
    if (engine::Random::RangeInclusive(0, 99) <= 49) {
      SpawnFreezePowerUp();
    } else {
      SpawnSlowSpeedPowerUp();
    }
  }
  Invoke("Spawn", static_cast<float>(engine::Random::RangeInclusive(10, 29)));
}

void PowerUpSpawner::SpawnFreezePowerUp() { SpawnAtRandomPoint(kFreezePotion); }

void PowerUpSpawner::SpawnSlowSpeedPowerUp() { SpawnAtRandomPoint(kSlowSpeedPotion); }

void PowerUpSpawner::SpawnAtRandomPoint(const char* templateName) {
  // Spawn() asks for two points, but the public kind methods come straight here and may take the
  // last one.
  if (pointCount() == 0) {
    engine::Log::Warning(std::string("no free power-up point is left for ") + templateName);
    return;
  }
  const int index = engine::Random::Range(0, static_cast<int>(points->size()));
  Templates::Instantiate(templateName, (*points)[static_cast<size_t>(index)], engine::Quat::Identity());
  // Erased last, since erasing shifts the later points down and index would then name another.
  points->erase(points->begin() + index);
}

}  // namespace game
