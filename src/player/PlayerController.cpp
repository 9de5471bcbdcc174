// The hero's behaviour: the input gate and the reading of a finger or an arrow key (a swipe read on the
// frames, taken at a fixed step: turned, then committed one step later), the slide on the fixed step
// with its "no headway" stop, and the contact handlers that give an attempt its one outcome — a rest
// against a wall or block (and out of moves), a trap, the exit — with the operations other components use
// to stop, release, kill and reset the hero. The arithmetic and the order of outcomes are the turn rules'
// (core/TurnRules.h), which the rules model plays too.
#include "player/PlayerController.h"

#include <cmath>

#include "ads/TapdaqManager.h"
#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/PreferenceManager.h"
#include "core/SoundManager.h"
#include "moves/MovesController.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlainText.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/EscapePoint.h"
#include "ui/AttemptRecorder.h"
#include "ui/ReplayPlayer.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"

namespace game {

namespace {

using State = PlayerAnimationController::AnimationsState;


// Moves are whole numbers; their text has no fraction.
std::string MovesText(float moves) { return engine::NumberText(moves); }

void Play(SoundEffects effect) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(effect);
}

bool AnyAdvertLoaded() {
  TapdaqManager* ads = TapdaqManager::Instance();
  return ads->IsRewardedAdLoaded || ads->IsVideoAdLoaded || ads->IsInterstitialAdLoaded;
}

}  // namespace

std::optional<PlayerController::Direction> PlayerController::SwipeSector(float a) {
  if (a > 25 && a < 115) return Of(SwipeDirection::forward);
  if (a > 115 && a < 205) return Of(SwipeDirection::left);
  if (a > 205 && a < 295) return Of(SwipeDirection::backward);
  if ((a > 295 && a <= 360) || (a >= 0 && a < 25)) return Of(SwipeDirection::right);
  return std::nullopt;
}

float PlayerController::SwipeAngle(engine::Vec2 fp, engine::Vec2 lp) {
  float dy = fp.y - lp.y;
  float dx = fp.x - lp.x;
  return std::atan2(dy, dx) * 57.29578f + 180.0f;
}

PlayerController::PlayerController() {
  RegisterMethod("StopPlayer", [this] { StopPlayer(); });
  RegisterMethod("AllowPlayerToMove", [this] { AllowPlayerToMove(); });
  RegisterMethod("ShowPlayerDeath", [this] { ShowPlayerDeath(); });
  RegisterMethod("ShowTrapPlayerDeath", [this] { ShowTrapPlayerDeath(); });
  RegisterMethod("PlayerFingureUpDalay", [this] { PlayerFingureUpDalay(); });
  RegisterMethod("DisableTutorialWithDelay", [this] { DisableTutorialWithDelay(); });
  RegisterMethod("EnableDustParticle", [this] { EnableDustParticle(); });
  RegisterMethod("DisableDustParticle", [this] { DisableDustParticle(); });
}

void PlayerController::Start() {
  UiManager = engine::FindObjectOfType<UIManager>();
  PlayAnimator(State::idle);
  enemyBehavior = engine::FindObjectOfType<EnemyBehavior>();
  em.system = dustParticle;
  body_ = gameObject()->GetComponent<engine::Rigidbody>();
}

void PlayerController::PlayAnimator(State state) {
  if (playerAnimationController) playerAnimationController->PlayAnimator(state);
}

bool PlayerController::LevelChangePending() {
  if (engine::SceneManager::loadPending()) return true;
  const UIManager* ui = engine::FindObjectOfType<UIManager>();
  return ui && ui->IsInvoking("LoadGameplayScene");
}

// [SECTION] input

bool PlayerController::InputGateOpen() const {
  const bool chaserMoving = enemyBehavior && enemyBehavior->CheckEnemyIsMoving();
  const MovesController* moves = MovesController::RegisteredInstance();
  const bool repositioning = moves && moves->isPlayerReposition;
  return !isMove && isAlive && !chaserMoving && !swipePending_ && !repositioning && !LevelChangePending();
}

void PlayerController::Update() {
  // The gate: nothing is read while either character moves, while a swipe waits for its step, nor once
  // the level is being left; nor while the game stands still (time scale 0: paused, an advert up), when
  // a touch is dropped. Touch phases that fall while it is shut are lost, as on a phone, and whatever a
  // gesture had aimed is forgotten.
  const bool open = InputGateOpen() && engine::Time::timeScale() > 0;
  if (!open) {
    ForgetGesture();
    return;
  }
  if (isFingureDown) {
    PlayerTouch();
  } else if (readTouch_ != 0) {
    ForgetGesture();
  }
  if (keyboardControl && !swipePending_) EditorControl();
}

void PlayerController::ForgetGesture() {
  if (readTouch_ == 0 && !keyArmed_ && !aim_) return;
  readTouch_ = 0;
  keyArmed_ = false;
  aim_.reset();
  ShowAim(std::nullopt);
  if (directionArrow) {
    if (detectNextBlock) detectNextBlock->SetActive(false);
    directionArrow->SetActive(false);
  }
}

void PlayerController::PlayerTouch() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.sequence != readTouch_) {
    // A touch not read before. One that went down in this frame is aimed from its touch-down point; one
    // that went down while the gate was shut, from where the finger is now (what it did before is lost,
    // and a lift now, with nothing seen, is not read at all).
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) return;
    readTouch_ = touch.sequence;
    aim_.reset();
    ShowAim(std::nullopt);
    if (detectNextBlock) detectNextBlock->SetActive(true);
    fp = touch.phase == engine::TouchPhase::Began ? touch.downPosition : touch.position;
    lp = fp;
  }
  // Every movement aims again from the first point read; a boundary angle changes nothing. A touch that
  // went down and moved within one frame, or moved in the frame it lifted, aims from where it got to.
  if (touch.position != lp &&
      (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Began ||
       touch.phase == engine::TouchPhase::Ended)) {
    lp = touch.position;
    if (auto sector = SwipeSector(SwipeAngle(fp, lp))) {
      aim_ = *sector;
      ShowAim(aim_);
    }
  }
  if (touch.phase == engine::TouchPhase::Ended) {
    readTouch_ = 0;
    Release(true);
  }
}

void PlayerController::ShowAim(const std::optional<Direction>& direction) {
  if (aimPivot) {
    // The pivot's own turn, relative to the hero's heading.
    const float yaw = direction ? direction->heading - gameObject()->eulerAngles().y : 0.0f;
    aimPivot->SetLocalRotation(engine::Quat::Euler(0, yaw, 0));
  }
  if (direction && directionArrow) directionArrow->SetActive(true);
}

void PlayerController::Release(bool withFeedback) {
  const std::optional<Direction> aim = aim_;
  aim_.reset();
  if (directionArrow) {
    if (detectNextBlock) detectNextBlock->SetActive(false);
    directionArrow->SetActive(false);
  }
  PostSwipe(aim, engine::Time::fixedStepCount(), withFeedback);
}

void PlayerController::PostSwipe(std::optional<Direction> aim, uint64_t step, bool withFeedback) {
  swipePending_ = true;
  engine::Engine::AtFixedStep(this, step, [this, aim, withFeedback] { TakeSwipe(aim, withFeedback); });
}

void PlayerController::TakeSwipe(std::optional<Direction> aim, bool withFeedback) {
  swipePending_ = false;
  if (!InputGateOpen()) {
    engine::Log::Info("a swipe came while the turn was not over; it was not taken");
    ShowAim(std::nullopt);
    return;
  }
  if (aim) Turn(*aim);
  ShowAim(std::nullopt);
  if (AttemptRecorder* recorder = AttemptRecorder::Find()) recorder->NoteSwipe(currentDirection);
  // The next physics step sees the hero turned (his box may meet the chaser's reach already); the commit
  // follows it.
  swipePending_ = true;
  engine::Engine::AtFixedStep(this, engine::Time::fixedStepCount() + 1, [this, withFeedback] {
    swipePending_ = false;
    if (!isAlive || LevelChangePending()) return;
    Commit(withFeedback);
  });
}

void PlayerController::Turn(const Direction& direction) {
  engine::Vec3 euler = gameObject()->eulerAngles();
  euler.y = direction.heading;
  gameObject()->SetEulerAngles(euler);
  currentDirection = std::string(direction.text);
}

void PlayerController::Commit(bool withFeedback) {
  // A swipe with no move left to spend counts for nothing: moves never go below 0. A frozen chaser
  // (STATIC) earns nothing for this swipe and asks for no path.
  GameManager* gm = GameManager::Instance();
  const bool frozen = !gm->enemyBehavior || gm->enemyBehavior->enemyType != EnemyBehavior::EnemyType::DYNAMIC;
  const rules::Commit commit = rules::CommitSwipe(currentDirection == collideDirection, static_cast<int>(Constants::PLAYER_MOVES),
                                                  Constants::ENEMY_MOVE, Constants::ENEMY_MOVE_STEP, frozen);
  if (commit.counted) {
    Constants::PLAYER_MOVES = static_cast<float>(commit.moves);
    if (withFeedback && UiManager) UiManager->PlayMoveDeductionAnimation();
    if (UiManager) UiManager->UpdateMoves(MovesText(Constants::PLAYER_MOVES));
    Constants::ENEMY_MOVE = commit.chaserBudget;
    if (enemyBehavior) enemyBehavior->FindPath();
    isMove = true;
    PlayAnimator(State::slowRun);
    if (withFeedback) Play(SoundEffects::SWIPE_SOUND);
    if (AttemptRecorder* recorder = AttemptRecorder::Find()) recorder->CountSwipe();
  }
  // Otherwise the swipe points at the side where the last slide ended (or nothing was chosen since the
  // last reset): nothing is spent and the character stays, with a bump to say the swipe was read.
  else if (currentDirection != "null" && UiManager) {
    UiManager->PlayBump();
  }
}

PlayerController::Direction PlayerController::Of(SwipeDirection direction) {
  const DirectionInfo& d = game::DirectionOf(direction);
  return {d.text, d.heading};
}

void PlayerController::EditorControl() {
  struct KeyDirection {
    engine::Key key;
    SwipeDirection direction;
  };
  static const KeyDirection kKeys[] = {{engine::Key::UpArrow, SwipeDirection::forward},
                                       {engine::Key::DownArrow, SwipeDirection::backward},
                                       {engine::Key::RightArrow, SwipeDirection::right},
                                       {engine::Key::LeftArrow, SwipeDirection::left}};
  for (const KeyDirection& k : kKeys) {
    if (engine::Input::GetKeyDown(k.key)) {
      if (detectNextBlock) detectNextBlock->SetActive(true);
      keyArmed_ = true;
      aim_ = Of(k.direction);
      ShowAim(aim_);
      return;
    }
    if (engine::Input::GetKeyUp(k.key)) {
      // Only a key that went down while the gate was open releases a swipe.
      if (keyArmed_) {
        keyArmed_ = false;
        Release(false);
      }
      return;
    }
  }
}

void PlayerController::PlayerFingureDown() {
  // A new touch keeps the latch up: the lowering still due from the last lift would land inside it.
  CancelInvoke("PlayerFingureUpDalay");
  isFingureDown = true;
}

void PlayerController::PlayerFingureUp() { Invoke("PlayerFingureUpDalay", 0.5f); }

void PlayerController::PlayerFingureUpDalay() { isFingureDown = false; }

// [SECTION] motion

void PlayerController::FixedUpdate() {
  if (!(isMove && isAlive) || LevelChangePending()) {
    blockedLastStep_ = false;
    return;
  }
  collideDirection = "null";
  const engine::Vec3 delta = gameObject()->forward() * playerSpeed * engine::Time::deltaTime();
  if (!body_) {
    gameObject()->Translate(delta);
    return;
  }
  const engine::Vec3 moved = body_->Move(delta);
  // The physics step raises a contact when the box starts touching a solid. A box put back against a
  // wall by an undo, and then swiped into that same wall, already touches it: two steps in a row that
  // make no headway with no contact in between mean that the solid ahead is reported from here.
  const rules::Headway headway = rules::SlideHeadway(delta, moved, blockedLastStep_);
  if (headway.stop) ReportPushedContact(delta);
  blockedLastStep_ = headway.blocked && isMove;
}

void PlayerController::ReportPushedContact(engine::Vec3 delta) {
  if (!playerCollider || !playerCollider->takesPart()) return;
  const engine::Vec3 ahead = delta.Normalized() * (2 * engine::PhysicsWorld::kContactOffset);
  const engine::OrientedBox wanted = playerCollider->WorldBox().Translated(ahead);
  for (engine::BoxCollider* other : engine::PhysicsWorld::ActiveColliders()) {
    if (other->isTrigger() || engine::PhysicsWorld::InSubtree(other->gameObject(), gameObject())) continue;
    if (engine::Separation(wanted, other->WorldBox()) >= 0) continue;
    engine::Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.normal = delta.Normalized() * -1.0f;
    c.point = playerCollider->WorldBox().center + ahead;
    OnCollisionEnter(c);
    return;
  }
}

void PlayerController::SetBoxCollider(engine::Vec3 size, engine::Vec3 center) {
  if (!playerCollider) return;
  playerCollider->SetCenter(center);
  playerCollider->SetSize(size);
}

void PlayerController::StopPlayer() {
  isMove = false;
  isAlive = false;
}

void PlayerController::StopPlayer(State state) {
  isMove = false;
  isAlive = false;
  PlayAnimator(state);
}

void PlayerController::AllowPlayerToMove() {
  isMove = true;
  isAlive = true;
  PlayAnimator(State::slowRun);
}

// [SECTION] contacts and outcomes

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  if (collision.gameObject->CompareTag(Constants::TAG::border) || collision.gameObject->CompareTag(Constants::TAG::obstacle))
    StopAgainst(*collision.gameObject);
}

void PlayerController::StopAgainst(engine::GameObject&) {
  MovesController* moves = MovesController::Instance();
  // Aiming turns the hero on the spot, and its box reaches further ahead than behind: in a corner the
  // turn alone brings the box against the other wall. A contact at rest that neither a slide nor an
  // undo's repositioning produced is that turn, not a stop, so the swipe it aims still counts.
  if (!isMove && !moves->isPlayerReposition) return;
  if (!moves->isPlayerReposition && isMove) {
    moves->SetPlayerMove(gameObject()->position(), gameObject()->rotation());
  } else {
    // The contact produced by an undo's repositioning only ends the repositioning.
    moves->isPlayerReposition = false;
  }
  isMove = false;
  if (directionArrow) directionArrow->SetActive(false);
  collideDirection = currentDirection;
  PlayAnimator(State::idle);

  if (rules::OutOfMoves(static_cast<int>(Constants::PLAYER_MOVES)) && ReachOutcome(rules::Outcome::outOfMoves)) {
    isAlive = false;
    PlayAnimator(State::defeated);
    if (enemyBehavior) enemyBehavior->PlayerEscape();
    Play(SoundEffects::EVIL_LAUGH);
    Constants::ENEMY_MOVE = 0;
    if (enemyBehavior) enemyBehavior->allowToMove = false;
    if (UiManager) StartRoutine(UiManager->UpdateStaminaOffer(true, static_cast<float>(Constants::LEVEL_RESTART_TIME)));
  }

  if (Constants::CURRENT_LEVEL == 3 && Constants::PLAYER_MOVES == 4 && PreferenceManager::GetUndoTutorialStatus() == 0) {
    if (TutorialManager::Instance) TutorialManager::Instance->ShowUndoTutorial(true);
  }
}

void PlayerController::OnTriggerEnter(engine::BoxCollider& other) {
  engine::GameObject* obj = other.gameObject();
  if (!obj) return;
  // Three independent tests, in this order.
  if (obj->CompareTag(Constants::TAG::trap)) EnterTrap();
  if (obj->CompareTag(Constants::TAG::escapePoint)) Escape(*obj);
  if (obj->CompareTag(Constants::TAG::SwipeTutorialChange)) EnterTutorialMarker(*obj);
}

void PlayerController::EnterTrap() {
  if (!ReachOutcome(rules::Outcome::trapped)) return;
  if (UiManager) UiManager->EnableHudBtns(false);
  // From now on the character passes through solids and no wall contact is recorded.
  if (playerCollider) playerCollider->SetEnabled(false);
  Invoke("StopPlayer", rules::SecondsOf(rules::kTrapStopSteps));
  Invoke("ShowTrapPlayerDeath", rules::SecondsOf(rules::kTrapStopSteps));
  if (enemyBehavior) enemyBehavior->PlayerEscape();
  if (snapEffect) snapEffect->SetActive(true);
  Constants::ENEMY_MOVE = 0;
  Play(SoundEffects::EVIL_LAUGH);
  const float delay = static_cast<float>(Constants::LEVEL_RESTART_TIME) + 0.5f;
  if (AnyAdvertLoaded()) {
    if (UiManager) StartRoutine(UiManager->UpdateReviveScreen(true, delay));
  } else if (UiManager) {
    UiManager->Invoke("InvokeLevelFailed", delay);
  }
}

void PlayerController::Escape(engine::GameObject& exit) {
  if (!ReachOutcome(rules::Outcome::won)) return;
  if (playerCollider) playerCollider->SetEnabled(false);
  if (UiManager) UiManager->EnableHudBtns(false);
  if (enemyBehavior) enemyBehavior->PlayerEscape();
  Constants::ENEMY_MOVE = 0;
  // The last level unlocks nothing, nor does watching a replay's win; an unlocked count is never lowered.
  if (Constants::CURRENT_LEVEL < Constants::TOTAL_LEVELS && !ReplayPlayer::Playing() &&
      PreferenceManager::GetUnlockedLevels() < Constants::CURRENT_LEVEL + 1)
    PreferenceManager::SetUnlockedLevels(Constants::CURRENT_LEVEL + 1);
  Play(SoundEffects::GROWL);
  if (playerAnimationController && playerAnimationController->mAudioSource)
    playerAnimationController->mAudioSource->SetMute(true);
  if (auto* escapePoint = exit.GetComponent<EscapePoint>()) EscapePlayerFromGrid(*escapePoint);
  Play(SoundEffects::LEVEL_COMPLETE);
  if (Constants::CURRENT_LEVEL == 1 && PreferenceManager::GetSwipeTutorialStatus() == 0)
    Invoke("DisableTutorialWithDelay", 0.5f);
  if (UiManager) UiManager->InvokeLevelComplete(Constants::LEVEL_RESTART_TIME);
}

void PlayerController::EnterTutorialMarker(engine::GameObject& marker) {
  marker.SetActive(false);
  if (TutorialManager::Instance) {
    TutorialManager::Instance->EnableTutorial1(false);
    TutorialManager::Instance->EnableTutorial2(true);
  }
}

void PlayerController::EscapePlayerFromGrid(EscapePoint& escapeType) {
  if (escapeType.direction)
    gameObject()->SetPositionAndRotation(escapeType.direction->position(), escapeType.direction->rotation());
  // Stairs: the character is still sliding and runs on from there along its new facing, box off.
  if (escapeType.selectType == EscapePoint::EscapePointType::door) {
    PlayAnimator(State::idle);
    isMove = false;
    isAlive = false;
    escapeType.OpenDoor();
    Invoke("AllowPlayerToMove", rules::SecondsOf(rules::kDoorWaitSteps));
  }
}

void PlayerController::ShowPlayerDeath() { PlayAnimator(State::death); }

void PlayerController::ShowTrapPlayerDeath() { PlayAnimator(State::trapDeath); }

bool PlayerController::ReachOutcome(rules::Outcome outcome) {
  if (!rules::OutcomeOpen(outcome_)) return false;
  outcome_ = outcome;
  return true;
}

bool PlayerController::BoxMeetsExitOrTrap() const {
  if (!playerCollider || !playerCollider->takesPart()) return false;
  for (const engine::BoxCollider* other : engine::PhysicsWorld::Overlapping(*playerCollider)) {
    const engine::GameObject* o = other->gameObject();
    if (other->isTrigger() && o && (o->CompareTag(Constants::TAG::trap) || o->CompareTag(Constants::TAG::escapePoint)))
      return true;
  }
  return false;
}

void PlayerController::ResetPlayer() {
  outcome_ = rules::Outcome::none;
  PlayAnimator(State::idle);
  if (playerCollider) playerCollider->SetEnabled(true);
  isAlive = true;
  currentDirection = "null";
  collideDirection = "null";
}

void PlayerController::AfterSolutionTutorial(State state) {
  isMove = true;
  isAlive = true;
  PlayAnimator(state);
}

void PlayerController::EnableDustParticle() { em.SetEnabled(true); }

void PlayerController::DisableDustParticle() { em.SetEnabled(false); }

void PlayerController::DisableTutorialWithDelay() {
  if (auto* tutorials = engine::FindObjectOfType<TutorialManager>()) tutorials->EnableTutorial2(false);
  PreferenceManager::SetSwipeTutorialStatus();
}

}  // namespace game
