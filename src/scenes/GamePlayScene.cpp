// The gameplay scene "GamePlay", authored in code. Loaded afresh for every attempt.
//
// Creation order is start order: the sound manager is created before the level spawner, whose start-up
// reads SoundManager::Instance. References between objects are wired here, before anything wakes.
//
// [SECTION] camera and light   [SECTION] managers   [SECTION] board   [SECTION] characters
// [SECTION] level spawner      [SECTION] interface
#include "scenes/GamePlayScene.h"

#include "chaser/DetectPlayerAndAttack.h"
#include "chaser/EnemyBehavior.h"
#include "gameplay/CharacterColliders.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/GridController.h"
#include "core/LevelData.h"
#include "gameplay/LevelSpawner.h"
#include "core/ParticleSystemManager.h"
#include "core/SoundManager.h"
#include "core/Tile.h"
#include "core/TileManager.h"
#include "core/TurnSizes.h"
#include "daily/DailySession.h"
#include "moves/LevelSolution.h"
#include "moves/MovesController.h"
#include "player/PlayerController.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Light.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/presentation/Renderer.h"
#include "scenes/BoardCamera.h"
#include "scenes/CharacterAuthoring.h"
#include "scenes/FeatureAuthoring.h"
#include "scenes/InterfaceStyle.h"
#include "scenes/InterfaceAuthoring.h"
#include "scenes/RescueAuthoring.h"
#include "scenes/SceneAuthoring.h"
#include "platform/widgets/PointerSurface.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "powerups/PowerUpSpawner.h"
#include "powerups/SlowSpeedPowerUp.h"
#include "scenes/PickUpTemplates.h"
#include "ui/DailyCheckRun.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
namespace a = authoring;

// Side of a cell's trigger volume, as a share of the spacing (core/TurnSizes.h). Small, so that the
// chaser (whose own body is 0.1 wide) counts a cell only when it is close to the cell's centre, and
// stops there; a block filling its cell or a trap still overlaps it.
constexpr float kCellVolumeShare = turn::kCellVolumeShare;

engine::AudioSource* Source(GameObject* parent, const char* name, const char* clip, bool loop = false) {
  GameObject* obj = engine::CreateObject(name, parent);
  auto* source = obj->AddComponent<engine::AudioSource>(a::Clip(clip));
  source->loop = loop;
  return source;
}

GameObject* Effect(GameObject* parent, const char* name, Color color) {
  GameObject* obj = engine::CreateObject(name, parent);
  auto* ps = obj->AddComponent<engine::ParticleSystem>();
  ps->startColor = color;
  ps->loop = true;
  ps->playOnAwake = true;
  obj->SetActive(false);
  return obj;
}

// What the scene's sections hand on to the sections after them.
struct GamePlayParts {
  BoardCamera* framing = nullptr;
  GameObject* soundObj = nullptr;
  GameManager* gm = nullptr;
  TileManager* board = nullptr;
  std::shared_ptr<engine::Material> wallMaterial;
  GameObject* navigation = nullptr;
  a::Characters chars{};
  GameObject* powerUpsObj = nullptr;
  GameObject* spawnerObj = nullptr;
  LevelSpawner* spawner = nullptr;
};

// [SECTION] camera and light
void AddCameraAndLight(Scene& scene, GamePlayParts& p) {
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, 9.5f, -5.2f});
  cam->SetEulerAngles({62, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 40;
  p.framing = cam->AddComponent<BoardCamera>();
  BoardCamera* framing = p.framing;
  framing->camera = camera;
  // Steep and narrow: the board stands tall in the window, and a block hides little behind it.
  framing->pitch = 72;
  framing->fieldOfView = 26;
  framing->topBarHeight = a::kTopBarHeight;
  framing->bottomBarHeight = a::kBottomBarHeight;
  GameObject* lightObj = scene.CreateObject("Directional Light");
  lightObj->SetTag(Constants::TAG::DIRECTIONAL_LIGHT);
  // From high behind the board, over its far left corner: the tops are lit, the faces towards the camera are in shade
  // and every block's and wall's shadow falls towards the player's eye, where it can be seen.
  lightObj->SetEulerAngles({55, 125, 0});
  lightObj->AddComponent<engine::Light>(engine::LightType::Directional);
}

// [SECTION] managers (the sound manager first: level start reads its instance)
void AddManagers(Scene& scene, GamePlayParts& p) {
  p.soundObj = scene.CreateObject("Sound Manager");
  GameObject* soundObj = p.soundObj;
  auto* sound = soundObj->AddComponent<SoundManager>();
  sound->BG_MusicSource = Source(soundObj, "Background Music", "music", true);
  sound->EffectsSource = Source(soundObj, "Effects", "levelComplete");
  sound->SwipeAudioSource = Source(soundObj, "Swipe", "swipe");
  sound->BtnClick = Source(soundObj, "Button Click", "click");
  sound->Growl = Source(soundObj, "Growl", "growl");
  sound->Countdown = Source(soundObj, "Countdown", "countdown");
  sound->levelCompleteClip = a::Clip("levelComplete");
  sound->levelFailedClip = a::Clip("levelFailed");
  sound->reviveClip = a::Clip("revive");
  sound->enemyAttackClip = a::Clip("enemyAttack");
  sound->staminaIncreaseClip = a::Clip("staminaIncrease");
  sound->enemyFreezeClip = a::Clip("enemyFreeze");
  sound->enemySlowClip = a::Clip("enemySlow");
  sound->growlSound = a::Clip("growl");
  sound->evilLaugh = a::Clip("evilLaugh");

  GameObject* gmObj = scene.CreateObject("Game Manager");
  p.gm = gmObj->AddComponent<GameManager>();
  scene.CreateObject("Moves Controller")->AddComponent<MovesController>();
}

// [SECTION] board
void AddBoard(Scene& scene, GamePlayParts& p) {
  auto envMaterial = engine::Material::Create("floor", Color::White(), "chess");
  p.wallMaterial = engine::Material::Create("walls", Color::White(), "orangeWall");
  GameObject* gridObj = scene.CreateObject("Grid Controller");
  auto* grid = gridObj->AddComponent<GridController>();
  GameObject* boardObj = scene.CreateObject("Board");
  p.board = boardObj->AddComponent<TileManager>();
  TileManager* board = p.board;
  p.framing->board = board;
  grid->tileManager = board;
  grid->envMaterial = envMaterial;
  grid->wallMaterial = p.wallMaterial;
  GameObject* floor = scene.CreateObject("Floor");
  floor->SetPosition({0, -0.32f, 0});
  floor->AddComponent<engine::MeshRenderer>("floor", envMaterial);
  grid->envObj = floor;
  struct MarkSpec {
    GridType type;
    engine::Ref<GameObject>* mark;
    float* spacing;
  };
  const MarkSpec marks[] = {
      {GridType::grid6_6, &grid->grid6_6Pos, &grid->grid6_6Space},
      {GridType::grid7_6, &grid->grid7_6Pos, &grid->grid7_6Space},
      {GridType::grid7_7, &grid->grid7_7Pos, &grid->grid7_7Space},
      {GridType::grid8_7, &grid->grid8_7Pos, &grid->grid8_7Space},
      {GridType::grid8_8, &grid->grid8_8Pos, &grid->grid8_8Space},
      {GridType::grid9_9, &grid->grid9_9Pos, &grid->grid9_9},
  };
  for (const MarkSpec& m : marks) {
    auto layout = BoardLayoutOf(m.type);
    GameObject* mark = scene.CreateObject(std::string(GridTypeName(m.type)) + " Position", gridObj);
    mark->SetPosition(layout->position);
    *m.mark = mark;
    *m.spacing = layout->spacing;
  }
  // The cell template: an object tagged "tile" with its Tile, a small trigger volume and a flat sprite.
  board->tilePrefab = [board](GameObject* parent) {
    GameObject* cell = engine::CreateObject("Tile", parent);
    cell->SetTag(Constants::TAG::tile);
    auto* tile = cell->AddComponent<Tile>();
    const float side = kCellVolumeShare * board->nodeSpacing;
    // In the cell's own space the sprite lies in x–y and the volume's depth (z) stands upright once the
    // cell is turned flat.
    auto* volume = cell->AddComponent<engine::BoxCollider>();
    volume->SetTrigger(true);
    volume->SetSize({side, side, 2.0f});
    auto* sprite = cell->AddComponent<engine::SpriteRenderer>("cell");
    sprite->size = {0.96f * board->nodeSpacing, 0.96f * board->nodeSpacing};
    tile->sprite = sprite;
    return cell;
  };
}

// [SECTION] characters
void AddCharacters(Scene& scene, GamePlayParts& p) {
  // Keyboard navigation updates before the hero, so that it gates his arrow keys in the same frame.
  p.navigation = scene.CreateObject("Play Navigation");
  p.chars = a::AuthorCharacters(scene);
  const a::Characters& chars = p.chars;
  GameManager* gm = p.gm;
  gm->playerController = chars.player->GetComponent<PlayerController>();
  gm->detectPlayerAndAttack = chars.detectionVolume->GetComponent<DetectPlayerAndAttack>();
  gm->enemyBehavior = chars.enemy->GetComponent<EnemyBehavior>();
  gm->enemyBehavior->tileManager = p.board;

  GameObject* fxObj = scene.CreateObject("Particle System Manager");
  auto* fx = fxObj->AddComponent<ParticleSystemManager>();
  fx->enemyRenderer = chars.enemyBody->GetComponent<engine::SkinnedMeshRenderer>();
  fx->enemyface = chars.enemyFace->GetComponent<engine::SkinnedMeshRenderer>();
  fx->enemyApron = chars.enemyApron->GetComponent<engine::SkinnedMeshRenderer>();
  fx->slowEffectMat = engine::Material::Create("slowEffect", Color{0.35f, 0.85f, 0.4f, 1});
  fx->slowParticleEffect = Effect(chars.enemy, "Slow Particles", Color{0.4f, 1, 0.4f, 1});
  fx->snowParticles = Effect(chars.enemy, "Snow Particles", Color{0.85f, 0.95f, 1, 1});
  fx->magicBuff = Effect(chars.enemy, "Magic Buff", Color{1, 0.85f, 0.3f, 1});
  fx->magicField = Effect(chars.enemy, "Magic Field", Color{0.6f, 0.4f, 1, 1});
  fx->magicPillarBlast = Effect(chars.enemy, "Magic Pillar Blast", Color{1, 1, 1, 1});

  scene.CreateObject("Character Colliders")->AddComponent<CharacterColliders>();
  scene.CreateObject("Level Solution")->AddComponent<LevelSolution>();
  // The scene's own freeze and slow, which the rescues and the tutorial buttons find and perform; the
  // object has no volume, so nothing on the board sets them off.
  p.powerUpsObj = scene.CreateObject("Power Ups");
  GameObject* powerUpsObj = p.powerUpsObj;
  powerUpsObj->AddComponent<FreezeEnemyPowerUp>();
  powerUpsObj->AddComponent<SlowSpeedPowerUp>();
  a::RegisterPickUpTemplates();
}

// [SECTION] level spawner
void AddLevelSpawner(Scene& scene, GamePlayParts& p) {
  p.spawnerObj = scene.CreateObject("Level Spawner");
  GameObject* spawnerObj = p.spawnerObj;
  p.spawner = spawnerObj->AddComponent<LevelSpawner>();
  LevelSpawner* spawner = p.spawner;
  spawnerObj->AddComponent<PowerUpSpawner>();
  spawner->playerObj = p.chars.player;
  spawner->enemyObj = p.chars.enemy;
  spawner->wallMaterial = p.wallMaterial;
  spawner->blockMaterial = engine::Material::Create("block", Color{0.55f, 0.42f, 0.3f, 1}, "crate");
  spawner->trapMaterial = engine::Material::Create("trap", Color{0.75f, 0.1f, 0.1f, 1}, "spikes");
  // The exit glows green: no wall skin (orange, yellow, brown bricks) or floor is near that colour.
  auto exitMaterial = engine::Material::Create("exit", Color{0.25f, 0.9f, 0.45f, 1});
  exitMaterial->emission = Color{0.12f, 0.45f, 0.2f, 1};
  spawner->exitMaterial = exitMaterial;
}

// [SECTION] interface (portrait canvas 1080 × 1920)

// The daily board's check in the game: an opaque cover over the board while its line is replayed.
void AddDailyCheck(GameObject* canvas, const GamePlayParts& p) {
  GameObject* checkCover = a::FullScreenPanel(canvas, "Daily Check", Color{0.06f, 0.07f, 0.12f, 1});
  engine::Text* checkText =
      a::Label(checkCover, "Daily Check Text", "Checking today's board\xE2\x80\xA6", {0.5f, 0.5f}, {960, 240}, 52);
  // Up from the scene's first frame while the board is made or checked, so that nothing of it shows.
  checkCover->SetActive(Constants::CURRENT_LEVEL == DailySession::kLevelNumber &&
                        (DailySession::State() == DailyState::making || DailySession::State() == DailyState::checking));
  auto* check = p.spawnerObj->AddComponent<DailyCheckRun>();
  check->hero = p.chars.player->GetComponent<PlayerController>();
  check->cover = checkCover;
  check->coverText = checkText;
}

// The card of a level that cannot be played: its error and HOME.
void AddLevelError(GameObject* canvas, const GamePlayParts& p) {
  GameObject* errorPanel = nullptr;
  GameObject* errorCard = a::CardScreen(canvas, "Level Error", {960, 900}, &errorPanel);
  // Opaque: the screen shows only the error, nothing of the empty scene behind it.
  errorPanel->GetComponent<engine::Image>()->color = Color{0.05f, 0.05f, 0.11f, 1};
  a::CardTitle(errorCard, "Level Error Title", "THIS LEVEL CANNOT BE PLAYED", 52);
  engine::Text* errorText = a::CardText(errorCard, "Level Error Text", "", 170, 500, 40);
  a::StyledButton(errorCard, "Level Error Home", "HOME", "iconHome", a::Look::primary, {0.5f, 0}, {460, 150}, {0, 110}, [] {
    if (engine::SceneManager::Exists("MainMenu")) engine::SceneManager::LoadScene("MainMenu");
  });
  p.spawner->levelErrorPanel = errorPanel;
  p.spawner->levelErrorText = errorText;
}

void AddInterface(Scene& scene, const GamePlayParts& p) {
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Widget>()->Stretch();
  // The play area: under every other widget, it tells the hero when a finger is on the screen.
  GameObject* touchArea = scene.CreateObject("Touch Area", canvas);
  touchArea->AddComponent<engine::Widget>()->Stretch();
  auto* touchSurface = touchArea->AddComponent<engine::PointerSurface>();
  {
    engine::Ref<PlayerController> hero = p.chars.player->GetComponent<PlayerController>();
    touchSurface->OnPointerDown([hero] {
      if (hero) hero->PlayerFingureDown();
    });
    touchSurface->OnPointerUp([hero] {
      if (hero) hero->PlayerFingureUp();
    });
  }
  // The controllers, then the widgets in drawing order: HUD and tutorial overlays, the rescue offers,
  // the end screens, the rate-us popup, pause and the loading cover, and the level error on top.
  GameObject* uiObj = scene.CreateObject("UI Manager");
  auto* ui = uiObj->AddComponent<UIManager>();
  ui->bumpSound = Source(p.soundObj, "Bump", "bump");
  ui->catchSound = Source(p.soundObj, "Catch", "catch");
  p.framing->ui = ui;
  GameObject* tutorialObj = scene.CreateObject("Tutorial Manager");
  auto* tutorials = tutorialObj->AddComponent<TutorialManager>();
  LevelSolution* solution = nullptr;
  for (const auto& obj : scene.objects())
    if (!solution) solution = obj->GetComponent<LevelSolution>();
  a::AuthorHudAndTutorials(canvas, ui, tutorials, solution);
  // The rescue offers and the no-advert notice (reviveScreen, StaminaOffer, movesToAdd, noAdAvailable).
  a::AuthorRescueOffers(canvas, ui);
  a::AuthorScreens(canvas, ui);
  AddDailyCheck(canvas, p);
  AddLevelError(canvas, p);

  // A catch's flash: over the board and the HUD, under the cards that follow it; catches no pointer.
  GameObject* flash = a::FullScreenPanel(canvas, "Catch Flash", Color{1.0f, 0.3f, 0.22f, 0.5f});
  flash->GetComponent<engine::Image>()->sprite = "edgeFlash";
  flash->GetComponent<engine::Image>()->pointerTarget = false;
  flash->SetActive(false);
  ui->catchFlash = flash;

  // Keyboard, gamepad and focus; the chaser's freeze and slow cues.
  a::AuthorGamePlayAids(scene,
                        {canvas, touchArea, p.chars.player, p.chars.enemy, p.spawnerObj, p.powerUpsObj, ui, p.navigation});
}

}  // namespace

void BuildGamePlayScene(Scene& scene) {
  GamePlayParts p;
  AddCameraAndLight(scene, p);
  AddManagers(scene, p);
  AddBoard(scene, p);
  AddCharacters(scene, p);
  AddLevelSpawner(scene, p);
  AddInterface(scene, p);
}

}  // namespace game
