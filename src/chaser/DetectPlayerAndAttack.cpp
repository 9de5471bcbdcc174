// The catch: the hero entering the chaser's detection volume, if no outcome has been reached, a clear line
// runs between their cells and no exit or trap takes the hero in the same step (core/TurnRules.h); then
// the attack, the hero's stop, and the solution tutorial, the revive offer or the failed screen.
#include "chaser/DetectPlayerAndAttack.h"

#include "ads/TapdaqManager.h"
#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/PreferenceManager.h"
#include "core/SoundManager.h"
#include "core/TileManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"

namespace game {

DetectPlayerAndAttack::DetectPlayerAndAttack() {
  // Registered under the same string that OnTriggerEnter passes to Invoke; the two must stay
  // equal.
  RegisterMethod("ShowSolutionTutorial", [this] { ShowSolutionTutorial(); });
}

void DetectPlayerAndAttack::Start() { UiManager = engine::FindObjectOfType<UIManager>(); }

void DetectPlayerAndAttack::SetCollider(engine::Vec3 value, engine::Vec3 center) {
  if (!enemyDetectionCollider) return;
  enemyDetectionCollider->SetSize(value);
  enemyDetectionCollider->SetCenter(center);
}

void DetectPlayerAndAttack::OnTriggerEnter(engine::BoxCollider& other) {
  engine::GameObject* obj = other.gameObject();
  if (!obj || !obj->CompareTag(Constants::TAG::player)) return;
  if (!other.takesPart()) return;
  // The level is being left: the turn is over on the old board.
  if (PlayerController::LevelChangePending()) return;
  PlayerController* player = engine::FindObjectOfType<PlayerController>();
  if (!player) return;
  // One outcome per attempt: none once he has escaped, fallen, run out of moves or been caught, and an
  // exit or a trap his box meets in this same step wins over the catch.
  const bool boxOn = player->playerCollider && player->playerCollider->takesPart();
  if (!rules::CatchAllowed(player->outcome(), boxOn, player->BoxMeetsExitOrTrap())) return;
  if (!LineIsClear(*obj)) return;
  player->ReachOutcome(rules::Outcome::caught);

  if (UiManager) UiManager->EnableHudBtns(false);
  if (enemyBehavior) {
    if (enemyBehavior->collider) enemyBehavior->collider->SetEnabled(false);
    enemyBehavior->SetEnabled(false);
  }
  if (GameManager* gm = GameManager::Instance(); gm->enemyBehavior) gm->enemyBehavior->EnemyAttack();
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundEffects::EVIL_LAUGH);
  // The catch is felt as the pounce lands (0.45 s into Morvath's attack).
  if (UiManager) UiManager->Invoke("PlayCatchImpact", 0.45f);
  player->StopPlayer(PlayerAnimationController::AnimationsState::idle);

  // The first catch of an installation teaches instead of punishing.
  if (PreferenceManager::GetSolutionTutorialStatus() == 0) {
    Invoke("ShowSolutionTutorial", 3.0f);
    return;
  }
  const float delay = static_cast<float>(Constants::LEVEL_RESTART_TIME) + 0.5f;
  TapdaqManager* ads = TapdaqManager::Instance();
  if (ads->IsRewardedAdLoaded || ads->IsVideoAdLoaded || ads->IsInterstitialAdLoaded) {
    if (UiManager) StartRoutine(UiManager->UpdateReviveScreen(true, delay));
  } else if (UiManager) {
    UiManager->Invoke("InvokeLevelFailed", delay);
  }
  player->Invoke("ShowPlayerDeath", 0.8f);
}

bool DetectPlayerAndAttack::LineIsClear(const engine::GameObject& hero) const {
  // A missing chaser, board or cell counts as a clear line, so the catch goes ahead.
  if (!enemyBehavior) return true;
  const TileManager* board = enemyBehavior->tileManager.Get();
  if (!board) return true;
  const auto chaserCell = board->CellUnder(enemyBehavior->gameObject()->position());
  const auto heroCell = board->CellUnder(hero.position());
  if (!chaserCell || !heroCell) return true;
  return !board->BlockBetween(*chaserCell, *heroCell);
}

void DetectPlayerAndAttack::ShowSolutionTutorial() {
  GameManager* gm = GameManager::Instance();
  if (gm->playerController) gm->playerController->ResetPlayer();
  if (gm->enemyBehavior) gm->enemyBehavior->ResetEnemy();
  if (TutorialManager::Instance) TutorialManager::Instance->ShowSolutionTutorial(true);
}

}  // namespace game
