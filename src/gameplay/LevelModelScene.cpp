// CurrentPlayState: the gameplay scene's characters and counters as a PlayState of the rules model.
#include "gameplay/LevelModelScene.h"

#include "chaser/EnemyBehavior.h"
#include <algorithm>
#include <cmath>

#include "core/Constants.h"
#include "core/TileManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerController.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "powerups/SlowSpeedPowerUp.h"

namespace game {


// Every refusal comes before the first field is filled, so a caller gets either a complete
// snapshot or nullopt. The model is consulted only to turn the two positions into cells.
std::optional<PlayState> CurrentPlayState(const LevelModel& model) {
  auto* hero = engine::FindObjectOfType<PlayerController>();
  auto* chaser = engine::FindObjectOfType<EnemyBehavior>(true);
  auto* board = engine::FindObjectOfType<TileManager>();
  if (!hero || !chaser || !board) return std::nullopt;
  if (hero->isMove || !hero->isAlive || !hero->playerCollider || !hero->playerCollider->enabled()) return std::nullopt;
  if (!chaser->enabled() || chaser->allowToMove || chaser->enemyAttack || chaser->isPlayerEscape) return std::nullopt;
  if (board->pendingAnswers() > 0) return std::nullopt;
  PlayState s;
  s.heroPos = hero->gameObject()->position();
  s.heroRot = hero->gameObject()->rotation();
  s.chaserPos = chaser->gameObject()->position();
  s.chaserRot = chaser->gameObject()->rotation();
  // A position for which the model finds no cell becomes a default GridIndex; the snapshot is
  // still returned, so a caller cannot tell this case from the result.
  s.hero = model.NearestCell(s.heroPos).value_or(engine::GridIndex{});
  s.chaser = model.NearestCell(s.chaserPos).value_or(engine::GridIndex{});
  s.chaserFacing = QuarterOf(s.chaserRot.Yaw());
  s.chaserIndex = chaser->currentIndex;
  s.playerIndex = board->currentPlayerIndex;
  // A negative ENEMY_MOVE counts as no cells left.
  s.chaserBudget = std::max(0, Constants::ENEMY_MOVE);
  s.lastStop = SideOf(hero->collideDirection);
  s.movesLeft = static_cast<int>(Constants::PLAYER_MOVES);
  s.chaserTarget = chaser->targetPos;
  s.chaserHasTarget = chaser->hasTarget();
  s.step = Constants::ENEMY_MOVE_STEP;
  s.frozen = chaser->enemyType == EnemyBehavior::EnemyType::STATIC;
  // The freezes' scheduled ends, as fixed steps from now (the model's clock).
  std::vector<int> due;
  const uint64_t now = engine::Time::fixedStepCount();
  // The counts are unsigned, so the comparison must come before the subtraction or an overdue end
  // would wrap to a huge number. With now at 100, an end at 160 gives 60 and one at 90 gives 0;
  // the cap of 2^30 keeps the cast within int.
  for (const FreezeEnemyPowerUp* f : engine::FindObjectsOfType<FreezeEnemyPowerUp>(true))
    for (uint64_t at : f->revertsDue()) due.push_back(at > now ? static_cast<int>(std::min<uint64_t>(at - now, 1u << 30)) : 0);
  // Sorted soonest first, so that when there are more than kMaxReverts ends the latest are the
  // ones dropped.
  std::sort(due.begin(), due.end());
  s.revertCount = std::min(static_cast<int>(due.size()), PlayState::kMaxReverts);
  for (int i = 0; i < s.revertCount; ++i) s.reverts[i] = due[static_cast<size_t>(i)];
  return s;
}

// The order of the tests decides: a hero in the trapDeath pose is trapped even while the chaser
// attacks, and an attack outranks celebration and defeated.
AttemptStanding StandingNow() {
  const auto* hero = engine::FindObjectOfType<PlayerController>();
  if (!hero) return AttemptStanding::none;
  const auto* chaser = engine::FindObjectOfType<EnemyBehavior>();
  // Without an animator the pose is empty, and only the chaser's attack can then move the answer
  // away from inPlay.
  const std::string pose = hero->playerAnimationController && hero->playerAnimationController->anim
                               ? hero->playerAnimationController->anim->currentState()
                               : "";
  if (pose == "trapDeath") return AttemptStanding::trapped;
  if (pose == "death" || (chaser && chaser->enemyAttack)) return AttemptStanding::caught;
  if (pose == "celebration") return AttemptStanding::escaped;
  // The pose alone is not enough: with moves left, or the hero still sliding, the attempt counts
  // as inPlay.
  if (pose == "defeated" && Constants::PLAYER_MOVES <= 0 && !hero->isMove) return AttemptStanding::outOfMoves;
  return AttemptStanding::inPlay;
}

std::vector<PickUp> PickUpsOnBoard() {
  std::vector<PickUp> out;
  for (engine::GameObject* o : engine::FindGameObjectsWithTag(Constants::TAG::powerUp)) {
    if (!o->activeInHierarchy()) continue;
    // A tagged object with neither component is left out; one with both would be listed once, as a
    // freeze.
    if (const auto* f = o->GetComponent<FreezeEnemyPowerUp>()) {
      out.push_back({PickUpKind::freeze, o->position(), f->revertActionTime});
    } else if (o->GetComponent<SlowSpeedPowerUp>()) {
      out.push_back({PickUpKind::slow, o->position(), 0});
    }
  }
  return out;
}

}  // namespace game
