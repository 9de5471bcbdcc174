// [SECTION] GL helpers        [SECTION] shaders          [SECTION] resources (meshes, textures, font)
// [SECTION] collecting a frame  [SECTION] 3D passes      [SECTION] interface pass    [SECTION] files
#include "render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Light.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/presentation/Renderer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "render/CameraView.h"
#include "render/CharacterRig.h"
#include "render/Font.h"
#include "render/Meshes.h"
#include "render/Textures.h"
#include "stb_image_write.h"

namespace render {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// [SECTION] GL helpers

GLuint Compile(GLenum type, const char* source, std::string& error) {
  // Returns 0 on failure, with the driver's message in `error`; on success `error` is left as it
  // was. The log buffer is zeroed and holds 1024 bytes, so a longer message is cut off but still
  // ends properly.
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds a program from two sources, or returns 0 with `error` set by the stage that failed. Both
// programs share one numbering of attributes, which the vertex array set-up in Mesh and Init
// relies on.
GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  // Locations take effect at the next link, so they have to be bound before glLinkProgram. Binding
  // a name the shader lacks is allowed: the lit program has no a_color and the flat one no
  // a_normal.
  glBindAttribLocation(p, 0, "a_pos");
  glBindAttribLocation(p, 1, "a_normal");
  glBindAttribLocation(p, 2, "a_uv");
  glBindAttribLocation(p, 3, "a_color");
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion here; GL frees it once the program
  // goes, so the program stays usable.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shaders do not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The inverse transpose of the model matrix's upper 3×3, up to scale (the shader normalises): its
// cofactor matrix, which is also defined for a flattened object.
std::array<float, 9> NormalMatrix(const Mat4& m) {
  auto a = [&](int r, int c) { return m.at(r, c); };
  std::array<float, 9> n{};
  // Column-major 3×3: n[col * 3 + row] = cofactor(row, col).
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      n[static_cast<size_t>(c * 3 + r)] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
    }
  return n;
}

// [SECTION] shaders

// The window's edge darkening, worked out in the fragment shaders of the 3D view: a fragment's colour
// (clamped first, as the framebuffer would hold it) goes towards u_vignette.rgb by u_vignette.a times a
// falloff that is nothing in a wide middle ellipse and deepens to the corners. Blending mixes linearly, so
// darkening every layer's colour before it is blended gives the picture that darkening the finished view
// would, without a blended pass over the whole window: the dearest thing a software renderer draws. The
// backdrop is drawn darkened too, only where no opaque mesh is (kBackdropVs).
#define MORVATH_VIGNETTE_GLSL                                                                   \
  "uniform vec4 u_vignette; uniform vec2 u_screen;\n"                                           \
  "vec3 Vignetted(vec3 c) {\n"                                                                  \
  "  vec2 p = gl_FragCoord.xy / u_screen * 2.0 - 1.0;\n"                                        \
  "  float k = clamp((sqrt(p.x * p.x * 0.8 + p.y * p.y * 0.9) - 0.45) / 0.8, 0.0, 1.0);\n"      \
  "  return mix(clamp(c, 0.0, 1.0), u_vignette.rgb, k * k * (3.0 - 2.0 * k) * u_vignette.a);\n" \
  "}\n"

// The darkening's colour and strength.
constexpr Color kVignette{0.01f, 0.01f, 0.04f, 0.75f};

constexpr const char* kLitVs = R"(#version 300 es
precision highp float;
in vec3 a_pos; in vec3 a_normal; in vec2 a_uv;
uniform mat4 u_model; uniform mat4 u_viewProj; uniform mat3 u_normalMat;
uniform vec2 u_uvScale; uniform vec2 u_uvOffset;
out vec3 v_normal; out vec2 v_uv; out vec3 v_world;
void main() {
  vec4 w = u_model * vec4(a_pos, 1.0);
  v_world = w.xyz;
  v_normal = u_normalMat * a_normal;
  v_uv = a_uv * u_uvScale + u_uvOffset;
  gl_Position = u_viewProj * w;
})";

constexpr const char* kLitFs = R"(#version 300 es
precision highp float;
in vec3 v_normal; in vec2 v_uv; in vec3 v_world;
uniform sampler2D u_tex; uniform vec4 u_color; uniform vec4 u_emission;
uniform vec3 u_lightDir; uniform vec3 u_lightColor; uniform vec3 u_sky; uniform vec3 u_ground; uniform vec3 u_eye;
uniform int u_worldUv; uniform vec2 u_uvScale;
out vec4 fragColor;
)" MORVATH_VIGNETTE_GLSL R"(
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec2 uv = v_uv;
  if (u_worldUv == 1) {
    vec3 an = abs(n);
    uv = (an.y > 0.5 ? v_world.xz : (an.x > 0.5 ? v_world.zy : v_world.xy)) * u_uvScale;
  }
  vec4 c = texture(u_tex, uv) * u_color;
  vec3 toEye = normalize(u_eye - v_world);
  // Key light, wrapped a little so that the turn from lit to unlit faces is soft rather than a cut.
  float key = max((dot(n, -u_lightDir) + 0.15) / 1.15, 0.0);
  // Sky from above, a warm bounce from the floor below: every face of a box gets its own shade.
  vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
  // Sides darken towards the floor they stand on (a contact shade), so blocks and walls sit on the board.
  float contact = abs(n.y) < 0.5 ? mix(0.72, 1.0, clamp(v_world.y / 0.3, 0.0, 1.0)) : 1.0;
  // A thin rim of sky light on the silhouettes keeps the figures apart from the floor behind them.
  // Powers by multiplication: pow() is dear in software renderers, and it runs for every pixel.
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edge * edge * edge * 0.22;
  float h = max(dot(n, normalize(toEye - u_lightDir)), 0.0);
  float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
  float sheen = h8 * h8 * h8 * 0.12;
  vec3 lit = c.rgb * (ambient + u_lightColor * key) * contact + u_sky * rim + u_lightColor * sheen * key + u_emission.rgb;
  fragColor = vec4(Vignetted(lit), c.a);
})";

// Positions go straight through one matrix, so the same program serves world space in the 3D pass
// and pixels in the interface pass, depending on what BeginFlat is given.
constexpr const char* kFlatVs = R"(#version 300 es
precision highp float;
in vec3 a_pos; in vec2 a_uv; in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv; out vec4 v_color;
void main() { v_uv = a_uv; v_color = a_color; gl_Position = u_mvp * vec4(a_pos, 1.0); })";

// Texture times vertex colour, unlit. Colour is not multiplied by alpha here; the blend function
// in Render does that.
constexpr const char* kFlatFs = R"(#version 300 es
precision mediump float;
in vec2 v_uv; in vec4 v_color;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() { fragColor = texture(u_tex, v_uv) * v_color; })";

// The same for the 3D view's sprites, shadows and particles, darkened towards the edges.
constexpr const char* kFlatViewFs = R"(#version 300 es
precision highp float;
in vec2 v_uv; in vec4 v_color;
uniform sampler2D u_tex;
out vec4 fragColor;
)" MORVATH_VIGNETTE_GLSL R"(
void main() {
  vec4 c = texture(u_tex, v_uv) * v_color;
  fragColor = vec4(Vignetted(c.rgb), c.a);
})";

// The backdrop: the clear colour darkened towards the edges, on a grid at the far plane whose corners carry
// the falloff (a_pos.z), so that each pixel only blends two colours the rasteriser interpolates.
constexpr const char* kBackdropVs = R"(#version 300 es
in vec3 a_pos;
uniform vec3 u_clear; uniform vec4 u_vignette;
out vec3 v_color;
void main() {
  v_color = mix(u_clear, u_vignette.rgb, a_pos.z * u_vignette.a);
  gl_Position = vec4(a_pos.xy, 1.0, 1.0);
})";

constexpr const char* kBackdropFs = R"(#version 300 es
precision mediump float;
in vec3 v_color;
out vec4 fragColor;
void main() { fragColor = vec4(v_color, 1.0); })";

// The falloff the shaders work out, at a point of the view from (-1, -1) to (1, 1).
float VignetteFalloff(float x, float y) {
  const float k = std::clamp((std::sqrt(x * x * 0.8f + y * y * 0.9f) - 0.45f) / 0.8f, 0.0f, 1.0f);
  return k * k * (3 - 2 * k);
}

// The backdrop's grid: cells of a twelfth of the view's width and a sixteenth of its height (finer grids
// cost the software renderer more for each triangle than they save), as x, y and the falloff at each
// corner. Cells where the falloff is nothing at all four corners lie wholly inside the middle ellipse,
// which is convex, and are left out: the clear colour shows there as it is.
std::vector<float> BackdropGrid() {
  constexpr int kColumns = 12, kRows = 16;
  std::vector<float> out;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const float x0 = -1 + 2.0f * static_cast<float>(column) / kColumns,
                  x1 = -1 + 2.0f * static_cast<float>(column + 1) / kColumns;
      const float y0 = -1 + 2.0f * static_cast<float>(row) / kRows, y1 = -1 + 2.0f * static_cast<float>(row + 1) / kRows;
      const std::array<std::array<float, 3>, 4> corner{{{x0, y0, VignetteFalloff(x0, y0)},
                                                        {x1, y0, VignetteFalloff(x1, y0)},
                                                        {x1, y1, VignetteFalloff(x1, y1)},
                                                        {x0, y1, VignetteFalloff(x0, y1)}}};
      if (corner[0][2] == 0 && corner[1][2] == 0 && corner[2][2] == 0 && corner[3][2] == 0) continue;
      for (int i : {0, 1, 2, 0, 2, 3})
        out.insert(out.end(), corner[static_cast<size_t>(i)].begin(), corner[static_cast<size_t>(i)].end());
    }
  return out;
}

// Plain handles without a destructor, so copies are harmless; the copy kept in Impl::meshes is the
// one whose GL objects ~Impl deletes.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

struct GpuTexture {
  GLuint id = 0;
};

// Tightly packed floats that are copied as they stand into the batch buffer. The attribute offsets
// in Init follow this layout, so a new or moved field has to be matched there.
struct FlatVertex {
  float x, y, z, u, v, r, g, b, a;
};

// One lit draw, collected first and drawn later so that see-through ones can be sorted. `mesh`
// points into Impl::meshes, whose elements keep their address when the map grows.
struct MeshDraw {
  const GpuMesh* mesh;
  Mat4 model;
  Color color;
  Color emission;
  GLuint texture;
  Vec2 uvScale, uvOffset;
  bool worldUv;
  bool transparent;
  float depth;  // distance from the eye, for sorting see-through draws
};

// A sprite already turned into world-space corners, held back until the whole frame is collected
// because drawing order depends on the other sprites.
struct SpriteQuad {
  std::array<Vec3, 4> corners;  // bottom-left, bottom-right, top-right, top-left
  Color color;
  GLuint texture;
  int order;
  float depth;
};

struct Shadow {
  Vec3 centre;
  float radius;
  float strength;
};

// Blocks and walls cast a soft shadow a little way from the light, so the board reads in depth: the box's
// footprint, grown a little, along the box's own axes.
struct BoxShadow {
  Vec3 centre;
  Vec3 halfX, halfZ;
};

struct LightSetup;

}  // namespace

struct SceneRenderer::Impl {
  GLuint lit = 0, flat = 0;
  struct {
    GLint model, viewProj, normalMat, uvScale, uvOffset, tex, color, emission, lightDir, lightColor, sky, ground, eye,
        worldUv, uvScaleFs;
    GLint vignette = -1, screen = -1;
  } litU{};
  GLint flatMvp = -1, flatTex = -1;
  // The flat program of the 3D view (darkened), and the backdrop's.
  GLuint flatView = 0, backdrop = 0;
  GLint flatViewMvp = -1, flatViewTex = -1, flatViewVignette = -1, flatViewScreen = -1;
  GLint backdropClear = -1, backdropVignette = -1;
  GLuint backdropVao = 0, backdropVbo = 0;
  GLsizei backdropVertices = 0;
  bool vignette = true;
  GLuint batchVao = 0, batchVbo = 0;
  // Vertices waiting to be drawn, all with batchTexture. They reach the screen only at FlushFlat.
  std::vector<FlatVertex> batch;
  GLuint batchTexture = 0;

  std::unordered_map<std::string, GpuMesh> meshes;
  std::unordered_map<std::string, GpuTexture> textures;
  std::set<std::string, std::less<>> reportedMeshes, reportedTextures;
  Font font;
  GLuint fontTexture = 0;

  // What this frame draws, collected first (CollectFrame).
  std::vector<MeshDraw> draws;
  std::vector<SpriteQuad> sprites;
  std::vector<Shadow> shadows;
  std::vector<BoxShadow> boxShadows;
  std::vector<const engine::ParticleSystem*> systems;

  // The passes of a frame, in their order (the definitions follow Render's helpers below).
  void AddMesh(const std::string& meshName, const Mat4& model, const engine::Material* m, Color colorOverride,
               bool useOverride, Vec3 eye);
  void CollectFrame(const CameraView& view, const LightSetup& light);
  void DrawMeshes(const CameraView& view, const LightSetup& light, Color clear, Vec2 screen, RenderStats& stats);
  void DrawFlatWorld(const CameraView& view, Vec3 camRight, Vec3 camUp, Vec2 screen, RenderStats& stats);
  static Vec3 ToScreen(const engine::CanvasFit& fit, float x, float y);
  void Rectangle(const engine::CanvasFit& fit, const engine::Rect& rc, float border, Color col);
  bool DrawImage(const engine::Image& image, const engine::Widget& widget, const engine::Rect& rect, float opacity,
                 const engine::CanvasFit& fit);
  bool DrawText(const engine::Text& text, const GameObject& obj, const engine::Rect& rect, float opacity,
                const engine::CanvasFit& fit, RenderStats& stats);
  void DrawInterface(Vec2 screen, RenderStats& stats);

  ~Impl() {
    for (auto& [name, m] : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [name, t] : textures) glDeleteTextures(1, &t.id);
    if (fontTexture) glDeleteTextures(1, &fontTexture);
    if (batchVao) glDeleteVertexArrays(1, &batchVao);
    if (batchVbo) glDeleteBuffers(1, &batchVbo);
    if (lit) glDeleteProgram(lit);
    if (flat) glDeleteProgram(flat);
    if (flatView) glDeleteProgram(flatView);
    if (backdrop) glDeleteProgram(backdrop);
    if (backdropVao) glDeleteVertexArrays(1, &backdropVao);
    if (backdropVbo) glDeleteBuffers(1, &backdropVbo);
  }

  // [SECTION] resources (meshes, textures, font)

  const GpuMesh& Mesh(const std::string& name) {
    auto it = meshes.find(name);
    if (it != meshes.end()) return it->second;
    bool known = true;
    MeshData data = BuildMesh(name, &known);
    if (!known && reportedMeshes.insert(name).second)
      engine::Log::Warning("renderer: no mesh named \"" + name + "\"; drawing a box in its place");
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(data.indices.size());
    return meshes.emplace(name, g).first->second;
  }

  // Leaves the new texture bound to the active unit, so code that remembers a binding must not
  // assume it survives an upload.
  static GLuint Upload(int w, int h, const uint8_t* rgba, bool repeat, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter on a texture without its full chain makes it incomplete and it samples as
    // black, so the filter follows `mipmaps`.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return id;
  }

  // Returns the GL id for a name, building and uploading it on first use. An empty name means
  // "white", which leaves the colour it is multiplied with in charge.
  GLuint Texture(const std::string& name) {
    // The conditional yields a temporary string, and binding it to a const reference keeps it
    // alive until the function ends.
    const std::string& key = name.empty() ? std::string("white") : name;
    auto it = textures.find(key);
    if (it != textures.end()) return it->second.id;
    bool known = true;
    TextureData data = BuildTexture(key, &known);
    if (!known && reportedTextures.insert(key).second)
      engine::Log::Info("renderer: no texture named \"" + key + "\"; drawing a rounded panel in its place");
    GpuTexture t{Upload(data.width, data.height, data.rgba.data(), data.repeat, true)};
    textures.emplace(key, t);
    return t.id;
  }

  void LoadFont(const std::filesystem::path& file) {
    if (auto error = font.Load(file)) {
      engine::Log::Error("renderer: " + *error + "; texts are not drawn");
      return;
    }
    std::vector<uint8_t> rgba(font.atlas().size() * 4);
    for (size_t i = 0; i < font.atlas().size(); ++i) {
      rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
      rgba[i * 4 + 3] = font.atlas()[i];
    }
    fontTexture = Upload(font.atlasWidth(), font.atlasHeight(), rgba.data(), false, true);
  }

  // --- the flat batch (sprites, shadows, particles, interface)

  // `inView`: the draws belong to the 3D view, which the edge darkening covers (the interface does not).
  void BeginFlat(const Mat4& mvp, bool inView, Vec2 screen) {
    if (inView) {
      glUseProgram(flatView);
      glUniformMatrix4fv(flatViewMvp, 1, GL_FALSE, mvp.data());
      glUniform1i(flatViewTex, 0);
      glUniform4f(flatViewVignette, kVignette.r, kVignette.g, kVignette.b, vignette ? kVignette.a : 0.0f);
      glUniform2f(flatViewScreen, screen.x, screen.y);
    } else {
      glUseProgram(flat);
      glUniformMatrix4fv(flatMvp, 1, GL_FALSE, mvp.data());
      glUniform1i(flatTex, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
    batch.clear();
    batchTexture = 0;
  }

  void FlushFlat() {
    if (batch.empty()) return;
    // The texture is bound only now, so a Texture() call that uploads between two quads cannot
    // disturb the batch.
    glBindTexture(GL_TEXTURE_2D, batchTexture);
    // Giving the buffer new storage for each flush spares the driver from waiting for a draw that
    // still reads the old contents. The buffer keeps its name, so the vertex array stays valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(FlatVertex)), batch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    batch.clear();
  }

  // Call this before adding the quads that use the texture. A change draws what is waiting, which
  // keeps the order of blending: textures A, A, B, A make three draws, not two.
  void UseFlatTexture(GLuint texture) {
    if (texture != batchTexture) {
      FlushFlat();
      batchTexture = texture;
    }
  }

  // A quad of corners a, b, c, d (counter-clockwise from bottom-left) with texture coordinates.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float s0, float t0, float s1, float t1, Color col) {
    const FlatVertex va{a.x, a.y, a.z, s0, t0, col.r, col.g, col.b, col.a};
    const FlatVertex vb{b.x, b.y, b.z, s1, t0, col.r, col.g, col.b, col.a};
    const FlatVertex vc{c.x, c.y, c.z, s1, t1, col.r, col.g, col.b, col.a};
    const FlatVertex vd{d.x, d.y, d.z, s0, t1, col.r, col.g, col.b, col.a};
    // Two triangles, a-b-c and a-c-d, as six separate vertices because the batch has no index
    // buffer. s0, t0 belong to corner a and s1, t1 to corner c.
    batch.insert(batch.end(), {va, vb, vc, va, vc, vd});
  }

  // Adds to the same batch as Quad, with a texture coordinate per corner; the radial fill uses it
  // for its slices.
  void Triangle(Vec3 a, Vec2 ua, Vec3 b, Vec2 ub, Vec3 c, Vec2 uc, Color col) {
    batch.push_back({a.x, a.y, a.z, ua.x, ua.y, col.r, col.g, col.b, col.a});
    batch.push_back({b.x, b.y, b.z, ub.x, ub.y, col.r, col.g, col.b, col.a});
    batch.push_back({c.x, c.y, c.z, uc.x, uc.y, col.r, col.g, col.b, col.a});
  }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
void SceneRenderer::SetVignette(bool on) { impl_->vignette = on; }
SceneRenderer::~SceneRenderer() = default;

std::optional<std::string> SceneRenderer::Init(const std::filesystem::path& fontFile) {
  Impl& r = *impl_;
  std::string error;
  r.lit = Link(kLitVs, kLitFs, error);
  if (!r.lit) return error;
  r.flat = Link(kFlatVs, kFlatFs, error);
  if (!r.flat) return error;
  auto u = [&](const char* name) { return glGetUniformLocation(r.lit, name); };
  r.litU = {u("u_model"), u("u_viewProj"), u("u_normalMat"), u("u_uvScale"),  u("u_uvOffset"),
            u("u_tex"),   u("u_color"),    u("u_emission"),  u("u_lightDir"), u("u_lightColor"),
            u("u_sky"),   u("u_ground"),   u("u_eye"),       u("u_worldUv"),  u("u_uvScale")};
  r.flatMvp = glGetUniformLocation(r.flat, "u_mvp");
  r.flatTex = glGetUniformLocation(r.flat, "u_tex");
  r.flatView = Link(kFlatVs, kFlatViewFs, error);
  if (!r.flatView) return error;
  r.flatViewMvp = glGetUniformLocation(r.flatView, "u_mvp");
  r.flatViewTex = glGetUniformLocation(r.flatView, "u_tex");
  r.flatViewVignette = glGetUniformLocation(r.flatView, "u_vignette");
  r.flatViewScreen = glGetUniformLocation(r.flatView, "u_screen");
  r.litU.vignette = glGetUniformLocation(r.lit, "u_vignette");
  r.litU.screen = glGetUniformLocation(r.lit, "u_screen");
  r.backdrop = Link(kBackdropVs, kBackdropFs, error);
  if (!r.backdrop) return error;
  r.backdropClear = glGetUniformLocation(r.backdrop, "u_clear");
  r.backdropVignette = glGetUniformLocation(r.backdrop, "u_vignette");
  {
    const std::vector<float> grid = BackdropGrid();
    r.backdropVertices = static_cast<GLsizei>(grid.size() / 3);
    glGenVertexArrays(1, &r.backdropVao);
    glBindVertexArray(r.backdropVao);
    glGenBuffers(1, &r.backdropVbo);
    glBindBuffer(GL_ARRAY_BUFFER, r.backdropVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
  }

  glGenVertexArrays(1, &r.batchVao);
  glBindVertexArray(r.batchVao);
  glGenBuffers(1, &r.batchVbo);
  glBindBuffer(GL_ARRAY_BUFFER, r.batchVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, x)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, r)));
  glBindVertexArray(0);

  r.LoadFont(fontFile);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) return "GL error " + std::to_string(e) + " while setting up the renderer";
  return std::nullopt;
}

namespace {

// [SECTION] collecting a frame

// The animator that poses a character part: on its object, an ancestor, or a sibling object (Morvath's
// face and apron are posed by the body's animator).
const engine::Animator* AnimatorFor(const GameObject* obj) {
  // The object itself comes first, then its ancestors from the nearest up, so an animator close to
  // the part wins over one further away.
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* a = o->GetComponent<engine::Animator>()) return a;
  // Only objects under the same direct parent are looked at, in child order, and the first with an
  // animator is taken. Without a parent or an animator the result is null, and Render then uses
  // the idle pose.
  if (const GameObject* p = obj->parent())
    for (const GameObject* sibling : p->children())
      if (auto* a = sibling->GetComponent<engine::Animator>()) return a;
  return nullptr;
}

struct LightSetup {
  // The way the light travels, not the way to it; the default points mostly downwards. The values
  // here are used unchanged when the scene has no enabled directional light.
  Vec3 direction{0.3f, -0.8f, 0.5f};
  Color color{1, 1, 1, 1};
  Color sky{1, 1, 1, 1};     // fill from above
  Color ground{1, 1, 1, 1};  // bounce from below
};

// The first enabled directional light found sets the whole frame; further ones are ignored.
LightSetup FindLight() {
  LightSetup s;
  for (engine::Light* l : engine::FindObjectsOfType<engine::Light>()) {
    if (!l->enabled() || l->type != engine::LightType::Directional) continue;
    s.direction = l->gameObject()->forward().Normalized();
    // A negative intensity counts as 0, so a light cannot darken the scene. Intensity scales the
    // key light alone: at 0 the fills below still use the light's colour and the board stays
    // visible.
    const float k = std::max(0.0f, l->intensity);
    s.color = {l->color.r * k * 0.78f, l->color.g * k * 0.78f, l->color.b * k * 0.78f, 1};
    // Sky fill so that faces turned from the light keep the level's colour instead of going black: a
    // cool sky above and a warmer, darker bounce from the board below.
    s.sky = {0.34f + 0.22f * l->color.r, 0.36f + 0.22f * l->color.g, 0.42f + 0.22f * l->color.b, 1};
    // For a white light this gives a bounce of (0.38, 0.33, 0.29) against a sky of (0.56, 0.58,
    // 0.64), so undersides are darker and warmer than tops.
    s.ground = {0.22f + 0.16f * l->color.r, 0.19f + 0.14f * l->color.g, 0.17f + 0.12f * l->color.b, 1};
    return s;
  }
  return s;  // no light: everything shows its own colour
}

// Only alpha is scaled and the colour is left alone, because the blend function multiplies the
// colour by alpha itself. Alpha 0.8 at opacity 0.5 gives 0.4.
Color Premultiply(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

}  // namespace

void SceneRenderer::Impl::AddMesh(const std::string& meshName, const Mat4& model, const engine::Material* m,
                                  Color colorOverride, bool useOverride, Vec3 eye) {
  MeshDraw d{};
  d.mesh = &Mesh(meshName);
  d.model = model;
  d.color = useOverride ? colorOverride : (m ? m->color : Color::White());
  d.emission = m ? m->emission : Color{0, 0, 0, 0};
  d.texture = Texture(useOverride || !m ? std::string() : m->mainTexture);
  d.uvScale = m && !useOverride ? m->mainTextureScale : Vec2{1, 1};
  d.uvOffset = m && !useOverride ? m->mainTextureOffset : Vec2{0, 0};
  d.worldUv = meshName == "wall";
  d.transparent = (m && m->transparent) || d.color.a < 0.999f;
  const Vec3 centre = model.TransformPoint({0, 0, 0});
  d.depth = (centre - eye).Length();
  draws.push_back(d);
}

// Every mesh, sprite, shadow and particle system of the loaded scenes, as this frame draws them.
void SceneRenderer::Impl::CollectFrame(const CameraView& view, const LightSetup& light) {
  draws.clear();
  sprites.clear();
  shadows.clear();
  boxShadows.clear();
  systems.clear();
  for (engine::Scene* scene : engine::LoadedScenes())
    for (const auto& owned : scene->objects()) {
      GameObject* obj = owned.get();
      if (!obj->activeInHierarchy() || obj->components().empty()) continue;
      for (const auto& c : obj->components()) {
        if (!c->enabled()) continue;
        engine::Component* comp = c.get();
        if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(comp)) {
          const Mat4 model = Mat4::Trs(obj->position(), obj->rotation(), obj->lossyScale());
          const engine::Material* m = skinned->material().get();
          if (!IsCharacterMesh(skinned->mesh)) {
            AddMesh(skinned->mesh, model, m, {}, false, view.eye);
            continue;
          }
          const engine::Animator* animator = AnimatorFor(obj);
          const CharacterPose pose = animator ? PoseFromState(animator->currentState()) : CharacterPose::Idle;
          const CharacterPose from = animator ? PoseFromState(animator->previousState()) : CharacterPose::Idle;
          const float t = animator ? animator->stateTime() : 0.0f;
          const Color base = m ? m->color : Color{0.8f, 0.8f, 0.8f, 1};
          for (const RigPart& part : PoseCharacter(skinned->mesh, pose, t, base, from)) {
            if (part.color.a < 0.01f) continue;  // faded out (the end of a trap fall)
            AddMesh(part.mesh, model * part.local, nullptr, part.color, true, view.eye);
            if (m) draws.back().emission = m->emission;
          }
          const float share = ShadowShare(pose, t);
          if (skinned->castShadows && share > 0.01f &&
              (skinned->mesh == "hero" || skinned->mesh == "morvath" || skinned->mesh == "character")) {
            const Vec3 s = obj->lossyScale();
            // A little way from the light, as the blocks' shadows fall, and fading as the figure leaves the floor.
            Vec3 away{light.direction.x, 0, light.direction.z};
            away = away.Length() > 1e-4f ? away.Normalized() * 0.06f : Vec3{};
            shadows.push_back({obj->position() + away,
                               (skinned->mesh == "morvath" ? 0.46f : 0.34f) * std::max(s.x, s.z) * (0.5f + 0.5f * share),
                               share});
          }
        } else if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(comp)) {
          AddMesh(mesh->mesh, Mat4::Trs(obj->position(), obj->rotation(), obj->lossyScale()), mesh->material().get(), {},
                  false, view.eye);
          if (mesh->mesh == "block" || mesh->mesh == "wall") {
            const Vec3 s = obj->lossyScale();
            const Vec3 base = obj->position() - Vec3{0, s.y / 2, 0};
            // Pushed away from the light by a share of the box's height.
            Vec3 away{light.direction.x, 0, light.direction.z};
            away = away.Length() > 1e-4f ? away.Normalized() * (0.6f * s.y) : Vec3{};
            const float grow = 0.12f * std::min(s.x, s.z) + 0.04f;
            const Quat q = obj->rotation();
            boxShadows.push_back({base + away, q * Vec3{s.x / 2 + grow, 0, 0}, q * Vec3{0, 0, s.z / 2 + grow}});
          }
        } else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(comp)) {
          const Quat q = obj->rotation();
          const Vec3 s = obj->lossyScale();
          const Vec3 right = q * Vec3{sprite->size.x * s.x * 0.5f, 0, 0};
          const Vec3 up = q * Vec3{0, sprite->size.y * s.y * 0.5f, 0};
          // A hair towards the viewer, so a sprite lying on a surface does not fight it for depth.
          const Vec3 lift = (view.eye - obj->position()).Normalized() * 0.006f;
          const Vec3 p = obj->position() + lift;
          SpriteQuad quad{{p - right - up, p + right - up, p + right + up, p - right + up},
                          sprite->color,
                          Texture(sprite->sprite),
                          sprite->sortOrder,
                          (p - view.eye).Length()};
          // The board's cell overlay is a faint guide, not a picture.
          if (sprite->sprite == "cell") quad.color.a *= 0.35f;
          sprites.push_back(quad);
        } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(comp)) {
          if (ps->particleCount() > 0) systems.push_back(ps);
        }
      }
    }
}

// [SECTION] 3D passes

// The meshes, lit: opaque ones first, then the darkened backdrop where none is, then see-through ones far
// to near.
void SceneRenderer::Impl::DrawMeshes(const CameraView& view, const LightSetup& light, Color clear, Vec2 screen,
                                     RenderStats& stats) {
  Impl& r = *this;
  const float w = screen.x, h = screen.y;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glUseProgram(r.lit);
  glUniformMatrix4fv(r.litU.viewProj, 1, GL_FALSE, view.viewProjection.data());
  glUniform3f(r.litU.lightDir, light.direction.x, light.direction.y, light.direction.z);
  glUniform3f(r.litU.lightColor, light.color.r, light.color.g, light.color.b);
  glUniform3f(r.litU.sky, light.sky.r, light.sky.g, light.sky.b);
  glUniform3f(r.litU.ground, light.ground.r, light.ground.g, light.ground.b);
  glUniform3f(r.litU.eye, view.eye.x, view.eye.y, view.eye.z);
  glUniform1i(r.litU.tex, 0);
  glUniform4f(r.litU.vignette, kVignette.r, kVignette.g, kVignette.b, r.vignette ? kVignette.a : 0.0f);
  glUniform2f(r.litU.screen, w, h);
  glActiveTexture(GL_TEXTURE0);

  std::vector<const MeshDraw*> opaque, seeThrough;
  for (const MeshDraw& d : r.draws) (d.transparent ? seeThrough : opaque).push_back(&d);
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const MeshDraw* a, const MeshDraw* b) { return a->depth > b->depth; });
  const GpuMesh* bound = nullptr;
  GLuint boundTexture = 0;
  auto drawMesh = [&](const MeshDraw& d) {
    if (d.mesh != bound) {
      glBindVertexArray(d.mesh->vao);
      bound = d.mesh;
    }
    if (d.texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, d.texture);
      boundTexture = d.texture;
    }
    const auto n = NormalMatrix(d.model);
    glUniformMatrix4fv(r.litU.model, 1, GL_FALSE, d.model.data());
    glUniformMatrix3fv(r.litU.normalMat, 1, GL_FALSE, n.data());
    glUniform2f(r.litU.uvScale, d.uvScale.x, d.uvScale.y);
    glUniform2f(r.litU.uvOffset, d.uvOffset.x, d.uvOffset.y);
    glUniform4f(r.litU.color, d.color.r, d.color.g, d.color.b, d.color.a);
    glUniform4f(r.litU.emission, d.emission.r, d.emission.g, d.emission.b, d.emission.a);
    glUniform1i(r.litU.worldUv, d.worldUv ? 1 : 0);
    glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
    ++stats.meshDraws;
  };
  for (const MeshDraw* d : opaque) drawMesh(*d);
  glDepthMask(GL_FALSE);
  if (r.vignette) {
    // The backdrop, darkened towards the edges: the lit board in the middle draws the eye, and the flat
    // backdrop reads as a room in shadow. At the far plane, so only where no opaque mesh is; opaque, so
    // nothing is blended; what is see-through is drawn over it.
    glDisable(GL_BLEND);
    glUseProgram(r.backdrop);
    glUniform3f(r.backdropClear, clear.r, clear.g, clear.b);
    glUniform4f(r.backdropVignette, kVignette.r, kVignette.g, kVignette.b, kVignette.a);
    glBindVertexArray(r.backdropVao);
    glDrawArrays(GL_TRIANGLES, 0, r.backdropVertices);
    glEnable(GL_BLEND);
    glUseProgram(r.lit);
    bound = nullptr;
  }
  for (const MeshDraw* d : seeThrough) drawMesh(*d);
  glBindVertexArray(0);
}

// Sprites (far to near, then by sort order), shadows and particles: blended, depth-tested, not written.
void SceneRenderer::Impl::DrawFlatWorld(const CameraView& view, Vec3 camRight, Vec3 camUp, Vec2 screen, RenderStats& stats) {
  Impl& r = *this;
  r.BeginFlat(view.viewProjection, true, screen);
  std::stable_sort(r.sprites.begin(), r.sprites.end(), [](const SpriteQuad& a, const SpriteQuad& b) {
    return a.order != b.order ? a.order < b.order : a.depth > b.depth;
  });
  for (const SpriteQuad& q : r.sprites) {
    r.UseFlatTexture(q.texture);
    r.Quad(q.corners[0], q.corners[1], q.corners[2], q.corners[3], 0, 0, 1, 1, q.color);
    ++stats.spriteQuads;
  }
  r.UseFlatTexture(r.Texture("boxShadow"));
  for (const BoxShadow& b : boxShadows) {
    const Vec3 c = b.centre + Vec3{0, 0.01f, 0};
    r.Quad(c - b.halfX - b.halfZ, c + b.halfX - b.halfZ, c + b.halfX + b.halfZ, c - b.halfX + b.halfZ, 0, 0, 1, 1,
           {0, 0, 0, 0.5f});
  }
  r.UseFlatTexture(r.Texture("shadow"));
  for (const Shadow& s : shadows) {
    const Vec3 c = s.centre + Vec3{0, 0.012f, 0};
    const float k = s.radius;
    r.Quad(c + Vec3{-k, 0, -k}, c + Vec3{k, 0, -k}, c + Vec3{k, 0, k}, c + Vec3{-k, 0, k}, 0, 0, 1, 1,
           {0, 0, 0, 0.6f * s.strength});
  }
  r.UseFlatTexture(r.Texture("particle"));
  for (const engine::ParticleSystem* ps : systems) {
    const GameObject* o = ps->gameObject();
    for (const engine::Particle& p : ps->particles()) {
      const Vec3 c = o->TransformPoint(p.position);
      const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
      const float size = std::max(0.06f, p.size) * 0.5f;
      const Vec3 rx = camRight * size, ry = camUp * size;
      Color col = p.color;
      col.a *= 1 - life * life;  // fade out towards the end of life
      r.Quad(c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry, 0, 0, 1, 1, col);
      ++stats.particles;
    }
  }
  r.FlushFlat();
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

// [SECTION] interface pass

Vec3 SceneRenderer::Impl::ToScreen(const engine::CanvasFit& fit, float x, float y) {
  return Vec3{fit.origin.x + x * fit.scale, fit.origin.y + y * fit.scale, 0};
}

// A rectangle of canvas units filled with the bound texture, whole or (border > 0) in nine pieces whose
// corners stay `border` wide: the texture's outer quarter on each side.
void SceneRenderer::Impl::Rectangle(const engine::CanvasFit& fit, const engine::Rect& rc, float border, Color col) {
  if (border <= 0) {
    Quad(ToScreen(fit, rc.x, rc.y), ToScreen(fit, rc.x + rc.width, rc.y), ToScreen(fit, rc.x + rc.width, rc.y + rc.height),
         ToScreen(fit, rc.x, rc.y + rc.height), 0, 0, 1, 1, col);
    return;
  }
  const float b = std::min({border, rc.width / 2, rc.height / 2});
  const float xs[4] = {rc.x, rc.x + b, rc.x + rc.width - b, rc.x + rc.width};
  const float ys[4] = {rc.y, rc.y + b, rc.y + rc.height - b, rc.y + rc.height};
  constexpr float kUv[4] = {0, 0.25f, 0.75f, 1};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
      Quad(ToScreen(fit, xs[ix], ys[iy]), ToScreen(fit, xs[ix + 1], ys[iy]), ToScreen(fit, xs[ix + 1], ys[iy + 1]),
           ToScreen(fit, xs[ix], ys[iy + 1]), kUv[ix], kUv[iy], kUv[ix + 1], kUv[iy + 1], col);
    }
}

// A widget's image at `rect` (its face, sunk when held): its soft shadow, its raised edge and its face,
// whole, nine-piece, or filled part-way (a pie, a bar). Answers whether anything was drawn.
bool SceneRenderer::Impl::DrawImage(const engine::Image& image, const engine::Widget& widget, const engine::Rect& rect,
                                    float opacity, const engine::CanvasFit& fit) {
  const Color col = Premultiply(image.color, opacity);
  if (col.a <= 0.001f || image.fillAmount() <= 0) return false;
  if (image.shadow > 0) {
    const float spread = image.shadow;
    UseFlatTexture(Texture("softShadow"));
    Rectangle(fit, {rect.x - spread, rect.y - spread * 1.4f, rect.width + 2 * spread, rect.height + 2 * spread}, spread * 2,
              {0, 0, 0, 0.55f * col.a});
  }
  UseFlatTexture(Texture(image.sprite));
  if (image.depth > 0) {
    // The raised edge: the same shape, darker, showing below the face by `depth`.
    const engine::Rect edge = widget.ScreenRect();
    Rectangle(fit, {edge.x, edge.y - image.depth, edge.width, edge.height}, image.border,
              {col.r * 0.55f, col.g * 0.55f, col.b * 0.6f, col.a});
  }
  const float f = image.fillAmount();
  if (image.fillMethod == engine::ImageFill::Radial && f < 1) {
    // A pie from twelve o'clock, clockwise, in segments of at most 1/32 of a turn.
    const Vec2 c{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const int segments = std::max(1, static_cast<int>(std::ceil(f * 32)));
    auto at = [&](float turn) {
      const float a = 1.5707963f - turn * 6.2831853f;
      const float ux = std::cos(a), uy = std::sin(a);
      return std::pair{ToScreen(fit, c.x + ux * rect.width / 2, c.y + uy * rect.height / 2),
                       Vec2{0.5f + ux / 2, 0.5f + uy / 2}};
    };
    for (int i = 0; i < segments; ++i) {
      auto [p0, u0] = at(f * static_cast<float>(i) / static_cast<float>(segments));
      auto [p1, u1] = at(f * static_cast<float>(i + 1) / static_cast<float>(segments));
      Triangle(ToScreen(fit, c.x, c.y), {0.5f, 0.5f}, p0, u0, p1, u1, col);
    }
  } else if (f >= 1) {
    Rectangle(fit, rect, image.border, col);
  } else {
    const bool vertical = image.fillMethod == engine::ImageFill::Vertical;
    const float rw = vertical ? rect.width : rect.width * f, rh = vertical ? rect.height * f : rect.height;
    Quad(ToScreen(fit, rect.x, rect.y), ToScreen(fit, rect.x + rw, rect.y), ToScreen(fit, rect.x + rw, rect.y + rh),
         ToScreen(fit, rect.x, rect.y + rh), 0, 0, vertical ? 1 : f, vertical ? f : 1, col);
  }
  return true;
}

// A widget's text laid out in `rect`, its glyphs on whole pixels (bold drawn twice, italic sheared).
// Answers whether any glyph was drawn.
bool SceneRenderer::Impl::DrawText(const engine::Text& text, const GameObject& obj, const engine::Rect& rect, float opacity,
                                   const engine::CanvasFit& fit, RenderStats& stats) {
  const Vec3 scale = obj.localScale();
  const float sizePx = static_cast<float>(text.fontSize) * fit.scale * std::fabs(scale.y);
  const float boxW = rect.width * fit.scale, boxH = rect.height * fit.scale;
  const TextBlock block = LayoutText(font, text.Runs(), sizePx, boxW, boxH, text.alignment, text.color);
  Vec3 origin = ToScreen(fit, rect.x, rect.y);
  origin = {std::round(origin.x), std::round(origin.y), 0};  // glyphs on whole pixels
  UseFlatTexture(fontTexture);
  for (const GlyphQuad& g : block.quads) {
    const Color col = Premultiply(g.color, opacity);
    const float shear = g.italic ? (g.y1 - g.y0) * 0.2f : 0.0f;
    const int passes = g.bold ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const float dx = static_cast<float>(pass) * std::max(1.0f, sizePx / 28);
      Quad(origin + Vec3{g.x0 + dx, g.y0, 0}, origin + Vec3{g.x1 + dx, g.y0, 0}, origin + Vec3{g.x1 + dx + shear, g.y1, 0},
           origin + Vec3{g.x0 + dx + shear, g.y1, 0}, g.s0, g.t1, g.s1, g.t0, col);
    }
    ++stats.glyphs;
  }
  return !block.quads.empty();
}

// Every widget in drawing order, in pixels of the window: images, then texts on them.
void SceneRenderer::Impl::DrawInterface(Vec2 screen, RenderStats& stats) {
  const engine::CanvasFit fit = engine::FitCanvas(screen);
  BeginFlat(Mat4::PixelSpace(screen.x, screen.y), false, screen);
  for (engine::Widget* widget : engine::WidgetDrawOrder()) {
    const GameObject* obj = widget->gameObject();
    const float opacity = widget->EffectiveOpacity();
    if (opacity <= 0.001f) continue;
    engine::Rect rect = widget->ScreenRect();
    // A held button sinks onto its raised edge, and everything on it with it.
    rect.y -= engine::UiPressedSink(obj);
    bool drew = false;
    if (auto* image = obj->GetComponent<engine::Image>(); image && image->enabled())
      drew = DrawImage(*image, *widget, rect, opacity, fit);
    if (auto* text = obj->GetComponent<engine::Text>(); text && text->enabled() && font.loaded() && !text->text().empty())
      drew = DrawText(*text, *obj, rect, opacity, fit, stats) || drew;
    if (drew) ++stats.widgets;
  }
  FlushFlat();
  glBindVertexArray(0);
}

void SceneRenderer::Render(int width, int height) {
  Impl& r = *impl_;
  stats_ = {};
  if (width <= 0 || height <= 0) return;
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};

  engine::Camera* camera = engine::Camera::Main();
  const Color clear = camera ? camera->clearColor : Color{0, 0, 0, 1};
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  if (camera) {
    const CameraView view = ViewOf(*camera, screen.x, screen.y);
    const LightSetup light = FindLight();
    r.CollectFrame(view, light);
    r.DrawMeshes(view, light, clear, screen, stats_);
    r.DrawFlatWorld(view, camera->gameObject()->right(), camera->gameObject()->rotation() * Vec3{0, 1, 0}, screen, stats_);
  }
  r.DrawInterface(screen, stats_);
}

// [SECTION] files

std::vector<uint8_t> SceneRenderer::ReadPixels(int width, int height) {
  // Four bytes for each pixel, computed in size_t so that large pictures do not overflow int.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads the bottom row first; image files start at the top.
  const size_t row = static_cast<size_t>(width) * 4;
  // Rows are copied in reverse: in a picture 3 high, row 0 of the result comes from row 2 of what
  // GL gave.
  std::vector<uint8_t> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
  return flipped;
}

std::optional<std::string> WritePng(const std::filesystem::path& file, int width, int height,
                                    const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return "no picture to write";
  if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4))
    return "cannot write \"" + file.string() + "\"";
  return std::nullopt;
}

std::filesystem::path FontFile(const std::filesystem::path& assetsDirectory) {
  return assetsDirectory / "fonts" / "DejaVuSans-Bold.ttf";
}

}  // namespace render
