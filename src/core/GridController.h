// GridController: lays out the board for a level's size — how many cells, how far apart, where the board
// sits — has the cells generated, and skins the floor and the walls. The spacings and marks are authored
// in the gameplay scene (from the board layout table in LevelData.h); textures are named assets.
#pragma once

#include <string>

#include "core/LevelData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/presentation/Material.h"

namespace game {

class TileManager;

class GridController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> grid6_6Pos, grid7_6Pos, grid7_7Pos, grid8_7Pos, grid8_8Pos, grid9_9Pos;
  float grid6_6Space = 1, grid7_6Space = 1, grid7_7Space = 1, grid8_7Space = 1, grid8_8Space = 1, grid9_9 = 1;
  engine::Ref<TileManager> tileManager;
  engine::MaterialPtr envMaterial;
  engine::MaterialPtr wallMaterial;
  std::string chess = "chess", wooden = "wooden", blue = "blue";
  std::string orangeWall = "orangeWall", yellowWall = "yellowWall", brownWall = "brownWall";
  engine::Ref<engine::GameObject> envObj;

  void SetGrid(GridType type);
  void SetGridPos(engine::Vec3 point);
  void SetEnvironmentTexture(engine::Vec2 tile, engine::Vec3 scale);
  void SetGridFloorTexture(GridTexture texture);
  void SetGridWallsTexture(GridWallTexture texture);

  // The floor's middle scale value, the same for every size.
  static constexpr float kFloorHeightScale = 0.6375207f;
};

}  // namespace game
