// LevelSolution: the authored solution of the level being played, and its playback.
//
// The waypoint lists are the level record's own (level start points `position` and `rotation` at the
// record's playerPos and playerRotation; nothing is copied). Asking for the solution puts the board back
// to its start: the HUD buttons hide, the chaser's detection and the hero's box switch off, the move
// budget is refilled and both characters stand on their start marks. Five seconds of simulation time
// later the hero walks the solution leg by leg, straight through walls and past the chaser: leg i turns
// it to rotation[i] and moves it to position[i] on a real-time tween (it runs on while the game is
// paused), taking d × 4.5 × f seconds for the first leg and d × 2.5 × f for the others, where d is the
// leg's length and f the simulation length of the frame in which the leg starts, so the pace follows the
// frame rate and the time scale. One second after the last leg the hero is back on its start mark, the
// move history holds only its start entries, detection and the box are on again, any slow is gone and
// play resumes from the start of the level (the countdown is left as it is).
//
// States: Idle -> (DoSolution) Preparing, 5 s -> Walking legs 0 .. n-1 -> Resetting, 1 s -> Idle.
// Nothing stops a playback once started. A level whose solution is empty or has fewer facings than
// waypoints has nothing to play: DoSolution logs that and changes nothing (HasCompleteSolution tells the
// interface to keep the solution button hidden).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace game {

struct LevelData;
class LevelSpawner;
class UIManager;

class LevelSolution : public engine::Component {
 public:
  // The level record's lists (owned by the LevelSpawner's level, which lives as long as the scene).
  std::vector<engine::Vec3>* position = nullptr;
  std::vector<engine::Quat>* rotation = nullptr;
  // Index of the waypoint being walked to.
  int currentTarget = 0;
  // No operation uses it.
  float speed = 20;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> enemy;
  // The level record (the level spawner's); null while absent, looked up again wherever it is needed.
  LevelData* levelData = nullptr;
  engine::Ref<UIManager> UiManager;
  // The HUD's button group, hidden during playback. When the scene leaves it empty, the HUD manager's
  // own button group is taken at start-up.
  engine::Ref<engine::GameObject> hudButtons;

  LevelSolution();

  void Start() override;

  void AssignSolution(std::vector<engine::Vec3>& pos, std::vector<engine::Quat>& rot);
  // Set-up: the board back to its start and ShowSolution scheduled 5 s later.
  void DoSolution();
  // One leg, towards position[currentTarget].
  void ShowSolution();
  // The next leg, or (after the last) ResetPlayerToStartPosition scheduled 1 s later.
  void NextTarget();
  // Back to the start of the level.
  void ResetPlayerToStartPosition();
  // Cut the player's (the chaser's) move history back to its first entry.
  void ResetPlayerData();
  void ResetEnemyData();

  // At least one waypoint and a facing for each.
  bool HasCompleteSolution() const;

  // Where a playback is (the states above).
  enum class Phase { idle, preparing, walking, resetting };
  Phase phase() const { return phase_; }
  std::size_t waypointCount() const { return position ? position->size() : 0; }

 private:
  // levelData when the record is there (found again if absent); null when no level was built.
  LevelData* FindLevelData();

  engine::Ref<LevelSpawner> levelSpawner_;
  Phase phase_ = Phase::idle;
};

}  // namespace game
