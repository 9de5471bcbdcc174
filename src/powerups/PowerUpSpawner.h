// PowerUpSpawner: scatters freeze and slow pick-ups over the board on a random timer.
//
// Each Spawn() draws a whole number from 0 to 99; at POWERUPS_CHANCE (15) or below, and with at least two
// free points left, a second draw from 0 to 99 picks the kind (49 or below: freeze, else slow), and the
// pick-up is created at a random free point, which is then used up. Whatever the draws, Spawn() runs
// again 10 to 29 whole seconds of simulation time later, for as long as the gameplay scene lives.
//
// points: the free spawn points, as world positions. AssignPoints shares the caller's list rather than
// copying it (level start hands over the level record's own power-up points), so using a point up
// removes it from that list. Empty until a list is assigned.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace game {

class PowerUpSpawner : public engine::Component {
 public:
  // Template names of the two pick-ups.
  static constexpr const char* kFreezePotion = "PowerUps/FreezePotion";
  static constexpr const char* kSlowSpeedPotion = "PowerUps/SlowSpeedPotion";

  // The free points; null reads as an empty list. The list is owned by whoever assigned it and must
  // outlive the spawner (the level record lives as long as the gameplay scene).
  std::vector<engine::Vec3>* points = nullptr;

  PowerUpSpawner();

  void AssignPoints(std::vector<engine::Vec3>& pointList);
  // Schedules Spawn() after `delay` seconds of simulation time.
  void Spawn(float delay);
  void Spawn();
  void SpawnFreezePowerUp();
  void SpawnSlowSpeedPowerUp();

  std::size_t pointCount() const { return points ? points->size() : 0; }

 private:
  void SpawnAtRandomPoint(const char* templateName);
};

}  // namespace game
