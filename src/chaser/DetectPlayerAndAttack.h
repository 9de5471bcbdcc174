// DetectPlayerAndAttack: the chaser's detection volume, a trigger box around and ahead of the chaser
// (sized per board at level start). The moment the player enters it — the chaser walked into the player,
// or the player slid into its reach — the chase ends in a catch: the chaser attacks, the player stops
// where it is, and then either the solution tutorial (the very first catch of an installation) or, after
// a pause, the revive offer or the level-failed screen follows.
//
// A catch needs a clear line: when the chaser's cell and the hero's cell (the cells their positions lie
// in) share a row or a column and a block stands in a cell strictly between them, the entry does not
// catch — the detection box reaches past the crate that stopped the hero, but the chaser cannot reach
// through it. Traps and the exit do not block. Such an entry is not kept for later: as with any entry,
// only a new one counts.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/BoxCollider.h"

namespace game {

class EnemyBehavior;
class UIManager;

class DetectPlayerAndAttack : public engine::Component {
 public:
  engine::Ref<EnemyBehavior> enemyBehavior;
  engine::Ref<engine::BoxCollider> enemyDetectionCollider;
  engine::Ref<UIManager> UiManager;

  DetectPlayerAndAttack();

  void Start() override;
  // The catch, for volumes tagged "player"; only a new entry counts.
  void OnTriggerEnter(engine::BoxCollider& other) override;
  // Sets the detection volume's size, then its centre, in the chaser's own space.
  void SetCollider(engine::Vec3 value, engine::Vec3 center);
  // Three seconds after a first-ever catch: both characters reset where they met, then the tutorial
  // that offers the level's solution.
  void ShowSolutionTutorial();
  // No block lies strictly between the chaser's cell and the cell `hero` stands in (same row or column).
  bool LineIsClear(const engine::GameObject& hero) const;
};

}  // namespace game
