// The characters as authored: their objects, volumes, models, animation graphs and components, with the
// speeds and sizes chosen so that the play reads well on every board (the reasons are written down in
// docs/levels.md, "Characters").
//
// [SECTION] animation graphs   [SECTION] the hero   [SECTION] the chaser
#include "scenes/CharacterAuthoring.h"

#include "chaser/AiController.h"
#include "chaser/DetectPlayerAndAttack.h"
#include "chaser/EnemyAnimatorController.h"
#include "chaser/EnemyBehavior.h"
#include "chaser/PathFinder.h"
#include "core/Constants.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerController.h"
#include "player/PlayerDirection.h"
#include "player/TouchController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/presentation/Renderer.h"
#include "scenes/SceneAuthoring.h"
#include "scenes/TrapFallMotion.h"

namespace game::authoring {

namespace {

using engine::AnimatorState;
using engine::GameObject;

AnimatorState State(const char* name, int value, float length, bool loop, std::vector<engine::AnimationEvent> events = {}) {
  AnimatorState s;
  s.name = name;
  s.parameter = "anim";
  s.value = value;
  s.length = length;
  s.loop = loop;
  s.events = std::move(events);
  return s;
}

}  // namespace

// [SECTION] animation graphs (values of the "anim" parameter as the animation components set them)

void AuthorHeroGraph(engine::Animator& a) {
  using S = PlayerAnimationController::AnimationsState;
  // Standing and the end poses switch the dust off; the runs switch it on and step twice a cycle.
  a.AddState(State("idle", int(S::idle), 2.0f, true, {{"DisableDustParticle", 0}}));
  a.AddState(State("slowRun", int(S::slowRun), 0.6f, true,
                   {{"EnableDustParticle", 0}, {"FootStepSound", 0.25f}, {"FootStepSound", 0.75f}}));
  a.AddState(State("fastRun", int(S::fastRun), 0.4f, true,
                   {{"EnableDustParticle", 0}, {"FootStepSound", 0.25f}, {"FootStepSound", 0.75f}}));
  // The death sound lands as the chaser's blow does, a fifth into the fall; the pose then holds.
  a.AddState(State("death", int(S::death), 1.5f, false, {{"DisableDustParticle", 0}, {"PlayDeathSoundEvent", 0.2f}}));
  a.AddState(State("celebration", int(S::celebration), 2.0f, true, {{"DisableDustParticle", 0}}));
  a.AddState(State("defeated", int(S::defeated), 2.0f, false, {{"DisableDustParticle", 0}}));
  a.AddState(State("trapDeath", int(S::trapDeath), 1.0f, false, {{"DisableDustParticle", 0}, {"PlayDeathSoundEvent", 0.1f}}));
}

void AuthorChaserGraph(engine::Animator& a) {
  using S = EnemyAnimatorController::AnimationsState;
  a.AddState(State("idle", int(S::idle), 2.0f, true));
  a.AddState(State("Run", int(S::Run), 0.6f, true, {{"FootStepSound", 0.25f}, {"FootStepSound", 0.75f}}));
  // The growl opens the attack; the pose holds until a reset.
  a.AddState(State("Attack", int(S::Attack), 1.2f, false, {{"PlayGrowlSound", 0}}));
  a.AddState(State("Cry", int(S::Cry), 2.0f, true));
}

Characters AuthorCharacters(engine::Scene& scene) {
  Characters c;

  // [SECTION] the hero: a solid box (sized per board at level start) moved by the slide on the fixed step
  c.player = scene.CreateObject("Player");
  c.player->SetTag(Constants::TAG::player);
  c.player->AddComponent<engine::Rigidbody>();
  auto* playerBox = c.player->AddComponent<engine::BoxCollider>();
  auto* heroAnimator = c.player->AddComponent<engine::Animator>();
  AuthorHeroGraph(*heroAnimator);
  auto* heroAnimation = c.player->AddComponent<PlayerAnimationController>();
  heroAnimation->anim = heroAnimator;
  auto* direction = c.player->AddComponent<PlayerDirection>();
  c.player->AddComponent<TouchController>();  // logs each completed touch
  auto* player = c.player->AddComponent<PlayerController>();
  player->playerCollider = playerBox;
  player->playerAnimationController = heroAnimation;
  player->playerDirection = direction;
  player->playerSpeed = kPlayerSpeed;

  // The cell sensor: a thin trigger band across the hero, high above the floor. The hero's own box is
  // narrow and rests off its row's centre line once it has stopped against a wall, so on the next slide
  // it can pass beside the cells' small volumes; the band is wide enough to cross them and so tells every
  // cell the hero runs through that it is the player's cell. At its height it meets nothing else: the
  // chaser's detection volume, traps and pick-ups all lie lower.
  GameObject* sensor = scene.CreateObject("Cell Sensor", c.player);
  sensor->SetTag(Constants::TAG::player);
  auto* band = sensor->AddComponent<engine::BoxCollider>();
  band->SetTrigger(true);
  band->SetSize(turn::kCellSensorSize);
  band->SetCenter(turn::kCellSensorCenter);

  // What turns while a swipe is aimed: the drawn figure, the arrow and the probe (the hero himself, with
  // his volumes, turns when the swipe takes effect).
  GameObject* pivot = scene.CreateObject("Aim Pivot", c.player);
  player->aimPivot = pivot;
  GameObject* hero = scene.CreateObject("Hero Model", pivot);
  hero->AddComponent<engine::SkinnedMeshRenderer>("hero", engine::Material::Create("hero", {0.25f, 0.55f, 0.95f, 1}));
  hero->AddComponent<TrapFallMotion>()->animator = heroAnimator;  // the fall is drawn over the pit
  GameObject* footsteps = scene.CreateObject("Footsteps", c.player);
  heroAnimation->mAudioSource = footsteps->AddComponent<engine::AudioSource>(Clip("footsteps"));

  GameObject* dust = scene.CreateObject("Dust", c.player);
  dust->SetLocalPosition({0, 0.05f, -0.15f});
  auto* dustSystem = dust->AddComponent<engine::ParticleSystem>();
  dustSystem->startColor = {0.75f, 0.68f, 0.55f, 0.8f};
  dustSystem->rateOverTime = 14;
  dustSystem->startLifetime = 0.5f;
  dustSystem->startSpeed = 0.4f;
  dustSystem->SetEmissionEnabled(false);
  player->dustParticle = dustSystem;

  GameObject* snap = scene.CreateObject("Snap Effect", c.player);
  auto* snapSystem = snap->AddComponent<engine::ParticleSystem>();
  snapSystem->startColor = {0.8f, 0.05f, 0.05f, 1};
  snapSystem->burstCount = 24;
  snapSystem->loop = false;
  snap->SetActive(false);
  player->snapEffect = snap;

  // The arrow in the chosen direction and the probe ahead of the hero, shown while a swipe is aimed.
  GameObject* arrow = scene.CreateObject("Direction Arrow", pivot);
  arrow->SetLocalPosition({0, 0.05f, 0.45f});
  arrow->SetLocalScale({0.25f, 0.02f, 0.35f});
  arrow->AddComponent<engine::MeshRenderer>("cube", engine::Material::Create("arrow", {1, 0.9f, 0.3f, 0.9f}));
  arrow->SetActive(false);
  player->directionArrow = arrow;
  GameObject* probe = scene.CreateObject("Detect Next Block", pivot);
  probe->SetLocalPosition({0, 0.05f, 0.8f});
  probe->SetActive(false);
  player->detectNextBlock = probe;

  // [SECTION] the chaser: a small trigger body that enters the cells' volumes, and the detection volume
  c.enemy = scene.CreateObject("Enemy");
  c.enemy->SetTag(Constants::TAG::enemy);
  auto* body = c.enemy->AddComponent<engine::BoxCollider>();
  body->SetSize({kChaserBodySide, turn::kChaserBodyHeight, kChaserBodySide});
  body->SetCenter({0, turn::kChaserBodyHeight / 2, 0});
  body->SetTrigger(true);
  auto* chaserAnimator = c.enemy->AddComponent<engine::Animator>();
  AuthorChaserGraph(*chaserAnimator);
  auto* chaserAnimation = c.enemy->AddComponent<EnemyAnimatorController>();
  chaserAnimation->anim = chaserAnimator;
  auto* chase = c.enemy->AddComponent<EnemyBehavior>();
  chase->moveSpeed = kChaserSpeed;
  chase->collider = body;
  chase->enemyAnimationController = chaserAnimation;
  c.enemy->AddComponent<PathFinder>();
  c.enemy->AddComponent<AiController>();
  GameObject* growl = scene.CreateObject("Chaser Voice", c.enemy);
  chaserAnimation->mAudioSource = growl->AddComponent<engine::AudioSource>(Clip("growl"));

  c.enemyBody = scene.CreateObject("Morvath Body", c.enemy);
  c.enemyBody->AddComponent<engine::SkinnedMeshRenderer>("morvath", engine::Material::Create("morvathBody", {0.45f, 0.1f, 0.5f, 1}));
  c.enemyFace = scene.CreateObject("Morvath Face", c.enemy);
  c.enemyFace->AddComponent<engine::SkinnedMeshRenderer>("morvathFace", engine::Material::Create("morvathFace", {0.9f, 0.8f, 0.7f, 1}));
  c.enemyApron = scene.CreateObject("Morvath Apron", c.enemy);
  c.enemyApron->AddComponent<engine::SkinnedMeshRenderer>("morvathApron", engine::Material::Create("morvathApron", {0.8f, 0.8f, 0.75f, 1}));

  c.detectionVolume = scene.CreateObject("Detection Volume", c.enemy);
  auto* detectionBox = c.detectionVolume->AddComponent<engine::BoxCollider>();
  detectionBox->SetTrigger(true);
  auto* detect = c.detectionVolume->AddComponent<DetectPlayerAndAttack>();
  detect->enemyDetectionCollider = detectionBox;
  detect->enemyBehavior = chase;
  return c;
}

}  // namespace game::authoring
