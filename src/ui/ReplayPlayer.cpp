#include "ui/ReplayPlayer.h"

#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "moves/MovesController.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"
#include "ui/AttemptRecorder.h"
#include "ui/UIManager.h"

namespace game {

namespace {

// The swipe angles (PlayerController::SwipeAngle) at the centres of the four sectors' screen directions.
float AngleOf(ReplayEventKind kind) {
  switch (kind) {
    case ReplayEventKind::swipeForward: return 90;
    case ReplayEventKind::swipeLeft: return 180;
    case ReplayEventKind::swipeBackward: return 270;
    default: return 0;
  }
}

bool IsSwipe(ReplayEventKind kind) { return static_cast<int>(kind) <= static_cast<int>(ReplayEventKind::swipeRight); }

void Hide(const engine::Ref<engine::GameObject>& obj) {
  if (obj && obj->activeSelf()) obj->SetActive(false);
}

}  // namespace

ReplayPlayer* ReplayPlayer::Playing() {
  ReplayPlayer* p = engine::FindObjectOfType<ReplayPlayer>();
  return p && p->active() ? p : nullptr;
}

ReplayPlayer::ReplayPlayer() {
  RegisterMethod("Stop", [this] { Stop(); });
}

void ReplayPlayer::Awake() {
  replay_ = ReplaySession::Take();
  if (banner) banner->SetActive(active());
  if (!active()) return;
  if (bannerText) bannerText->SetText("REPLAY \xC2\xB7 LEVEL " + std::to_string(replay_->level));
  engine::Log::Info("watching a replay of level " + std::to_string(replay_->level) + ": " +
                    std::to_string(replay_->events.size()) + " events");
}

void ReplayPlayer::Stop() {
  if (ui) ui->OnHomeBtnPressed();
}

bool ReplayPlayer::Perform(const ReplayEvent& e) {
  if (IsSwipe(e.kind)) {
    // As a finger would: only through the open input gate.
    if (!hero || hero->isMove || !hero->isAlive) return false;
    if (hero->enemyBehavior && hero->enemyBehavior->CheckEnemyIsMoving()) return false;
    hero->PlaySwipe(AngleOf(e.kind));
    return true;
  }
  if (!ui) return true;
  switch (e.kind) {
    case ReplayEventKind::undo: MovesController::Instance()->UndoMove(); break;
    case ReplayEventKind::freeze: ui->FreezeEnemy({}); break;
    case ReplayEventKind::slow: ui->SlowEnemy({}); break;
    case ReplayEventKind::revive:
      // The offer (or, with no advert, the failed screen it led to) gives way to the revive.
      ui->CancelInvoke("InvokeLevelFailed");
      Hide(ui->levelFailedScreen);
      ui->DoRevive({});
      break;
    case ReplayEventKind::extraMoves:
      ui->CancelInvoke("InvokeLevelFailed");
      Hide(ui->levelFailedScreen);
      ui->IncreaseStamina({});
      break;
    default: break;
  }
  return true;
}

void ReplayPlayer::Update() {
  if (!active()) return;
  // The viewer watches: the hero reads no finger and the HUD's buttons stay away.
  if (hero) hero->isFingureDown = false;
  if (ui && ui->HudBtns && ui->HudBtns->activeSelf()) ui->HudBtns->SetActive(false);
  AttemptRecorder* recorder = AttemptRecorder::Find();
  const double elapsed = recorder ? recorder->Elapsed() : 0;
  while (next_ < replay_->events.size()) {
    const ReplayEvent& e = replay_->events[next_];
    if (ReplayCode::TickOf(elapsed) < e.ticks) break;
    if (!Perform(e)) break;
    ++next_;
  }
  if (finished() && bannerText) bannerText->SetText("REPLAY \xC2\xB7 LEVEL " + std::to_string(replay_->level) + " \xC2\xB7 END");
}

}  // namespace game
