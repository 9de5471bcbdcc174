/*
 * Plays a level's stored solution as a chain of delayed calls and tween completions instead of a
 * per-frame update. DoSolution prepares the board and schedules ShowSolution, which starts one
 * leg; the end of that leg calls NextTarget, which either starts another leg or schedules the
 * reset. `currentTarget` carries the position in the chain from call to call, and `phase_` tells
 * observers which link is active. The reset also cuts the histories in MovesController, so a later
 * undo cannot return to a place from before the playback.
 */
#include "moves/LevelSolution.h"

#include <string>

#include "ads/AdTypes.h"
#include "ads/TapdaqManager.h"
#include "chaser/DetectPlayerAndAttack.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "gameplay/LevelSpawner.h"
#include "moves/MovesController.h"
#include "platform/Log.h"
#include "platform/PlainText.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/Tween.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerController.h"
#include "powerups/SlowSpeedPowerUp.h"
#include "ui/UIManager.h"

namespace game {
namespace {

// Moves are whole numbers; their text has no fraction.
std::string MovesText(float moves) { return engine::NumberText(moves); }

void PlayHeroAnimation(PlayerAnimationController::AnimationsState state) {
  PlayerController* hero = GameManager::Instance()->playerController.Get();
  if (hero && hero->playerAnimationController) hero->playerAnimationController->PlayAnimator(state);
}

void SetDetection(bool on) {
  DetectPlayerAndAttack* detect = GameManager::Instance()->detectPlayerAndAttack.Get();
  if (detect && detect->enemyDetectionCollider) detect->enemyDetectionCollider->SetEnabled(on);
}

void SetHeroBox(bool on) {
  PlayerController* hero = GameManager::Instance()->playerController.Get();
  if (hero && hero->playerCollider) hero->playerCollider->SetEnabled(on);
}

// Keeps entry 0 of a pair of history stacks: read it, clear both, append it again.
template <class A, class B>
void KeepFirstEntry(std::vector<A>& first, std::vector<B>& second, const char* whose) {
  // Both stacks are tested before either is cleared, so a pair with one empty side keeps what it
  // has.
  if (first.empty() || second.empty()) {
    engine::Log::Warning(std::string("the ") + whose + " move history has no start entry to keep");
    return;
  }
  // The entries are copied out because clear() destroys the elements. A stack of three placements
  // ends as its first one alone.
  A a = first[0];
  B b = second[0];
  first.clear();
  second.clear();
  first.push_back(a);
  second.push_back(b);
}

}  // namespace

// Invoke finds these methods by text, so the names here must match the ones DoSolution and
// NextTarget schedule.
LevelSolution::LevelSolution() {
  RegisterMethod("ShowSolution", [this] { ShowSolution(); });
  RegisterMethod("ResetPlayerToStartPosition", [this] { ResetPlayerToStartPosition(); });
}

void LevelSolution::Start() {
  UiManager = engine::FindObjectOfType<UIManager>();
  FindLevelData();
  player = engine::FindWithTag(Constants::TAG::player);
  enemy = engine::FindWithTag(Constants::TAG::enemy);
  if (!hudButtons && UiManager) hudButtons = UiManager->HudBtns;
}

// `levelData` is a plain pointer into the spawner, so it is dropped as soon as the spawner
// reference is empty and then looked up afresh. A spawner that has not built a level leaves it
// null.
LevelData* LevelSolution::FindLevelData() {
  if (!levelSpawner_) levelData = nullptr;
  if (!levelData) {
    LevelSpawner* spawner = engine::FindObjectOfType<LevelSpawner>(true);
    if (spawner && spawner->level()) {
      levelSpawner_ = spawner;
      levelData = &spawner->levelData;
    }
  }
  return levelData;
}

void LevelSolution::AssignSolution(std::vector<engine::Vec3>& pos, std::vector<engine::Quat>& rot) {
  position = &pos;
  rotation = &rot;
}

// Surplus facings are accepted: three waypoints with four facings can play, three with two cannot.
bool LevelSolution::HasCompleteSolution() const {
  return position && rotation && !position->empty() && rotation->size() >= position->size();
}

void LevelSolution::DoSolution() {
  // Both checks stand before the first change, so a refused request leaves the HUD, the characters
  // and the move budget as they were.
  if (!FindLevelData()) {
    engine::Log::Warning("solution playback: no level has been built, so there is nothing to play");
    return;
  }
  if (!HasCompleteSolution()) {
    engine::Log::Warning(
        "solution playback: level " + std::to_string(Constants::CURRENT_LEVEL) + " has " +
        std::to_string(waypointCount()) + " waypoints and " + std::to_string(rotation ? rotation->size() : 0) +
        " facings; a solution needs at least one waypoint and a facing for each, so nothing is played");
    return;
  }
  phase_ = Phase::preparing;
  if (hudButtons) hudButtons->SetActive(false);
  SetDetection(false);
  PlayerController* hero = GameManager::Instance()->playerController.Get();
  if (hero) {
    // "null" is the text for no direction, the same one an undo writes, so no earlier swipe or
    // contact direction carries over.
    hero->currentDirection = "null";
    hero->collideDirection = "null";
  }
  Constants::PLAYER_MOVES = Constants::LEVEL_MOVES;
  if (UiManager) UiManager->UpdateMoves(MovesText(Constants::PLAYER_MOVES));
  if (player) player->SetPositionAndRotation(levelData->playerPosition.position, levelData->playerPosition.rotation);
  SetHeroBox(false);
  if (enemy) enemy->SetPositionAndRotation(levelData->enemyPosition.position, levelData->enemyPosition.rotation);
  TapdaqManager::Instance()->LoadAd(AdTypes::Rewarded);
  Invoke("ShowSolution", 5);
}

void LevelSolution::ShowSolution() {
  // Checked again for each leg, since time has passed since the set-up. The negative test must
  // come before the cast, which would turn -1 into a huge index.
  if (!HasCompleteSolution() || currentTarget < 0 || static_cast<std::size_t>(currentTarget) >= waypointCount()) {
    engine::Log::Error("solution playback: no waypoint " + std::to_string(currentTarget) + " to walk to");
    currentTarget = 0;
    phase_ = Phase::idle;
    return;
  }
  const auto i = static_cast<std::size_t>(currentTarget);
  phase_ = Phase::walking;
  PlayHeroAnimation(PlayerAnimationController::AnimationsState::slowRun);
  if (!player) {
    engine::Log::Error("solution playback: there is no object tagged \"player\" to walk");
    phase_ = Phase::idle;
    return;
  }
  player->SetRotation((*rotation)[i]);
  const engine::Vec3 target = (*position)[i];
  const float d = engine::Vec3::Distance(player->position(), target);
  // The leg's length follows the frame: f is this frame's simulation time.
  const float f = engine::Time::deltaTime();
  // With d = 4 and f = 0.02, the first leg takes 4 × 4.5 × 0.02 = 0.36 s and a later one 4 × 2.5 ×
  // 0.02 = 0.2 s.
  const float t = currentTarget != 0 ? d * 2.5f * f : d * 4.5f * f;
  // The callback holds a reference it can test instead of `this`, so a tween that ends after the
  // component is gone does nothing.
  engine::Ref<LevelSolution> self(this);
  engine::Tween::Move(player.Get(), target, t).SetIgnoreTimeScale(true).OnComplete([self] {
    if (self) self->NextTarget();
  });
}

void LevelSolution::NextTarget() {
  // The count is made signed before the subtraction: an empty list gives -1 and ends the playback,
  // where an unsigned 0 - 1 would wrap. With three waypoints, targets 0 and 1 advance and target 2
  // finishes.
  if (currentTarget < static_cast<int>(waypointCount()) - 1) {
    currentTarget += 1;
    ShowSolution();
  } else {
    // DoSolution does not set the index, so it has to be back at 0 here for the next playback to
    // begin with the first leg.
    currentTarget = 0;
    phase_ = Phase::resetting;
    Invoke("ResetPlayerToStartPosition", 1);
  }
}

void LevelSolution::ResetPlayerToStartPosition() {
  phase_ = Phase::idle;
  FindLevelData();
  ResetPlayerData();
  ResetEnemyData();
  if (hudButtons) hudButtons->SetActive(true);
  // The hero is moved while detection and its box are still off, so both come back with it on the
  // start mark and not at the last waypoint.
  if (player && levelData)
    player->SetPositionAndRotation(levelData->playerPosition.position, levelData->playerPosition.rotation);
  PlayHeroAnimation(PlayerAnimationController::AnimationsState::idle);
  SetDetection(true);
  SetHeroBox(true);
  if (SlowSpeedPowerUp* slow = engine::FindObjectOfType<SlowSpeedPowerUp>()) slow->RevertActions();
  // Written after RevertActions, so the level's own step is the value that stands, whatever the
  // revert did.
  if (levelData) Constants::ENEMY_MOVE_STEP = levelData->enemyMoveStep;
  if (UiManager) UiManager->PowerUpButtons(true);
}

void LevelSolution::ResetPlayerData() {
  MovesController* moves = MovesController::Instance();
  // The remaining entry is the start placement, which an undo with one entry left uses as its
  // target.
  KeepFirstEntry(moves->playerPos, moves->playerRot, "player's");
}

void LevelSolution::ResetEnemyData() {
  MovesController* moves = MovesController::Instance();
  KeepFirstEntry(moves->enemyPos, moves->enemyRot, "chaser's");
}

}  // namespace game
