// Meshes: the shapes the renderer draws, built by code at start-up.
//
// Every mesh is a list of triangles with positions, normals and texture coordinates, in a unit space the
// scene scales: boxes span -0.5..0.5 on each axis (so an object scaled to a size shows that size, centred
// on its origin), flat shapes lie in x–y facing -z (sprites) or in x–z (shadows). The board's pieces have
// their own shapes — steps for the stairs, spikes on the trap plate, a knob on the door leaf — and any
// name the renderer does not know is drawn as a box, reported once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace render {

struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

// The mesh of a name: "cube", "block", "wall", "floor", "quad", "plane", "sphere", "bead" (a coarse sphere for
// small parts), "cylinder", "cone",
// "disc", "trap", "door", "stairs". `known` (if given) says whether the name was one of them.
MeshData BuildMesh(std::string_view name, bool* known = nullptr);

// Pieces other builders reuse.
void AddBox(MeshData& mesh, float x0, float y0, float z0, float x1, float y1, float z1);
void AddSphere(MeshData& mesh, float radius, int slices, int stacks);
void AddCylinder(MeshData& mesh, float radiusBottom, float radiusTop, float y0, float y1, int slices);

}  // namespace render
