// PathGrid: a board of path-finding cells and the asynchronous path requests made against it.
//
// Building: SetSize(width, height) gives a grid that keeps its own cells (all walkable, weighting 0,
// grid-wide diagonal mode, world position (x, 0, y)) and lets them be changed through the setters;
// Build(width, height, cellAt) gives a grid that reads the game's cell objects through IPathNode. Until
// one of them succeeds the grid is not ready, and every request is answered at once with GridNotReady
// (and a warning). Building again, or Clear(), cancels every pending request.
//
// Requests: FindPath(start, goal[, mode], callback) freezes the cells as they are at that moment (a
// snapshot: later changes to the grid never affect the answer) and answers through
// callback(path, status). Requests on an unchanged grid share one snapshot and pay nothing per cell for
// it: the grid learns of changes from its own setters and from its nodes' PathNodeChanged reports
// (PathNode.h), and the next request copies the last snapshot and reads again only the cells reported.
// A snapshot once handed to a search is never changed, so worker threads read it without locks. `path` points to a Path when the status is Found and is null otherwise; it is
// valid only during the callback. Callbacks always run on the main thread:
//   Workers        a small pool of threads searches; Upkeep() hands out finished answers in request
//                  order, at most one per worker thread per call (an answer not finished yet holds back
//                  the ones behind it, so answers never overtake each other).
//   Deterministic  nothing runs in the background; the next Upkeep() searches and answers every request
//                  made before it, in request order. Requests made by those callbacks wait for the
//                  following Upkeep(). Tests and the headless driver use this mode.
//   Immediate      the callback runs inside FindPath, before it returns (builds without threads).
// The owner calls Upkeep() once per frame. Cancel(id) and CancelAll() drop requests silently: a
// cancelled request's callback never runs, and none runs after the grid is destroyed (the destructor
// cancels everything and joins the worker threads). A callback must not destroy the grid that calls it.
//
// The start cell of a request may be unwalkable (the chaser stands on it); the goal must be walkable,
// otherwise the answer is NoPath. Details of the search (costs, heuristic, which of several equally short
// routes) are in PathSearch.h.
//
// All methods are for the main thread only; the worker threads see nothing but snapshots.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Math.h"
#include "platform/pathfinding/GridIndex.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathNode.h"
#include "platform/pathfinding/PathSearch.h"

namespace engine {

enum class PathThreading { Workers, Deterministic, Immediate };

struct PathGridSettings {
  // Empty: the process-wide default (PathGrid::SetDefaultThreading), Deterministic unless a front end
  // says otherwise. Builds without threads turn Workers into Immediate.
  std::optional<PathThreading> threading;
  int workerCount = 2;                                  // Workers only; 1..8
  DiagonalMode diagonalMode = DiagonalMode::Diagonal;  // used by requests that name no mode
  float weightingInfluence = 1;                         // multiplies every cell's weighting; >= 0
};

using PathCallback = std::function<void(const Path* path, PathStatus status)>;
using PathRequestId = uint64_t;

// The answer of a synchronous search: `path` is set exactly when the status is Found.
struct PathResult {
  PathStatus status = PathStatus::GridNotReady;
  std::optional<Path> path;
};

class PathGrid {
 public:
  static constexpr int kMaxSide = 32767;        // indices are 16-bit
  static constexpr int kMaxCells = 1 << 22;     // a sanity bound on memory, far above any board

  explicit PathGrid(PathGridSettings settings = {});
  ~PathGrid();
  PathGrid(const PathGrid&) = delete;
  PathGrid& operator=(const PathGrid&) = delete;

  // Threading mode of grids created from now on whose settings name none.
  static void SetDefaultThreading(PathThreading threading);
  static PathThreading DefaultThreading();

  // --- building
  // A grid of its own cells. A size outside 1..kMaxSide (or more than kMaxCells cells) is reported,
  // leaves the grid not ready and answers false.
  bool SetSize(int width, int height);
  // A grid reading the cells cellAt(index) returns for every index; they must outlive the grid (or the
  // next Build/SetSize/Clear). A bad size or a missing cell is reported and leaves the grid not ready.
  bool Build(int width, int height, const std::function<IPathNode*(GridIndex)>& cellAt);
  // Back to not ready; pending requests are cancelled.
  void Clear();

  bool ready() const { return width_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(GridIndex index) const { return index.x >= 0 && index.y >= 0 && index.x < width_ && index.y < height_; }
  // True after Build: cells are read through IPathNode and the setters below refuse to change them.
  bool readsCells() const { return !bound_.empty(); }

  // --- cells (an index outside the grid is reported; readers then answer defaults)
  bool IsWalkable(GridIndex index) const;
  float Weighting(GridIndex index) const;
  NodeDiagonalMode NodeMode(GridIndex index) const;
  Vec3 WorldPosition(GridIndex index) const;
  void SetWalkable(GridIndex index, bool walkable);
  // Negative values become 0 (with a warning); not-a-number and infinite values are refused.
  void SetWeighting(GridIndex index, float weighting);
  void SetNodeMode(GridIndex index, NodeDiagonalMode mode);
  void SetWorldPosition(GridIndex index, Vec3 position);

  // --- settings
  PathThreading threading() const { return threading_; }
  int workerCount() const { return workerCount_; }
  DiagonalMode diagonalMode() const { return diagonalMode_; }
  void SetDiagonalMode(DiagonalMode mode) { diagonalMode_ = mode; }
  float weightingInfluence() const { return weightingInfluence_; }

  // --- requests
  PathRequestId FindPath(GridIndex start, GridIndex goal, PathCallback callback);
  PathRequestId FindPath(GridIndex start, GridIndex goal, DiagonalMode mode, PathCallback callback);
  // Searches at once on the calling (main) thread, whatever the threading mode.
  PathResult FindPathSync(GridIndex start, GridIndex goal) const;
  PathResult FindPathSync(GridIndex start, GridIndex goal, DiagonalMode mode) const;
  // Drops a pending request; unknown or already answered ids are ignored.
  void Cancel(PathRequestId id);
  void CancelAll();
  // Requests made and neither answered nor cancelled.
  int pendingCount() const { return static_cast<int>(pending_.size()); }

  // Hands out finished answers (see the threading modes above). Call once per frame.
  void Upkeep();
  // Answers every request made before this call, in request order, in every threading mode: a search
  // that no worker has finished yet is run here, on the main thread, on the request's own snapshot, so
  // the answer is the one the worker would have given. Requests made by these callbacks wait for the
  // next call. For owners that need answers on a fixed rhythm, whatever the frame rate or the mode.
  void AnswerAll();

  // The frozen copy a request made now would search (shared between requests while the cells stay
  // the same). Null when the grid is not ready.
  std::shared_ptr<const GridSnapshot> Snapshot() const;
  // Snapshots made since the grid was built: the first, and one after each batch of changes (for tests
  // and benchmarks of the sharing).
  int snapshotsMade() const { return snapshotsMade_; }

 private:
  // What a worker thread sees of a request. Fields after `snapshot` are written by the worker and read by
  // the main thread, both under mutex_, once `done` is set.
  struct Job {
    GridIndex start, goal;
    DiagonalMode mode = DiagonalMode::NoDiagonal;
    std::shared_ptr<const GridSnapshot> snapshot;
    bool done = false;
    bool cancelled = false;
    PathStatus status = PathStatus::NoPath;
    std::vector<GridIndex> route;
  };
  // Main thread only: the callback never reaches a worker, so it is never destroyed on one.
  struct Pending {
    PathRequestId id;
    PathCallback callback;
    std::shared_ptr<Job> job;
  };

  void Reset(int width, int height);
  bool CheckSize(const char* operation, int width, int height);
  bool CheckIndex(const char* operation, GridIndex index) const;
  PathNodeData* OwnedCell(const char* operation, GridIndex index);
  PathNodeData ReadCell(GridIndex index) const;
  SnapshotCell ReadSnapshotCell(size_t i) const;
  void MarkChanged(GridIndex index);
  Path MakePath(const std::vector<GridIndex>& route) const;
  void Deliver(const PathCallback& callback, PathStatus status, const std::vector<GridIndex>& route) const;
  void StartWorkers();
  void StopWorkers();
  void WorkerLoop();

  int width_ = 0, height_ = 0;
  std::vector<PathNodeData> owned_;  // SetSize grids
  std::vector<IPathNode*> bound_;    // Build grids
  // Cells changed since snapshot_ was made; a new record at every build, so that nodes of an earlier
  // board report to nobody.
  std::shared_ptr<PathNodeChanges> changes_;
  mutable std::shared_ptr<const GridSnapshot> snapshot_;
  mutable int snapshotsMade_ = 0;
  mutable PathSearch mainSearch_;

  PathThreading threading_;
  int workerCount_;
  DiagonalMode diagonalMode_;
  float weightingInfluence_;

  PathRequestId nextId_ = 1;
  std::deque<Pending> pending_;  // request order

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> work_;  // under mutex_
  bool stopping_ = false;                  // under mutex_
  std::vector<std::thread> workers_;
};

}  // namespace engine
