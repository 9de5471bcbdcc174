// A found path: the cells to walk in order, node 0 being the start cell and the last node the end cell.
//
// Each node carries the cell's index and, read from the cell on the main thread when the answer was
// delivered, its world position and walkability. A Path is a plain value: the pointer a path callback
// receives is valid only during the callback, so a receiver that wants to keep the path copies it.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/pathfinding/GridIndex.h"

namespace engine {

struct PathNodeInfo {
  GridIndex index;
  Vec3 worldPosition;
  bool walkable = true;
  bool operator==(const PathNodeInfo&) const = default;
};

class Path {
 public:
  Path() = default;
  explicit Path(std::vector<PathNodeInfo> nodes) : nodes_(std::move(nodes)) {}

  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  const PathNodeInfo& Node(int i) const {
    assert(i >= 0 && i < NodeCount());
    return nodes_[static_cast<size_t>(i)];
  }
  GridIndex Index(int i) const { return Node(i).index; }
  Vec3 WorldPosition(int i) const { return Node(i).worldPosition; }
  bool IsWalkable(int i) const { return Node(i).walkable; }
  const std::vector<PathNodeInfo>& Nodes() const { return nodes_; }

 private:
  std::vector<PathNodeInfo> nodes_;
};

}  // namespace engine
