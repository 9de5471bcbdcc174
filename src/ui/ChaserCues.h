// ChaserCues: what the chaser's freeze and slow look like beyond his colour, so that no player has to
// tell green from grey.
//
// Freeze: a ring of twelve dots on the floor round the chaser, one going out for each twelfth of the
// freeze that has passed, and on the HUD, where the freeze button stands, a ring that empties clockwise
// with the seconds left written inside. The freeze's length is the freeze power-up's own
// (revertActionTime); it is measured from the moment the chaser stops (turns static) to the moment he
// walks again, so a second freeze during the first — which does not lengthen it — changes nothing.
// Slow: a downward arrow floats over the chaser and a "SLOW" badge with the same arrow sits in the HUD,
// for as long as his step per swipe is below the level's.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace game {

class EnemyBehavior;
class FreezeEnemyPowerUp;
class LevelSpawner;

class ChaserCues : public engine::Component {
 public:
  static constexpr int kRingDots = 12;

  engine::Ref<EnemyBehavior> chaser;
  engine::Ref<FreezeEnemyPowerUp> freeze;
  engine::Ref<LevelSpawner> spawner;
  // World cues (following the chaser) and HUD cues, built by the scene.
  engine::Ref<engine::GameObject> freezeRing;
  // Builds freezeRing and its dots (the scene's; run at the first freeze).
  std::function<void()> makeRing;
  std::vector<engine::Ref<engine::GameObject>> freezeRingDots;
  engine::Ref<engine::GameObject> slowMarker;
  engine::Ref<engine::GameObject> freezeTimer;  // HUD: the ring image and the seconds
  engine::Ref<engine::Image> freezeTimerRing;
  engine::Ref<engine::Text> freezeTimerText;
  engine::Ref<engine::GameObject> slowBadge;    // HUD

  void LateUpdate() override;

  // Seconds of the freeze left, or a negative number when the chaser is not frozen.
  float FreezeLeft() const;
  // The share of the freeze left, 0..1 (0 when not frozen).
  float FreezeShareLeft() const;
  bool Slowed() const;

 private:
  float FreezeLength() const;
  bool wasFrozen_ = false;
  double frozenAt_ = 0;
};

}  // namespace game
