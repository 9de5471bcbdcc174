/*
 * Draws the freeze and slow cues by polling: each LateUpdate reads the chaser's type and step and
 * sets the floor and HUD objects to match. wasFrozen_ and frozenAt_ carry the start of the freeze
 * from there to the const queries. LateUpdate therefore sets both before it asks for the time or
 * share left.
 */
#include "ui/ChaserCues.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "gameplay/LevelSpawner.h"
#include "platform/Time.h"
#include "powerups/FreezeEnemyPowerUp.h"

namespace game {

namespace {

// Skips a null reference, and calls SetActive only when the state really changes.
void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}

}  // namespace

float ChaserCues::FreezeLength() const {
  const float length = freeze ? freeze->revertActionTime : 30.0f;
  // A length of zero or less also becomes 30, since FreezeShareLeft divides by it.
  return length > 0 ? length : 30.0f;
}

float ChaserCues::FreezeLeft() const {
  if (!wasFrozen_) return -1;
  const double passed = engine::Time::timeAsDouble() - frozenAt_;
  return std::max(0.0f, FreezeLength() - static_cast<float>(passed));
}

float ChaserCues::FreezeShareLeft() const {
  const float left = FreezeLeft();
  return left < 0 ? 0 : std::clamp(left / FreezeLength(), 0.0f, 1.0f);
}

bool ChaserCues::Slowed() const {
  // No level built (its file could not be loaded): no step to be below.
  return spawner && spawner->level() && Constants::ENEMY_MOVE_STEP < spawner->levelData.enemyMoveStep;
}

void ChaserCues::LateUpdate() {
  const bool frozen = chaser && chaser->enemyType == EnemyBehavior::EnemyType::STATIC;
  if (frozen && !freezeRing && makeRing) makeRing();
  // Only the first frozen frame sets the clock; later ones find wasFrozen_ already true.
  if (frozen && !wasFrozen_) frozenAt_ = engine::Time::timeAsDouble();
  wasFrozen_ = frozen;

  const engine::Vec3 at = chaser ? chaser->gameObject()->position() : engine::Vec3{};
  Show(freezeRing, frozen);
  if (frozen && freezeRing) {
    freezeRing->SetPosition({at.x, freezeRing->position().y, at.z});
    // Dot k (clockwise from the far side) stays lit while more than k twelfths of the freeze are left.
    const float share = FreezeShareLeft();
    // With 7.5 of 30 seconds left the share is 0.25, and dots 0 to 2 of twelve stay lit.
    for (size_t k = 0; k < freezeRingDots.size(); ++k)
      Show(freezeRingDots[k], share * static_cast<float>(freezeRingDots.size()) > static_cast<float>(k));
  }
  Show(freezeTimer, frozen);
  if (frozen) {
    if (freezeTimerRing) freezeTimerRing->SetFillAmount(FreezeShareLeft());
    if (freezeTimerText) freezeTimerText->SetText(std::to_string(static_cast<int>(std::ceil(FreezeLeft()))));
  }

  const bool slowed = Slowed();
  Show(slowMarker, slowed && !!chaser);
  if (slowed && slowMarker) slowMarker->SetPosition({at.x, slowMarker->position().y, at.z});
  Show(slowBadge, slowed);
}

}  // namespace game
