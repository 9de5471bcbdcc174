// PathGrid: cells, snapshots, the request queue and the worker pool. See PathGrid.h for the contract.
//
// [SECTION] defaults and checks
// [SECTION] building and cells
// [SECTION] requests and delivery
// [SECTION] worker threads
#include "platform/pathfinding/PathGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/PlainText.h"

namespace engine {

// [SECTION] defaults and checks

// The cells a grid must read again before its next snapshot. Main thread only, like the nodes.
struct PathNodeChanges {
  // Mark leaves repeats in place, and they count towards `cap`. Reading one cell twice in
  // Snapshot() only stores the same current value again.
  std::vector<int32_t> cells;  // cell numbers, possibly repeated
  bool all = false;            // too many to list, or a node bound at several cells: read every cell
  size_t cap = 0;              // beyond this many, reading everything is as cheap

  // Once `all` is set, later marks are ignored until Clear, because a full read covers them. With
  // cap 100, the first 100 marks are listed and the 101st empties the list and sets `all`. A
  // negative cell number sets `all` at once.
  void Mark(int32_t cell) {
    if (all) return;
    if (cell < 0 || cells.size() >= cap) {
      all = true;
      cells.clear();
      return;
    }
    cells.push_back(cell);
  }
  bool empty() const { return !all && cells.empty(); }
  void Clear() {
    all = false;
    cells.clear();
  }
};

void IPathNode::PathNodeChanged() {
  // lock() yields null for a node that was never bound and for one whose record has been dropped
  // by its grid, so both cases end here without an effect.
  if (std::shared_ptr<PathNodeChanges> changes = changes_.lock()) changes->Mark(cellNumber_);
}

namespace {

PathThreading& DefaultThreadingValue() {
  // A function-local static is built on first use, so the default can be set or read during
  // start-up without depending on initialisation order across source files.
  static PathThreading value = PathThreading::Deterministic;
  return value;
}

PathThreading Effective(PathThreading wanted) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // The replacement happens when a grid is constructed, not when the default is stored.
  // DefaultThreading() can therefore still answer Workers while the grids made from it report
  // Immediate.
  if (wanted == PathThreading::Workers) return PathThreading::Immediate;
#endif
  return wanted;
}

float SanitisedWeighting(float weighting) {
  if (!(weighting > 0)) return 0;  // negative and not-a-number
  // Infinity passes the test above and is cut to kMaxWeighting here, so the result is a finite
  // number from 0 to 1e9 for every input.
  return std::min(weighting, kMaxWeighting);
}

std::string Piece(std::string_view text) { return std::string(text); }
std::string Piece(GridIndex index) { return "(" + std::to_string(index.x) + ", " + std::to_string(index.y) + ")"; }
// The constraint keeps string literals out of this template; they convert to string_view and take
// the first overload instead.
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
std::string Piece(Number value) {
  if constexpr (std::is_integral_v<Number>) return std::to_string(value);
  else return NumberText(value);
}

// A log line from its pieces: texts, numbers (as a stream writes them) and grid indices ("(x, y)").
template <typename... Parts>
std::string Text(const Parts&... parts) {
  // The fold starts from an empty string, so each piece is appended from left to right, and a call
  // without parts gives an empty text.
  return (std::string() + ... + Piece(parts));
}

}  // namespace

void PathGrid::SetDefaultThreading(PathThreading threading) { DefaultThreadingValue() = threading; }
PathThreading PathGrid::DefaultThreading() { return DefaultThreadingValue(); }

PathGrid::PathGrid(PathGridSettings settings)
    : threading_(Effective(settings.threading.value_or(DefaultThreadingValue()))),
      workerCount_(std::clamp(settings.workerCount, 1, 8)),
      diagonalMode_(settings.diagonalMode),
      weightingInfluence_(settings.weightingInfluence) {
  // The record exists from construction on, and Reset replaces it without ever leaving it null.
  // MarkChanged and Snapshot rely on that and dereference it unchecked.
  changes_ = std::make_shared<PathNodeChanges>();
  if (workerCount_ != settings.workerCount) {
    Log::Warning(Text("PathGrid: worker count ", settings.workerCount, " is outside 1..8; using ", workerCount_));
  }
  // Written as a negated comparison because every comparison with not-a-number is false, so
  // `weightingInfluence_ < 0` would let it through. The isfinite test catches positive infinity.
  if (!(weightingInfluence_ >= 0) || !std::isfinite(weightingInfluence_)) {
    Log::Warning(Text("PathGrid: weighting influence ", settings.weightingInfluence,
                      " is not a finite value >= 0; using 1"));
    weightingInfluence_ = 1;
  }
}

PathGrid::~PathGrid() {
  // Cancelling first empties the queue and drops the callbacks. StopWorkers then has to wait only
  // for searches already in hand, whose results are discarded.
  CancelAll();
  StopWorkers();
}

bool PathGrid::CheckSize(const char* operation, int width, int height) {
  // The side checks come first, and the product is taken in 64 bits. 2048 x 2048 is exactly
  // 4194304 cells and passes; 2049 x 2048 keeps both sides in range but is refused for its 4196352
  // cells.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      static_cast<long long>(width) * height > kMaxCells) {
    Log::Error(Text("PathGrid::", operation, ": size ", width, " x ", height, " is not between 1 x 1 and ",
                    kMaxSide, " x ", kMaxSide, " (at most ", kMaxCells, " cells); the grid is not ready"));
    return false;
  }
  return true;
}

bool PathGrid::CheckIndex(const char* operation, GridIndex index) const {
  // Checked before Contains so that a grid without a size gets its own message; with width 0,
  // every index would otherwise be reported as outside.
  if (!ready()) {
    Log::Error(Text("PathGrid::", operation, ": the grid has not been built (index ", index, ")"));
    return false;
  }
  if (!Contains(index)) {
    Log::Error(Text("PathGrid::", operation, ": index ", index, " is outside the ", width_, " x ", height_, " grid"));
    return false;
  }
  return true;
}

// [SECTION] building and cells

void PathGrid::Reset(int width, int height) {
  // Pending requests must go before the cells do: MakePath looks up a route in the current cells,
  // so an old route delivered after a rebuild would index the wrong board.
  CancelAll();
  width_ = width;
  height_ = height;
  owned_.clear();
  bound_.clear();
  // Dropping the old record makes the weak pointers in previously bound nodes expire. Without a
  // new one, a node of the old board could mark a cell number that does not exist on this one.
  changes_ = std::make_shared<PathNodeChanges>();
  // Only the grid's own reference is released. A worker still searching holds the snapshot through
  // its job.
  snapshot_.reset();
  snapshotsMade_ = 0;
}

bool PathGrid::SetSize(int width, int height) {
  // The old board is gone even when the new size is then refused. The width stays 0 until the
  // cells are in place, so ready() is false at each early return.
  Reset(0, 0);
  if (!CheckSize("SetSize", width, height)) return false;
  owned_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      owned_[static_cast<size_t>(y * width + x)].worldPosition = Vec3(static_cast<float>(x), 0, static_cast<float>(y));
    }
  }
  width_ = width;
  height_ = height;
  // A quarter of the cells may be listed before a full read takes over: 100 entries on a 20 x 20
  // grid. Below 4 cells the cap is 0, and the first change already asks for a full read.
  changes_->cap = owned_.size() / 4;
  return true;
}

bool PathGrid::Build(int width, int height, const std::function<IPathNode*(GridIndex)>& cellAt) {
  Reset(0, 0);
  if (!CheckSize("Build", width, height)) return false;
  if (!cellAt) {
    Log::Error("PathGrid::Build: no cell source was given; the grid is not ready");
    return false;
  }
  // Nodes are collected in a local vector first, so a missing cell, even the last one, leaves no
  // node bound to this grid.
  std::vector<IPathNode*> cells(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      IPathNode* node = cellAt(GridIndex(x, y));
      if (node == nullptr) {
        Log::Error(Text("PathGrid::Build: there is no cell at ", GridIndex(x, y), " of the ", width, " x ", height,
                        " grid; the grid is not ready"));
        return false;
      }
      cells[static_cast<size_t>(y * width + x)] = node;
    }
  }
  bound_ = std::move(cells);
  width_ = width;
  height_ = height;
  changes_->cap = bound_.size() / 4;
  for (size_t i = 0; i < bound_.size(); ++i) {
    IPathNode& node = *bound_[i];
    // Reset made a fresh record for this build, so a match can only come from an earlier turn of
    // this loop. A node returned for cells 4 and 9 gets number 4 first, then -1, and its reports
    // then make the grid read every cell.
    const bool again = node.changes_.lock() == changes_;  // the same node at an earlier cell of this grid
    node.changes_ = changes_;
    node.cellNumber_ = again ? -1 : static_cast<int32_t>(i);
  }
  return true;
}

void PathGrid::Clear() { Reset(0, 0); }

PathNodeData PathGrid::ReadCell(GridIndex index) const {
  // Cells lie row by row: on a grid 10 wide, index (3, 2) is cell 2 * 10 + 3 = 23. Callers must
  // have checked the index, since nothing here does.
  const size_t i = static_cast<size_t>(index.y * width_ + index.x);
  if (!bound_.empty()) {
    const IPathNode& node = *bound_[i];
    return PathNodeData{node.IsWalkable(), SanitisedWeighting(node.Weighting()), node.DiagonalMode(),
                        node.WorldPosition()};
  }
  return owned_[i];
}

// Gate for all the setters: it returns the cell to change, or null after logging why it may not be
// changed. The pointer is meant for immediate use, as a rebuild empties `owned_`.
PathNodeData* PathGrid::OwnedCell(const char* operation, GridIndex index) {
  if (!CheckIndex(operation, index)) return nullptr;
  if (!bound_.empty()) {
    Log::Error(Text("PathGrid::", operation, ": the grid reads its cells through their path nodes; change the cell at ",
                    index, " itself"));
    return nullptr;
  }
  return &owned_[static_cast<size_t>(index.y * width_ + index.x)];
}

void PathGrid::MarkChanged(GridIndex index) { changes_->Mark(index.y * width_ + index.x); }

bool PathGrid::IsWalkable(GridIndex index) const { return CheckIndex("IsWalkable", index) && ReadCell(index).walkable; }
float PathGrid::Weighting(GridIndex index) const { return CheckIndex("Weighting", index) ? ReadCell(index).weighting : 0; }
NodeDiagonalMode PathGrid::NodeMode(GridIndex index) const {
  return CheckIndex("NodeMode", index) ? ReadCell(index).diagonalMode : NodeDiagonalMode::UseGridSetting;
}
Vec3 PathGrid::WorldPosition(GridIndex index) const {
  return CheckIndex("WorldPosition", index) ? ReadCell(index).worldPosition : Vec3{};
}

void PathGrid::SetWalkable(GridIndex index, bool walkable) {
  PathNodeData* cell = OwnedCell("SetWalkable", index);
  // Setting the value a cell already has marks nothing, so the current snapshot stays shared and
  // the next request copies nothing.
  if (cell == nullptr || cell->walkable == walkable) return;
  cell->walkable = walkable;
  MarkChanged(index);
}

void PathGrid::SetWeighting(GridIndex index, float weighting) {
  if (!std::isfinite(weighting)) {
    Log::Error(Text("PathGrid::SetWeighting: weighting ", weighting, " at ", index, " is not a finite number; ignored"));
    return;
  }
  PathNodeData* cell = OwnedCell("SetWeighting", index);
  if (cell == nullptr) return;
  if (weighting < 0) {
    Log::Warning(Text("PathGrid::SetWeighting: weighting ", weighting, " at ", index, " is negative; using 0"));
  }
  const float sanitised = SanitisedWeighting(weighting);
  // The comparison uses the cleaned value, because that is what the cell stores. Setting -2 on a
  // cell at 0 warns but marks no change; setting 5e9 stores 1e9.
  if (cell->weighting == sanitised) return;
  cell->weighting = sanitised;
  MarkChanged(index);
}

void PathGrid::SetNodeMode(GridIndex index, NodeDiagonalMode mode) {
  PathNodeData* cell = OwnedCell("SetNodeMode", index);
  if (cell == nullptr || cell->diagonalMode == mode) return;
  cell->diagonalMode = mode;
  MarkChanged(index);
}

void PathGrid::SetWorldPosition(GridIndex index, Vec3 position) {
  // No change is marked because snapshots hold no positions. MakePath reads the position at
  // delivery, so even a request already pending gets the new one.
  if (PathNodeData* cell = OwnedCell("SetWorldPosition", index)) cell->worldPosition = position;
}

SnapshotCell PathGrid::ReadSnapshotCell(size_t i) const {
  if (!bound_.empty()) {
    // Only what a search reads: a cell's world position (a transform to compose) is left alone.
    const IPathNode& node = *bound_[i];
    // The influence is multiplied in here, so searches see the final cost: weighting 3 with
    // influence 0.5 is stored as 1.5. UseGridSetting and Diagonal both become true, as only
    // NoDiagonal restricts a cell.
    return SnapshotCell{SanitisedWeighting(node.Weighting()) * weightingInfluence_, node.IsWalkable(),
                        node.DiagonalMode() != NodeDiagonalMode::NoDiagonal};
  }
  const PathNodeData& cell = owned_[i];
  return SnapshotCell{cell.weighting * weightingInfluence_, cell.walkable, cell.diagonalMode != NodeDiagonalMode::NoDiagonal};
}

std::shared_ptr<const GridSnapshot> PathGrid::Snapshot() const {
  if (!ready()) return nullptr;
  PathNodeChanges& changes = *changes_;
  if (snapshot_ && changes.empty()) {
#ifndef NDEBUG
    // A cell that changed without reporting it would be searched as it was: catch it where it happens.
    for (size_t i = 0; i < snapshot_->cells.size(); ++i) {
      // This must compute cells exactly as the snapshot did, hence the shared ReadSnapshotCell. It
      // visits every cell, so debug builds pay per request what release builds avoid.
      assert(ReadSnapshotCell(i) == snapshot_->cells[i] && "a path node changed without calling PathNodeChanged()");
    }
#endif
    return snapshot_;
  }
  // The last snapshot may be in a worker's hands: it is copied, never changed.
  std::shared_ptr<GridSnapshot> snapshot;
  if (snapshot_ && !changes.all) {
    // The copy carries over all unreported cells, and only the listed ones are read again. A full
    // read is needed for the first snapshot after a build and whenever `all` is set.
    snapshot = std::make_shared<GridSnapshot>(*snapshot_);
    for (int32_t cell : changes.cells) snapshot->SetCell(cell, ReadSnapshotCell(static_cast<size_t>(cell)));
  } else {
    snapshot = std::make_shared<GridSnapshot>();
    snapshot->width = width_;
    snapshot->height = height_;
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    snapshot->cells.resize(count);
    for (size_t i = 0; i < count; ++i) snapshot->cells[i] = ReadSnapshotCell(i);
    snapshot->Link();
  }
  // Cleared only after the cells were read. From here on the record lists differences from the
  // snapshot stored on the next line, which is what makes the early return above valid.
  changes.Clear();
  snapshot_ = std::move(snapshot);
  ++snapshotsMade_;
  return snapshot_;
}

// [SECTION] requests and delivery

Path PathGrid::MakePath(const std::vector<GridIndex>& route) const {
  std::vector<PathNodeInfo> nodes;
  nodes.reserve(route.size());
  // Only what a path node carries: a node's weighting and diagonal mode are not asked for.
  for (GridIndex index : route) {
    const size_t i = static_cast<size_t>(index.y) * static_cast<size_t>(width_) + static_cast<size_t>(index.x);
    if (!bound_.empty()) {
      const IPathNode& node = *bound_[i];
      // Walkability here is the cell's state at delivery, not the one searched. A cell blocked
      // after the request was made can therefore appear in a Found path as unwalkable.
      nodes.push_back(PathNodeInfo{index, node.WorldPosition(), node.IsWalkable()});
    } else {
      nodes.push_back(PathNodeInfo{index, owned_[i].worldPosition, owned_[i].walkable});
    }
  }
  return Path(std::move(nodes));
}

void PathGrid::Deliver(const PathCallback& callback, PathStatus status, const std::vector<GridIndex>& route) const {
  if (status == PathStatus::Found) {
    // The Path lives on this stack frame, so a callback that wants to keep it must copy it.
    const Path path = MakePath(route);
    callback(&path, status);
  } else {
    callback(nullptr, status);
  }
}

PathRequestId PathGrid::FindPath(GridIndex start, GridIndex goal, PathCallback callback) {
  return FindPath(start, goal, diagonalMode_, std::move(callback));
}

PathRequestId PathGrid::FindPath(GridIndex start, GridIndex goal, DiagonalMode mode, PathCallback callback) {
  if (!callback) {
    Log::Error(Text("PathGrid::FindPath: request from ", start, " to ", goal, " has no callback; ignored"));
    // Ids start at 1, so 0 never names a request and passing it to Cancel does nothing.
    return 0;
  }
  const PathRequestId id = nextId_++;
  if (!ready()) {
    Log::Warning(Text("PathGrid::FindPath: the grid is not ready; request from ", start, " to ", goal, " has no path"));
    // This answer comes inside FindPath in every threading mode, before the caller has received
    // the id.
    callback(nullptr, PathStatus::GridNotReady);
    return id;
  }

  auto job = std::make_shared<Job>();
  job->start = start;
  job->goal = goal;
  job->mode = mode;
  if (!Contains(start) || !Contains(goal)) {
    Log::Warning(Text("PathGrid::FindPath: ", Contains(start) ? "end " : "start ", Contains(start) ? goal : start,
                      " is outside the ", width_, " x ", height_, " grid"));
    job->status = PathStatus::InvalidIndex;
    // Requests settled without a search carry no snapshot, so `done` must be tested before
    // job->snapshot is dereferenced. Outside Immediate mode they still queue in `pending_` and are
    // answered in their turn.
    job->done = true;
  } else if (start == goal) {
    job->status = PathStatus::StartIsGoal;
    job->done = true;
  } else {
    job->snapshot = Snapshot();
  }

  if (threading_ == PathThreading::Immediate) {
    if (!job->done) job->status = mainSearch_.Search(*job->snapshot, start, goal, mode, job->route);
    Deliver(callback, job->status, job->route);
    return id;
  }

  if (threading_ == PathThreading::Workers && !job->done) {
    // Threads are started by the first request that needs a search, so a grid that never makes one
    // has no threads.
    StartWorkers();
    if (workers_.empty()) {
      // No thread could be started: answer on the main thread from now on rather than never.
      threading_ = PathThreading::Deterministic;
    } else {
      std::lock_guard lock(mutex_);
      // The job pointer is copied, not moved, because `pending_` takes its own reference below. A
      // worker may finish the job before that happens; this is harmless, as workers never look at
      // `pending_`.
      work_.push_back(job);
      wake_.notify_one();
    }
  }
  pending_.push_back(Pending{id, std::move(callback), std::move(job)});
  return id;
}

PathResult PathGrid::FindPathSync(GridIndex start, GridIndex goal) const { return FindPathSync(start, goal, diagonalMode_); }

PathResult PathGrid::FindPathSync(GridIndex start, GridIndex goal, DiagonalMode mode) const {
  PathResult result;
  if (!ready()) {
    Log::Warning(Text("PathGrid::FindPathSync: the grid is not ready; search from ", start, " to ", goal, " has no path"));
    return result;
  }
  std::vector<GridIndex> route;
  if (!Contains(start) || !Contains(goal)) {
    result.status = PathStatus::InvalidIndex;  // the search itself answers it; no snapshot needed
  } else {
    result.status = mainSearch_.Search(*Snapshot(), start, goal, mode, route);
  }
  if (result.status == PathStatus::Found) result.path = MakePath(route);
  return result;
}

void PathGrid::Cancel(PathRequestId id) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
  if (it == pending_.end()) return;
  {
    std::lock_guard lock(mutex_);
    // The flag covers a job a worker has already taken, and the erase covers one still queued.
    // Doing both under one lock leaves no moment in which the job escapes both.
    it->job->cancelled = true;
    std::erase(work_, it->job);
  }
  pending_.erase(it);
}

void PathGrid::CancelAll() {
  {
    std::lock_guard lock(mutex_);
    for (Pending& p : pending_) p.job->cancelled = true;
    work_.clear();
  }
  pending_.clear();
}

void PathGrid::Upkeep() {
  // Requests made by the callbacks below wait for the next upkeep.
  const PathRequestId last = nextId_ - 1;
  int delivered = 0;
  // The queue is looked at afresh on each turn, because a callback may cancel requests or rebuild
  // the grid and so empty it.
  while (!pending_.empty() && pending_.front().id <= last) {
    if (threading_ == PathThreading::Workers) {
      // With 2 workers at most 2 answers go out per call, and answers that needed no search count
      // too. This spreads callback work over frames.
      if (delivered == workerCount_) break;
      std::lock_guard lock(mutex_);
      // The lock ends with this block, so workers are not held up while the callback runs, and a
      // callback may call FindPath or Cancel, which take the same mutex.
      if (!pending_.front().job->done) break;  // answers never overtake each other
    }
    // Taken off the queue before the callback runs, since the callback may add to or clear
    // `pending_`. The local copy keeps the callback and the job alive meanwhile.
    Pending next = std::move(pending_.front());
    pending_.pop_front();
    Job& job = *next.job;
    // In Workers mode an unfinished job has already ended the loop, so this search runs only for
    // Deterministic grids.
    if (!job.done) {
      job.status = mainSearch_.Search(*job.snapshot, job.start, job.goal, job.mode, job.route);
      job.done = true;
    }
    ++delivered;
    // Once `done` was seen under the lock the worker no longer touches the job.
    Deliver(next.callback, job.status, job.route);
  }
}

void PathGrid::AnswerAll() {
  const PathRequestId last = nextId_ - 1;
  while (!pending_.empty() && pending_.front().id <= last) {
    Pending next = std::move(pending_.front());
    pending_.pop_front();
    Job& job = *next.job;
    bool done = false;
    {
      std::lock_guard lock(mutex_);
      done = job.done;
      if (!done) {
        // A worker that has the job in hand sees `cancelled` and drops its result.
        job.cancelled = true;
        // Taking the job off the queue spares a worker from repeating a search that is about to
        // run here.
        std::erase(work_, next.job);
      }
    }
    if (!done) {
      // Searching outside the lock lets workers go on with later requests. Writing the job without
      // the lock is sound because a worker that sees `cancelled` writes nothing to it.
      job.status = mainSearch_.Search(*job.snapshot, job.start, job.goal, job.mode, job.route);
      job.done = true;
    }
    Deliver(next.callback, job.status, job.route);
  }
}

// [SECTION] worker threads

void PathGrid::StartWorkers() {
  if (!workers_.empty()) return;
  try {
    for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { WorkerLoop(); });
  } catch (const std::system_error& error) {
    Log::Error(Text("PathGrid: could not start path-finding worker threads (", error.what(),
                    "); searching on the main thread instead"));
    // Some threads may have started before the failure. They are joined and the list is emptied,
    // which is how FindPath learns that it must fall back to Deterministic.
    StopWorkers();
  }
}

void PathGrid::StopWorkers() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a worker between testing its wait condition and falling asleep
    // cannot miss the wake-up that follows.
    stopping_ = true;
  }
  wake_.notify_all();
  // The mutex must not be held here: a worker needs it to wake up or to finish its current job,
  // and join would wait forever.
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  std::lock_guard lock(mutex_);
  // Reset only after every thread has been joined, so that workers started later do not quit at
  // once.
  stopping_ = false;
}

void PathGrid::WorkerLoop() {
  // Each worker has its own search object and route buffer, kept from job to job, so searches can
  // run side by side without sharing `mainSearch_`.
  PathSearch search;
  std::vector<GridIndex> route;
  while (true) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
      // Stopping wins over queued work: a worker leaves even when jobs remain in `work_`.
      if (stopping_) return;
      job = std::move(work_.front());
      work_.pop_front();
    }
    // start, goal, mode and snapshot were written before the job was queued and never change.
    const PathStatus status = search.Search(*job->snapshot, job->start, job->goal, job->mode, route);
    std::lock_guard lock(mutex_);
    if (job->cancelled) continue;
    job->status = status;
    // Copied rather than moved, so the local buffer keeps its storage for the next search.
    job->route = route;
    // Status, route and `done` change under one lock, so a main thread that sees `done` under the
    // mutex also sees the finished result.
    job->done = true;
  }
}

}  // namespace engine
