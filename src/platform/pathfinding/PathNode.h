// What the path-finder needs to know about one cell of a board, and the diagonal-move modes.
//
// A grid reads its cells either through IPathNode (the game's own cell objects implement it) or from
// PathNodeData records it owns itself. Either way the grid reads them only on the main thread (when a
// request is made and when its answer is delivered), never from a worker thread, so an implementation
// needs no locking.
//
// The grid keeps a frozen copy of what its searches read (walkability, weighting, diagonal mode) and
// re-reads a cell only when told that it changed: a node calls PathNodeChanged() (on the main thread)
// after any change to those three, and the grid's next snapshot takes the new values in. That is what
// lets a request on an unchanged board cost nothing per cell. A change that is not reported is not seen
// by requests (debug builds assert on it when a request is made). The world position is read afresh for
// every answer and needs no report. A node reports to the grid that bound it last; a node no grid has
// bound, or whose grid is gone, reports to nobody.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Math.h"

namespace engine {

// Mode of a whole request (or the grid-wide default for requests that name none).
// Diagonal: a path may also step to the four corner neighbours, but never cuts a corner, i.e. a
// diagonal step needs both cells it squeezes past to be walkable. NoDiagonal: edge neighbours only.
enum class DiagonalMode { Diagonal, NoDiagonal };

// Per-cell mode: how diagonal steps *out of* this cell are treated. It can only narrow a Diagonal request
// (NoDiagonal here forbids diagonal steps leaving this cell); a NoDiagonal request stays four-way whatever
// the cells say, so a four-way chase is never affected by per-cell settings. Diagonal therefore behaves
// like UseGridSetting; it exists so that a cell can state its mode explicitly.
enum class NodeDiagonalMode { UseGridSetting, Diagonal, NoDiagonal };

inline constexpr float kMaxWeighting = 1e9f;

// Where a node's change reports go: the cells a grid must read again (main thread only; PathGrid.cpp).
struct PathNodeChanges;

class IPathNode {
 public:
  IPathNode() = default;
  // A copy is a new node that no grid has bound. Nodes are not assigned: a node keeps the binding
  // (and so the cell) it was built for.
  IPathNode(const IPathNode&) {}
  IPathNode& operator=(const IPathNode&) = delete;
  virtual ~IPathNode() = default;
  virtual bool IsWalkable() const = 0;
  // Extra cost of entering the cell, >= 0 (negative and not-a-number values count as 0; no value counts
  // for more than kMaxWeighting).
  virtual float Weighting() const = 0;
  virtual Vec3 WorldPosition() const = 0;
  virtual NodeDiagonalMode DiagonalMode() const = 0;

 protected:
  // Reports that IsWalkable, Weighting or DiagonalMode may now answer differently.
  void PathNodeChanged();

 private:
  friend class PathGrid;
  std::weak_ptr<PathNodeChanges> changes_;
  int32_t cellNumber_ = -1;  // where the binding grid keeps this node; -1: bound at more than one cell
};

// One cell of a grid that keeps its cells itself (PathGrid::SetSize).
struct PathNodeData {
  bool walkable = true;
  float weighting = 0;
  NodeDiagonalMode diagonalMode = NodeDiagonalMode::UseGridSetting;
  Vec3 worldPosition;
  bool operator==(const PathNodeData&) const = default;
};

}  // namespace engine
