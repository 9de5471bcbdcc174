// LevelSpawner: builds the level numbered Constants::CURRENT_LEVEL when the gameplay scene starts —
// loads the level file and places its objects at the world origin, has the board generated and skinned,
// colours the light, sizes the characters' volumes, puts both characters on their start marks and
// records those as the first entries of the move history, copies the level's numbers into the shared
// game state, hands the solution to LevelSolution, hands the power-up points to the PowerUpSpawner (which
// starts scattering pick-ups 5 s later when the level has at least two points) and shows the level-1
// introduction or the one-time level-2 moves hint.
//
// A level file that is missing or broken does not stop the game: the spawner logs the file, line and
// field at fault, shows the player the error panel (which offers the way home) and builds nothing.
#pragma once

#include <optional>
#include <string>

#include "core/LevelAsset.h"
#include "core/LevelData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/presentation/Material.h"
#include "platform/widgets/Text.h"

namespace game {

class GridController;
class CharacterColliders;
class LevelSolution;
class PowerUpSpawner;
class UIManager;

class LevelSpawner : public engine::Component {
 public:
  // The outer walls' drawn thickness, as a share of the spacing (their volumes are one spacing thick).
  static constexpr float kWallModelShare = 0.5f;

  engine::Ref<engine::GameObject> playerObj;
  engine::Ref<engine::GameObject> enemyObj;
  engine::Ref<GridController> gridController;
  engine::Ref<CharacterColliders> characterColliders;
  LevelData levelData;
  // The power-up spawner on the same object; it gets the level's power-up points.
  engine::Ref<PowerUpSpawner> powerUpSpawner;
  engine::Ref<LevelSolution> levelSolution;
  engine::Ref<UIManager> UiManager;

  // Authored: the panel shown when the level cannot be built, and its message text.
  engine::Ref<engine::GameObject> levelErrorPanel;
  engine::Ref<engine::Text> levelErrorText;
  // Authored: materials of the level's walls (shared with GridController), blocks, traps and exit.
  engine::MaterialPtr wallMaterial, blockMaterial, trapMaterial, exitMaterial;

  void Start() override;
  void SpawnLevel();
  void DisableLevelDescription();

  // The level as read from its file (empty when it could not be read).
  const std::optional<ParsedLevel>& level() const { return level_; }
  // The root of the placed level objects.
  engine::GameObject* levelInstance() const { return levelInstance_.Get(); }
  // The message shown when the level could not be built (empty when it was built).
  const std::string& loadError() const { return loadError_; }

 private:
  engine::GameObject* BuildInstance(const ParsedLevel& level);

  std::optional<ParsedLevel> level_;
  engine::Ref<engine::GameObject> levelInstance_;
  std::string loadError_;
};

}  // namespace game
