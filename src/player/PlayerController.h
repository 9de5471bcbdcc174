// PlayerController: the hero. Reads swipes through its input gate, turns to one of the four board
// directions and slides on the fixed step until a contact ends the slide; its contact handlers decide
// the outcomes (wall or block, trap, exit) and it offers the small operations other components use to
// stop, release, kill and reset the character.
//
// [SECTION] input: the gate, the first touch, the swipe sectors, the commit, the keyboard form
// [SECTION] motion: the slide step, the finger-down latch, stop and release
// [SECTION] contacts and outcomes: wall or block, out of moves, trap, exit, tutorial marker
//
// Movement states (isMove, isAlive): Ready (false, true) reads swipes while the chaser stands still and a
// finger is on the play area; Sliding (true, true); Held (false, false). The texts currentDirection and
// collideDirection are "forward", "left", "backward", "right" or "null"; a swipe counts only when its
// direction differs, as text, from the side where the last slide ended.
//
// A swipe is read on the frames (the finger's movement aims it, the lift releases it), and decided on
// the fixed steps, so that the same swipes at the same steps play the same at any frame rate: while the
// finger aims, only the drawn figure turns (aimPivot, with the arrow and the probe); the lift stamps the
// swipe with the next fixed step, at which the hero turns to the aimed heading (currentDirection := its
// text), and one step later the swipe is committed (a move spent, the chaser's cells, the slide). The
// gate stays shut from the lift until the commit. What a touch does while the gate is shut is lost, and a
// touch that went down then is aimed only from the point where the finger was when the gate opened: by
// what it does after that, or not at all.
//
// The dead zone. A finger never lands and lifts on exactly one pixel: a touch whose whole movement, from
// touch-down to lift, stays within kDeadZone logical pixels (Input::pixelRatio: CSS pixels in a browser)
// of where it went down (Touch::furthest) aims nothing — it is a tap, which keeps the last direction and
// so spends nothing. Once it has gone further, every movement aims as before, the last one deciding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/TurnRules.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/ParticleSystem.h"
#include "player/PlayerAnimationController.h"

namespace game {

class EnemyBehavior;
class EscapePoint;
class PlayerDirection;
class UIManager;

// The emission switch of a particle system: gates new particles without stopping the system.
struct EmissionSwitch {
  engine::Ref<engine::ParticleSystem> system;
  bool enabled() const { return system && system->emissionEnabled(); }
  void SetEnabled(bool on) const {
    if (system) system->SetEmissionEnabled(on);
  }
};

class PlayerController : public engine::Component {
 public:
  // One of the four swipe directions: its text and the heading it sets (degrees about the vertical).
  struct Direction {
    std::string_view text;
    float heading;
  };
  // How far, in logical pixels, a finger may drift before its movement aims.
  static constexpr float kDeadZone = 10.0f;
  // The dead zone in screen pixels, on this screen (kDeadZone × Input::pixelRatio()).
  static float DeadZonePixels();

  // The sector of a swipe angle a (degrees, 0..360, counter-clockwise from the screen's rightward axis):
  // "forward" for 25 < a < 115, "left" for 115 < a < 205, "backward" for 205 < a < 295, "right" for
  // 295 < a <= 360 or 0 <= a < 25. The four boundary angles belong to no sector.
  static std::optional<Direction> SwipeSector(float a);
  static Direction Of(SwipeDirection direction);
  // The swipe angle of a finger that went down at `fp` and is now at `lp` (screen pixels, y up), in single
  // precision exactly as the input reads it.
  static float SwipeAngle(engine::Vec2 fp, engine::Vec2 lp);

  engine::Ref<engine::GameObject> snapEffect;
  engine::Ref<engine::ParticleSystem> dustParticle;
  EmissionSwitch em;
  engine::Ref<PlayerAnimationController> playerAnimationController;
  engine::Ref<PlayerDirection> playerDirection;
  engine::Ref<engine::GameObject> target;
  bool isMove = false;
  bool isAlive = true;
  // World units per second of simulation time (the scene authors its own value).
  float playerSpeed = 0.07f;
  engine::Ref<engine::GameObject> directionArrow;
  std::string currentDirection = "null";
  std::string collideDirection = "null";
  engine::Vec2 fp;
  engine::Vec2 lp;
  engine::Ref<EnemyBehavior> enemyBehavior;
  engine::Ref<engine::BoxCollider> playerCollider;
  bool isFingureDown = false;
  engine::Ref<engine::GameObject> detectNextBlock;
  engine::Ref<UIManager> UiManager;
  // The drawn figure, the arrow and the probe hang under this object, which turns while a swipe is aimed
  // (the hero himself turns when the swipe takes effect). May be absent.
  engine::Ref<engine::GameObject> aimPivot;
  // Arrow keys drive the keyboard form of the swipe (EditorControl) behind the same gate as touches,
  // minus the finger-down latch. Keyboard players on desktop and the driver's `key` command use it.
  bool keyboardControl = true;

  PlayerController();

  // A level change is under way: a restart, previous level or return home has been pressed (the loading
  // screen is up until the load begins) or a scene load is pending. From then on no swipe is read, the
  // slide and the chase stand still and no catch is made: the turn is over, on the old board.
  static bool LevelChangePending();

  // --- lifecycle
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::BoxCollider& other) override;

  // [SECTION] input
  void PlayerTouch();
  void EditorControl();
  // Open when a swipe may be read: the hero ready, the chaser still, no swipe waiting for its step and no
  // level change under way.
  bool InputGateOpen() const;
  // The direction a finger or an arrow key aims at now, before it lets go (the aiming preview's).
  std::optional<Direction> aimed() const { return aim_; }
  // The finger has moved from where it was first read by at least `pixels`.
  bool AimedFurtherThan(float pixels) const { return aim_ && (lp - fp).Length() >= pixels; }
  // A swipe aimed at `aim` (none: a tap, which keeps the last direction) to take effect at fixed step
  // `step` (Time::fixedStepCount() numbering): the hero turns then, and the swipe is committed one step
  // later, if the gate is still open at `step`; otherwise it is dropped. The keyboard form leaves out the
  // deduction label and the swipe sound (withFeedback false).
  void PostSwipe(std::optional<Direction> aim, uint64_t step, bool withFeedback = true);
  // The same, taking effect now (at the step a replay has stamped it with).
  void TakeSwipe(std::optional<Direction> aim, bool withFeedback = true);
  bool swipePending() const { return swipePending_; }

  // The input surface's pointer events (scene wiring).
  void PlayerFingureDown();
  void PlayerFingureUp();
  void PlayerFingureUpDalay();

  // [SECTION] motion
  // Sets the box's centre, then its size, in the character's own space.
  void SetBoxCollider(engine::Vec3 size, engine::Vec3 center);
  void StopPlayer();
  void StopPlayer(PlayerAnimationController::AnimationsState state);
  void AllowPlayerToMove();

  // [SECTION] contacts and outcomes
  // The attempt's outcome so far (none until the exit, a trap, the catch, the last move or the clock ends
  // it; a rescue's ResetPlayer opens it again). Only the first outcome reached takes effect: false when
  // one already has.
  rules::Outcome outcome() const { return outcome_; }
  bool ReachOutcome(rules::Outcome outcome);
  // The hero's box overlaps an exit or a trap now (it is meeting one in this physics step).
  bool BoxMeetsExitOrTrap() const;
  void EscapePlayerFromGrid(EscapePoint& escapeType);
  void ShowPlayerDeath();
  void ShowTrapPlayerDeath();
  void ResetPlayer();
  void AfterSolutionTutorial(PlayerAnimationController::AnimationsState state);
  void EnableDustParticle();
  void DisableDustParticle();
  void DisableTutorialWithDelay();

 private:
  void PlayAnimator(PlayerAnimationController::AnimationsState state);
  // While aiming: the drawn figure, arrow and probe turn to `direction` (none: back to the hero's own).
  void ShowAim(const std::optional<Direction>& direction);
  // The swipe takes effect: the hero turns to `direction`.
  void Turn(const Direction& direction);
  // The finger or the key that aimed is lifted: the swipe goes to the next fixed step.
  void Release(bool withFeedback);
  // Forgets a gesture under way (the gate shut, or the game stands still).
  void ForgetGesture();
  // The commit of a swipe; the keyboard form leaves out the deduction label and the swipe sound.
  void Commit(bool withFeedback);
  void StopAgainst(engine::GameObject& solid);
  void EnterTrap();
  void Escape(engine::GameObject& exit);
  void EnterTutorialMarker(engine::GameObject& marker);
  // A push straight into a solid the box already touches raises no new contact: the slide step then
  // reports that solid itself (see FixedUpdate).
  void ReportPushedContact(engine::Vec3 delta);

  engine::Ref<engine::Rigidbody> body_;
  bool blockedLastStep_ = false;
  std::optional<Direction> aim_;     // what the gesture under way aims at
  unsigned long readTouch_ = 0;      // the touch being read (Touch::sequence); 0 for none
  bool keyArmed_ = false;            // an arrow key went down while the gate was open
  bool swipePending_ = false;        // a swipe waits for its step, or for its commit
  rules::Outcome outcome_ = rules::Outcome::none;
};

}  // namespace game
