// The level record: what one authored level tells the gameplay scene when it starts.
//
// A level asset (assets/levels/<number>.txt, read by LevelAsset) carries one LevelData: the board size
// and skins, the light colour, the move budget, the chaser's step per swipe, the countdown, the start
// marks of player and chaser, the solution path with its facings, the power-up points and the
// introduction text. The record is plain data; the level builder turns it and the asset's placed
// elements into scene objects.
//
// This file also holds the board layout every level is authored against: for each GridType the number
// of columns and rows, the distance between neighbouring cell centres and the world position of the
// board. CellCentre() is the one function that turns a cell index into a world point; the board grid,
// the level builder and the solution path all go through it, so a cell drawn in a level file and the
// cell generated at level start are the same place.
//
// Board convention: column x runs along world +x (x = 0 is the west column), row y along world +z
// (y = 0 is the south row). A board of c columns has its cells at spacing × (x − c div 2) from the board
// position, so even sizes are not centred on it (6 columns lie at −3 … +2 spacings); the board position
// of each size shifts the board so that the cells as a whole are centred on the world origin.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace game {

// Board size of a level; the values are the ones stored in level files.
enum class GridType : int { grid6_6 = 0, grid7_6 = 1, grid7_7 = 2, grid8_7 = 3, grid8_8 = 4, grid9_9 = 5 };
// Floor skin.
enum class GridTexture : int { chess = 0, wooden = 1, blue = 2 };
// Wall skin.
enum class GridWallTexture : int { orange = 0, yellow = 1, brown = 2 };

// Size, spacing and placement of the board for one GridType.
struct BoardLayout {
  int columns = 0;
  int rows = 0;
  float spacing = 1.0f;       // distance between neighbouring cell centres, world units
  engine::Vec3 position{};    // world position of the board object (the cells' parent)
};

// The layout for `type`; empty for a value outside the table.
std::optional<BoardLayout> BoardLayoutOf(GridType type);

// World position of the centre of cell (x, y) on the board of `type`, at floor height 0. Cells outside
// the board are extrapolated on the same lattice; a `type` outside the table gives the world origin.
engine::Vec3 CellCentre(GridType type, int x, int y);

// Names as written in level files ("grid6_6", "wooden", "brown"); "?" for values outside the tables.
std::string_view GridTypeName(GridType type);
std::string_view GridTextureName(GridTexture texture);
std::string_view GridWallTextureName(GridWallTexture texture);

// Accept the member name or its integer value ("grid7_7" or "2"); empty when neither matches.
std::optional<GridType> ParseGridType(std::string_view text);
std::optional<GridTexture> ParseGridTexture(std::string_view text);
std::optional<GridWallTexture> ParseGridWallTexture(std::string_view text);

// A start mark: where a character is put at level start and which way it faces.
struct LevelMark {
  engine::Vec3 position{};
  engine::Quat rotation{};
};

struct LevelData {
  engine::Color gridColor{0, 0, 0, 0};       // colour of the scene's main directional light
  std::vector<engine::Vec3> powerUpPoints;   // cell centres where power-ups may appear
  int enemyMoveStep = 2;                     // cells the chaser may walk per counted swipe
  GridType selectGridType = GridType::grid6_6;
  GridTexture floorTexture = GridTexture::chess;
  GridWallTexture wallTexture = GridWallTexture::orange;
  int timeToComplete = 60;                   // countdown length, seconds
  int levelMoves = 10;                       // move budget
  // The fewest counted swipes that win, as the level checker's search found it; empty when the file
  // gives none (the game can then work it out itself).
  std::optional<int> par;
  LevelMark playerPosition;                  // the player's start mark
  LevelMark enemyPosition;                   // the chaser's start mark
  // The solution path: playerPos[i] is the i-th resting place of the authored solution (the last one is
  // the exit cell) and playerRotation[i] the facing taken on the leg towards it. Same length.
  std::vector<engine::Vec3> playerPos;
  std::vector<engine::Quat> playerRotation;
  std::string description;                   // introduction text (shown on level 1)
};

}  // namespace game
