/*
 * Builds the renderer's named primitive meshes as vertex and index lists. BuildMesh picks a shape
 * by name, and the Add functions append to the mesh they are given, offsetting their indices by
 * the vertices already there, so compound shapes such as the door are made by calling them
 * repeatedly. Basic shapes fit a unit cube centred on the origin, while the trap's spikes and the
 * door's panels and knobs reach beyond it. Vertices are duplicated wherever normals or texture
 * coordinates differ.
 */
#include "render/Meshes.h"

#include <cmath>
#include <numbers>

namespace render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The points must go round the quad's edge in order, because both triangles share the diagonal
// from point 0 to point 2. The normal is taken as given and not derived from the points.
void AddQuad(MeshData& m, const float (&p)[4][3], float nx, float ny, float nz, const float (&uv)[4][2]) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i < 4; ++i) m.vertices.push_back({p[i][0], p[i][1], p[i][2], nx, ny, nz, uv[i][0], uv[i][1]});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Adds four sloping sides without a base, so the underside is open. Each side has its own three
// vertices, apex included, which keeps the shading flat.
void AddPyramid(MeshData& m, float cx, float cz, float half, float y0, float y1) {
  const float corners[4][2] = {{cx - half, cz - half}, {cx + half, cz - half}, {cx + half, cz + half}, {cx - half, cz + half}};
  for (int i = 0; i < 4; ++i) {
    const float* a = corners[i];
    const float* b = corners[(i + 1) % 4];
    // Face normal from the edge's outward direction and the slope.
    float ex = (a[0] + b[0]) * 0.5f - cx, ez = (a[1] + b[1]) * 0.5f - cz;
    float len = std::sqrt(ex * ex + ez * ez);
    float h = y1 - y0;
    // The normal is perpendicular to the slope: outward by the height, upward by the half width.
    // For half = 0.09 and a height of 3 it is about (0.03 up, 1 outward), nearly horizontal. A
    // `half` of zero would divide by zero here.
    float nx = ex / len * h, nz = ez / len * h, ny = half;
    float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a[0], y0, a[1], nx / nl, ny / nl, nz / nl, 0, 0});
    m.vertices.push_back({b[0], y0, b[1], nx / nl, ny / nl, nz / nl, 1, 0});
    m.vertices.push_back({cx, y1, cz, nx / nl, ny / nl, nz / nl, 0.5f, 1});
    for (uint32_t k : {0u, 1u, 2u}) m.indices.push_back(base + k);
  }
}

MeshData Stairs() {
  MeshData m;
  constexpr int kSteps = 4;
  for (int i = 0; i < kSteps; ++i) {
    const float z0 = -0.5f + static_cast<float>(i) / kSteps;
    const float y1 = -0.5f + static_cast<float>(i + 1) / kSteps;
    AddBox(m, -0.5f, -0.5f, z0, 0.5f, y1, 0.5f);
  }
  return m;
}

MeshData Trap() {
  MeshData m;
  // Spike centres lie at -0.3, 0 and 0.3 on both axes, so with a half width of 0.09 they stay
  // within 0.39 of the centre, inside the plate's 0.5. Their bases sit on its top at y = 0.5.
  AddBox(m, -0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  // The plate is scaled very flat; the spikes stand several plate-heights above it.
  for (int x = 0; x < 3; ++x)
    for (int z = 0; z < 3; ++z) AddPyramid(m, -0.3f + 0.3f * static_cast<float>(x), -0.3f + 0.3f * static_cast<float>(z), 0.09f, 0.5f, 3.5f);
  return m;
}

MeshData Door() {
  MeshData m;
  AddBox(m, -0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  // Two raised panels on each face and a knob, so the leaf reads as a door from either side.
  for (float side : {-1.0f, 1.0f}) {
    // Each panel is centred on the leaf's surface, running from 0.38 to 0.62 on the +z side, so
    // half its depth is sunk in and no gap shows.
    AddBox(m, -0.38f, 0.05f, side * 0.5f - 0.12f, 0.38f, 0.42f, side * 0.5f + 0.12f);
    AddBox(m, -0.38f, -0.42f, side * 0.5f - 0.12f, 0.38f, -0.05f, side * 0.5f + 0.12f);
    // The bounds are chosen per side to keep k0 below k1, since AddBox assigns its normals on the
    // assumption that the first corner is the lower one.
    const float k0 = side > 0 ? 0.5f : -2.0f, k1 = side > 0 ? 2.0f : -0.5f;
    AddBox(m, 0.30f, -0.04f, k0, 0.40f, 0.04f, k1);
  }
  return m;
}

MeshData FlatQuad(bool upright) {
  MeshData m;
  if (upright) {
    const float p[4][3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AddQuad(m, p, 0, 0, -1, uv);
  } else {
    const float p[4][3] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AddQuad(m, p, 0, 1, 0, uv);
  }
  return m;
}

MeshData Disc() {
  MeshData m;
  constexpr int kSlices = 24;
  m.vertices.push_back({0, 0, 0, 0, 1, 0, 0.5f, 0.5f});
  // The rim's first point is repeated at the end, giving 25 rim vertices after the centre, so i +
  // 1 below reaches at most 25 and needs no wrap-around.
  for (int i = 0; i <= kSlices; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / kSlices;
    m.vertices.push_back({0.5f * std::cos(a), 0, 0.5f * std::sin(a), 0, 1, 0, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (uint32_t i = 1; i <= kSlices; ++i) {
    m.indices.push_back(0);
    m.indices.push_back(i);
    m.indices.push_back(i + 1);
  }
  return m;
}

}  // namespace

// Adds 24 vertices and 36 indices; corners are not shared between faces, so each face keeps its
// own normal and full texture square. Expects x0 < x1, y0 < y1 and z0 < z1.
void AddBox(MeshData& m, float x0, float y0, float z0, float x1, float y1, float z1) {
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  {  // +y (top)
    const float p[4][3] = {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    AddQuad(m, p, 0, 1, 0, uv);
  }
  {  // -y
    const float p[4][3] = {{x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}, {x0, y0, z0}};
    AddQuad(m, p, 0, -1, 0, uv);
  }
  {  // -z (front, towards a camera looking along +z)
    const float p[4][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}};
    AddQuad(m, p, 0, 0, -1, uv);
  }
  {  // +z
    const float p[4][3] = {{x1, y0, z1}, {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}};
    AddQuad(m, p, 0, 0, 1, uv);
  }
  {  // -x
    const float p[4][3] = {{x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}};
    AddQuad(m, p, -1, 0, 0, uv);
  }
  {  // +x
    const float p[4][3] = {{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}};
    AddQuad(m, p, 1, 0, 0, uv);
  }
}

// Lays out a grid of (slices + 1) × (stacks + 1) vertices from the bottom pole to the top, 21 × 13
// = 273 for the "sphere" mesh. The extra column repeats the seam so that u can run to 1 instead of
// jumping back to 0. Both counts must be above zero, as they are divisors.
void AddSphere(MeshData& m, float radius, int slices, int stacks) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= stacks; ++j) {
    float v = static_cast<float>(j) / static_cast<float>(stacks);
    float phi = v * kPi;
    for (int i = 0; i <= slices; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(slices);
      float theta = u * 2 * kPi;
      float nx = std::sin(phi) * std::cos(theta), ny = -std::cos(phi), nz = std::sin(phi) * std::sin(theta);
      m.vertices.push_back({nx * radius, ny * radius, nz * radius, nx, ny, nz, u, v});
    }
  }
  const auto row = static_cast<uint32_t>(slices + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(stacks); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(slices); ++i) {
      // `a` and `b` are the same column in neighbouring rows. At the poles a whole row falls on
      // one point, so one triangle of each pair there has practically no area.
      uint32_t a = base + j * row + i, b = a + row;
      for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(k);
    }
}

void AddCylinder(MeshData& m, float r0, float r1, float y0, float y1, int slices) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  // Tilts the side normals by the taper. The cone has r0 = 0.5, r1 = 0 and height 1, so the slope
  // is 0.5 and the unit normal is about 0.89 outward and 0.45 up; equal radii give 0. y0 and y1
  // must differ.
  const float slope = (r0 - r1) / (y1 - y0);
  for (int i = 0; i <= slices; ++i) {
    float u = static_cast<float>(i) / static_cast<float>(slices);
    float a = u * 2 * kPi;
    float c = std::cos(a), s = std::sin(a);
    float nl = std::sqrt(1 + slope * slope);
    m.vertices.push_back({r0 * c, y0, r0 * s, c / nl, slope / nl, s / nl, u, 0});
    m.vertices.push_back({r1 * c, y1, r1 * s, c / nl, slope / nl, s / nl, u, 1});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(slices); ++i) {
    // Bottom and top vertices alternate, so a and a + 1 are one edge of the strip and a + 2 and a
    // + 3 the next.
    uint32_t a = base + 2 * i;
    for (uint32_t k : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) m.indices.push_back(k);
  }
  // Caps.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? y1 : y0, r = cap ? r1 : r0, ny = cap ? 1.0f : -1.0f;
    // A zero radius leaves no cap to draw, as at the cone's tip. Other caps get their own rim
    // vertices because their normals point straight up or down.
    if (r <= 0) continue;
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0, 0, ny, 0, 0.5f, 0.5f});
    for (int i = 0; i <= slices; ++i) {
      float a = static_cast<float>(i) / static_cast<float>(slices) * 2 * kPi;
      m.vertices.push_back({r * std::cos(a), y, r * std::sin(a), 0, ny, 0, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (uint32_t i = 1; i <= static_cast<uint32_t>(slices); ++i)
      for (uint32_t k : {centre, centre + i, centre + i + 1}) m.indices.push_back(k);
  }
}

// Names are matched exactly. An unrecognised or empty name still returns a drawable cube, and the
// caller learns of it through `known`, which may be null.
MeshData BuildMesh(std::string_view name, bool* known) {
  if (known) *known = true;
  MeshData m;
  if (name == "cube" || name == "block" || name == "wall" || name == "floor") {
    AddBox(m, -0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  } else if (name == "quad") {
    m = FlatQuad(true);
  } else if (name == "plane") {
    m = FlatQuad(false);
  } else if (name == "disc") {
    m = Disc();
  } else if (name == "sphere") {
    AddSphere(m, 0.5f, 20, 12);
  } else if (name == "bead") {
    AddSphere(m, 0.5f, 8, 5);  // eyes, noses and hands: a few pixels across, so a tenth of the vertices
  } else if (name == "cylinder") {
    AddCylinder(m, 0.5f, 0.5f, -0.5f, 0.5f, 20);
  } else if (name == "cone") {
    AddCylinder(m, 0.5f, 0.0f, -0.5f, 0.5f, 20);
  } else if (name == "trap") {
    m = Trap();
  } else if (name == "door") {
    m = Door();
  } else if (name == "stairs") {
    m = Stairs();
  } else {
    if (known) *known = false;
    AddBox(m, -0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  }
  return m;
}

}  // namespace render
