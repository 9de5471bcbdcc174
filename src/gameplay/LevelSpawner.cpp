// Level start: loading the level file (a clear error screen when it cannot be built), placing its
// volumes and models, generating and skinning the board, sizing and placing the characters, and handing
// the level's numbers, solution and power-up points to the components that use them.
#include "gameplay/LevelSpawner.h"

#include "core/AssetPaths.h"
#include "gameplay/CharacterColliders.h"
#include "core/Constants.h"
#include "core/GridController.h"
#include "core/PreferenceManager.h"
#include "core/SoundManager.h"
#include "daily/DailySession.h"
#include "moves/LevelSolution.h"
#include "moves/MovesController.h"
#include "player/EscapePoint.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/BoxCollider.h"
#include "platform/presentation/Light.h"
#include "platform/presentation/Renderer.h"
#include "powerups/PowerUpSpawner.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// A box volume on `obj`, in its own space: `size` wide/high/deep with its base on the floor.
engine::BoxCollider* AddVolume(GameObject* obj, Vec3 size, bool trigger) {
  auto* box = obj->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter({0, size.y / 2, 0});
  box->SetTrigger(trigger);
  return box;
}

// A drawn model under `obj`: a unit mesh raised so that it stands on the floor.
void AddModel(GameObject* obj, const char* mesh, Vec3 size, engine::MaterialPtr material) {
  GameObject* model = engine::CreateObject(std::string(mesh) + " model", obj);
  model->SetLocalPosition({0, size.y / 2, 0});
  model->SetLocalScale(size);
  model->AddComponent<engine::MeshRenderer>(mesh, std::move(material));
}

// A flat mark on the floor of a cell: a sprite lying face up a hair above the floor.
void AddFloorMark(GameObject* obj, const char* name, const char* sprite, float side, engine::Color color) {
  GameObject* mark = engine::CreateObject(name, obj);
  mark->SetLocalPosition({0, 0.02f, 0});
  mark->SetEulerAngles({90, 0, 0});
  auto* r = mark->AddComponent<engine::SpriteRenderer>(sprite, color);
  r->size = {side, side};
  r->sortOrder = 2;
}

}  // namespace

void LevelSpawner::Start() {
  UiManager = engine::FindObjectOfType<UIManager>();
  // A level starts at play speed however it was reached, as the menu's and the HUD's ways in set it: a
  // pause carried over from the level before would take swipes in frozen time.
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  Constants::PLAYER_MOVES = 0;
  if (SoundManager::Instance && SoundManager::Instance->BG_MusicSource)
    SoundManager::Instance->BG_MusicSource->SetVolume(PreferenceManager::GetMusicStatus() == 1 ? 1.0f : 0.0f);
  engine::AudioListener::SetVolume(PreferenceManager::GetSoundStatus() == 1 ? 1.0f : 0.0f);
  powerUpSpawner = gameObject()->GetComponent<PowerUpSpawner>();
  if (!gridController) gridController = engine::FindObjectOfType<GridController>();
  if (!characterColliders) characterColliders = engine::FindObjectOfType<CharacterColliders>();
  if (!levelSolution) levelSolution = engine::FindObjectOfType<LevelSolution>();
  SpawnLevel();
  if (level_ && UiManager) UiManager->UpdateMoves(std::to_string(levelData.levelMoves));
}

void LevelSpawner::SpawnLevel() {
  if (Constants::CURRENT_LEVEL == DailySession::kLevelNumber && DailySession::State() == DailyState::making) {
    // The board of the day is still being made behind the check's cover (ui/DailyCheckRun): nothing to
    // build yet, and no attempt runs.
    if (playerObj) playerObj->SetActive(false);
    if (enemyObj) enemyObj->SetActive(false);
    return;
  }
  LevelLoadResult loaded;
  if (Constants::CURRENT_LEVEL == DailySession::kLevelNumber) {
    // The board of the day, made and checked before the scene was loaded (daily/DailySession.h).
    if (DailySession::Active()) loaded = LevelAsset::Parse(DailySession::Info()->board.text, "daily board");
    else
      loaded.error = LevelError{"daily board", 0, "",
                                DailySession::Error().empty() ? "no daily board is prepared" : DailySession::Error()};
  } else {
    loaded = LevelAsset::Load(AssetPaths::LevelsDirectory(), Constants::CURRENT_LEVEL);
  }
  if (!loaded) {
    // Every level number must have a file; when one is missing or broken the player is told and can go
    // home, and the attempt builds nothing.
    loadError_ = loaded.error.Message();
    engine::Log::Error("level " + std::to_string(Constants::CURRENT_LEVEL) + " cannot be built: " + loadError_);
    if (levelErrorText) levelErrorText->SetText("This level could not be loaded.\n" + loadError_);
    if (levelErrorPanel) levelErrorPanel->SetActive(true);
    // Nothing of an attempt runs behind the message: with no board the two characters would stand
    // together at the origin, and the chaser's catch would offer its tutorial.
    if (playerObj) playerObj->SetActive(false);
    if (enemyObj) enemyObj->SetActive(false);
    return;
  }
  level_ = std::move(loaded.level);
  levelData = level_->data;
  levelInstance_ = BuildInstance(*level_);

  if (gridController) {
    gridController->SetGrid(levelData.selectGridType);
    gridController->SetGridFloorTexture(levelData.floorTexture);
    gridController->SetGridWallsTexture(levelData.wallTexture);
  }
  if (GameObject* lightObj = engine::FindWithTag(Constants::TAG::DIRECTIONAL_LIGHT))
    if (auto* light = lightObj->GetComponent<engine::Light>()) light->color = levelData.gridColor;
  if (characterColliders) characterColliders->SetPlayerAndEnemyCollider(levelData.selectGridType);

  MovesController* moves = MovesController::Instance();
  if (playerObj) {
    playerObj->SetPositionAndRotation(levelData.playerPosition.position, levelData.playerPosition.rotation);
    moves->SetPlayerMove(playerObj->position(), playerObj->rotation());
  }
  if (enemyObj) {
    enemyObj->SetPositionAndRotation(levelData.enemyPosition.position, levelData.enemyPosition.rotation);
    moves->SetEnemyMove(enemyObj->position(), enemyObj->rotation());
  }

  Constants::PLAYER_MOVES = static_cast<float>(levelData.levelMoves);
  Constants::LEVEL_MOVES = static_cast<float>(levelData.levelMoves);
  Constants::ENEMY_MOVE_STEP = levelData.enemyMoveStep;
  Constants::TIME_TO_COMPLETE = levelData.timeToComplete;

  if (levelSolution) {
    levelSolution->position = &levelData.playerPos;
    levelSolution->rotation = &levelData.playerRotation;
  }
  // The spawner never uses the last free point, so a level with fewer than two has no pick-ups.
  if (powerUpSpawner) {
    powerUpSpawner->AssignPoints(levelData.powerUpPoints);
    if (levelData.powerUpPoints.size() >= 2) powerUpSpawner->Spawn(5);
  }

  if (Constants::CURRENT_LEVEL == 1) {
    if (UiManager && UiManager->levelDescriptionBG) UiManager->levelDescriptionBG->SetActive(true);
    if (UiManager && UiManager->levelDescriptionText) UiManager->levelDescriptionText->SetText(levelData.description);
  } else if (Constants::CURRENT_LEVEL == 2 && PreferenceManager::GetMovesTutorialStatus() == 0) {
    PreferenceManager::SetMovesTutorialStatus();
    if (UiManager && UiManager->movesParent) UiManager->movesParent->SetActive(true);
  }
}

void LevelSpawner::DisableLevelDescription() {
  if (!UiManager) return;
  if (UiManager->levelDescriptionBG) UiManager->levelDescriptionBG->SetActive(false);
  if (UiManager->levelDescriptionText) UiManager->levelDescriptionText->SetText("");
}

engine::GameObject* LevelSpawner::BuildInstance(const ParsedLevel& level) {
  const GridType type = level.data.selectGridType;
  const float s = BoardLayoutOf(type) ? BoardLayoutOf(type)->spacing : 1.0f;
  engine::DeferredAwake hold;  // wire each object before it wakes
  GameObject* root = engine::CreateObject("Level " + std::to_string(Constants::CURRENT_LEVEL));

  auto place = [&](const char* name, const std::string& tag, const PlacedElement& e) {
    GameObject* obj = engine::CreateObject(name, root);
    obj->SetTag(tag);
    obj->SetPosition(e.position);
    obj->SetRotation(e.rotation);
    return obj;
  };

  for (const PlacedElement& e : level.elements) {
    switch (e.kind) {
      case CellKind::block: {
        // A full cell: it stops the hero at the cell edge and overlaps its cell's volume.
        GameObject* b = place("Block", Constants::TAG::obstacle, e);
        AddVolume(b, {s, 1, s}, false);
        // Drawn lower than its volume, so that it hides little of the cells behind it.
        AddModel(b, "block", {s, 0.6f * s, s}, blockMaterial);
        break;
      }
      case CellKind::trap: {
        GameObject* t = place("Trap", Constants::TAG::trap, e);
        AddVolume(t, {0.6f * s, 0.2f, 0.6f * s}, true);
        AddModel(t, "trap", {0.8f * s, 0.05f, 0.8f * s}, trapMaterial);
        break;
      }
      case CellKind::exit: {
        GameObject* x = place(level.exitKind == EscapeKind::door ? "Door Exit" : "Stairs Exit", Constants::TAG::escapePoint, e);
        AddVolume(x, {0.8f * s, 1, 0.8f * s}, true);
        auto* exit = x->AddComponent<EscapePoint>();
        exit->selectType = level.exitKind == EscapeKind::door ? EscapePoint::EscapePointType::door
                                                              : EscapePoint::EscapePointType::stairs;
        // Where the hero is put on escaping, facing the way out.
        GameObject* direction = engine::CreateObject("Exit Direction", x);
        exit->direction = direction;
        if (exit->selectType == EscapePoint::EscapePointType::door) {
          GameObject* leaf = engine::CreateObject("Door", x);
          leaf->SetLocalPosition({0, 0, 0.5f * s});
          AddModel(leaf, "door", {0.9f * s, 1.2f, 0.08f}, exitMaterial);
          exit->door = leaf;
        } else {
          AddModel(x, "stairs", {0.9f * s, 0.3f, 0.9f * s}, exitMaterial);
        }
        // A glowing ring round the way out, so that the exit stands out from every wall and floor.
        AddFloorMark(x, "Exit Glow", "ring", 1.05f * s, engine::Color{0.45f, 1.0f, 0.6f, 0.95f});
        break;
      }
      case CellKind::tutorialMarker: {
        GameObject* m = place("Swipe Tutorial Marker", Constants::TAG::SwipeTutorialChange, e);
        AddVolume(m, {0.8f * s, 1, 0.8f * s}, true);
        // The mark the level-1 hint tells the player to run to.
        AddFloorMark(m, "Marker Ring", "ring", 0.8f * s, engine::Color{0.3f, 0.85f, 1.0f, 1});
        break;
      }
      case CellKind::playerStart: place("Player Start", "Untagged", e); break;
      case CellKind::chaserStart: place("Enemy Start", "Untagged", e); break;
      case CellKind::powerUpPoint: place("Power-up Point", "Untagged", e); break;
      case CellKind::floor: break;
    }
  }

  // The outer walls, just outside the outermost cells, one spacing thick.
  Vec3 lo = CellCentre(type, 0, 0) - Vec3{s / 2, 0, s / 2};
  Vec3 hi = CellCentre(type, level.columns - 1, level.rows - 1) + Vec3{s / 2, 0, s / 2};
  const float t = s, w = hi.x - lo.x, d = hi.z - lo.z;
  // Each wall is drawn thinner than its volume, against the board (kWallModelShare of a spacing): the
  // board then fills more of the screen, and its inner faces stand where the volumes' do.
  const float m = kWallModelShare * s;
  struct WallSpec {
    const char* name;
    Vec3 centre, size;
    Vec3 outward;  // from the board
    Vec3 modelSize;
  };
  const WallSpec walls[] = {
      {"North Wall", {(lo.x + hi.x) / 2, 0, hi.z + t / 2}, {w + 2 * t, 1, t}, {0, 0, 1}, {w + 2 * m, 0.55f * s, m}},
      {"South Wall", {(lo.x + hi.x) / 2, 0, lo.z - t / 2}, {w + 2 * t, 1, t}, {0, 0, -1}, {w + 2 * m, 0.55f * s, m}},
      {"East Wall", {hi.x + t / 2, 0, (lo.z + hi.z) / 2}, {t, 1, d}, {1, 0, 0}, {m, 0.55f * s, d}},
      {"West Wall", {lo.x - t / 2, 0, (lo.z + hi.z) / 2}, {t, 1, d}, {-1, 0, 0}, {m, 0.55f * s, d}},
  };
  for (const WallSpec& spec : walls) {
    GameObject* wall = engine::CreateObject(spec.name, root);
    wall->SetTag(Constants::TAG::border);
    wall->SetPosition(spec.centre);
    AddVolume(wall, spec.size, false);
    // Drawn lower than its volume (as the blocks are), so the cells along it stay in view.
    AddModel(wall, "wall", spec.modelSize, wallMaterial);
    if (GameObject* model = wall->FindChild("wall model"))
      model->SetLocalPosition(spec.outward * ((m - t) / 2) + Vec3{0, spec.modelSize.y / 2, 0});
  }
  return root;
}

}  // namespace game
