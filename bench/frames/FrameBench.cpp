// The drawn frame in a real window, and what its full-screen passes cost, against a bare clear loop in the
// same run. Run under a virtual X server (xvfb-run), where GL is Mesa's software renderer: there every
// pixel a pass covers is worked out on the CPU, by the renderer's threads as well as the main one, so each
// frame is timed on the process's CPU clock (every thread), from its first GL call to the end of its
// present.
//
// The scene is the game as it plays: the pinned copy of level 20 (tests/data/pinned/) in the gameplay
// scene, booted and loaded with the headless driver's commands, then drawn again and again as it stands.
// Each iteration draws four kinds of frame, a few of each, in an order that turns from iteration to
// iteration:
//   clear      a bare clear loop: clear, present
//   frame      the frame as the game draws it (SceneRenderer::Render)
//   without    the same frame with the edge darkening and its backdrop left out (SetVignette(false))
//   old        `without` and then the darkening as the renderer drew it before: one blended pass over the
//              whole window of a 128 x 128 mipmapped texture (the twin of the old pass, drawn here)
// Counters, each the median over the iterations:
//   frame_over_clear       a frame's cost in bare clear frames
//   passes_over_clear      (frame - without) / clear: the darkening as drawn now, in bare clear frames
//   old_passes_over_clear  (old - without) / clear: the old pass, the same way
//   passes_share           (frame - without) / frame: the darkening's share of the frame now
//   old_passes_share       (old - without) / old: the old pass's share of the old frame
//   share_over_old_share   passes_share / old_passes_share, the figure the gate checks (bench/CMakeLists.txt)
//   clear_ms, frame_ms, without_ms, old_ms   each kind's process CPU time per frame
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "core/AssetPaths.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/services/AdService.h"
#include "render/SceneRenderer.h"
#include "scenes/Boot.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) throw std::runtime_error("the old pass's shader does not compile");
  return s;
}

// The darkening as the renderer drew it before: its texture (the same falloff, baked at 128 x 128 with
// mipmaps), blended over the whole window by a textured quad.
class OldPass {
 public:
  OldPass() {
    program_ = glCreateProgram();
    glAttachShader(program_, Compile(GL_VERTEX_SHADER, R"(#version 300 es
in vec2 a_pos; out vec2 v_uv;
void main() { v_uv = a_pos * 0.5 + 0.5; gl_Position = vec4(a_pos, 0.0, 1.0); })"));
    glAttachShader(program_, Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float;
in vec2 v_uv; uniform sampler2D u_tex; uniform vec4 u_color; out vec4 fragColor;
void main() { fragColor = texture(u_tex, v_uv) * u_color; })"));
    glBindAttribLocation(program_, 0, "a_pos");
    glLinkProgram(program_);
    colour_ = glGetUniformLocation(program_, "u_color");
    std::vector<uint8_t> rgba(128 * 128 * 4, 255);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const float u = static_cast<float>(x) / 128 * 2 - 1, v = static_cast<float>(y) / 128 * 2 - 1;
        const float k = std::clamp((std::sqrt(u * u * 0.8f + v * v * 0.9f) - 0.45f) / 0.8f, 0.0f, 1.0f);
        rgba[static_cast<size_t>((y * 128 + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(255 * k * k * (3 - 2 * k)));
      }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
  }
  void Draw() const {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform4f(colour_, 0.01f, 0.01f, 0.04f, 0.75f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
  }

 private:
  GLuint program_ = 0, texture_ = 0, vao_ = 0, vbo_ = 0;
  GLint colour_ = -1;
};

// The window, the renderer and the game on level 20, made once for the run.
struct Stage {
  GLFWwindow* window = nullptr;
  render::SceneRenderer* renderer = nullptr;
  OldPass* old = nullptr;
  int width = kWidth, height = kHeight;

  static Stage& Get() {
    static Stage* stage = Make();
    return *stage;
  }

  static Stage* Make() {
    auto* s = new Stage;
    if (!glfwInit()) throw std::runtime_error("no window system (run this under xvfb-run)");
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    s->window = glfwCreateWindow(kWidth, kHeight, "frame benchmark", nullptr, nullptr);
    if (!s->window) {
      glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
      s->window = glfwCreateWindow(kWidth, kHeight, "frame benchmark", nullptr, nullptr);
    }
    if (!s->window) throw std::runtime_error("cannot create an OpenGL ES 3.0 window");
    glfwMakeContextCurrent(s->window);
    glfwSwapInterval(0);
    glfwGetFramebufferSize(s->window, &s->width, &s->height);
    s->renderer = new render::SceneRenderer;
    if (auto error = s->renderer->Init(render::FontFile(game::AssetPaths::AssetsDirectory())))
      throw std::runtime_error(*error);
    s->old = new OldPass;

    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    static const std::string data = (std::filesystem::temp_directory_path() / "morvath-frame-bench").string();
    std::filesystem::remove_all(data);
    game::BootOptions boot;
    boot.dataDirectory = data;
    boot.levelsDirectory = std::string(MORVATH_TEST_DATA_DIR) + "/pinned";
    boot.seed = 1;
    game::Boot(boot);
    engine::Application::UseHeadless();
    engine::AdService::SetMode(engine::AdMode::Never);
    engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
    engine::Input::SetScreenSize({static_cast<float>(s->width), static_cast<float>(s->height)});
    static std::ostringstream sink;
    static game::ScriptDriver driver(game::HeadlessOptions{}, sink);
    for (const char* line : {"pref set SwipeTutorial 1", "pref set MovesTutorial 1", "level 20", "frames 60"})
      driver.RunLine(line);
    return s;
  }

  void Present() const {
    glfwSwapBuffers(window);
    glfwPollEvents();
  }
};

enum class Kind { Clear, Frame, Without, Old };

// Draws `count` frames of one kind; answers the process's CPU seconds per frame.
double Draw(Stage& s, Kind kind, int count) {
  const double start = ProcessSeconds();
  for (int i = 0; i < count; ++i) {
    if (kind == Kind::Clear) {
      glViewport(0, 0, s.width, s.height);
      glClearColor(0.2f, 0.25f, 0.35f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      s.renderer->SetVignette(kind == Kind::Frame);
      s.renderer->Render(s.width, s.height);
      if (kind == Kind::Old) s.old->Draw();
    }
    s.Present();
  }
  glFinish();
  s.renderer->SetVignette(true);
  return (ProcessSeconds() - start) / count;
}

void Frame_FullScreenPasses(benchmark::State& state) {
  Stage& s = Stage::Get();
  constexpr int kFrames = 4;
  for (Kind k : {Kind::Clear, Kind::Frame, Kind::Without, Kind::Old}) Draw(s, k, 2);  // warm: shaders, textures
  std::vector<double> frameOverClear, passesOverClear, oldOverClear, share, oldShare, shareOverOld;
  std::array<std::vector<double>, 4> seconds;
  std::array<Kind, 4> order{Kind::Clear, Kind::Frame, Kind::Without, Kind::Old};
  for (auto _ : state) {
    std::array<double, 4> cost{};
    for (Kind k : order) cost[static_cast<size_t>(k)] = Draw(s, k, kFrames);
    std::rotate(order.begin(), order.begin() + 1, order.end());
    const double clear = cost[0], frame = cost[1], without = cost[2], old = cost[3];
    for (size_t k = 0; k < 4; ++k) seconds[k].push_back(cost[k]);
    if (clear <= 0 || frame <= 0 || old <= 0) continue;
    frameOverClear.push_back(frame / clear);
    passesOverClear.push_back((frame - without) / clear);
    oldOverClear.push_back((old - without) / clear);
    share.push_back((frame - without) / frame);
    oldShare.push_back((old - without) / old);
    if (old > without) shareOverOld.push_back(((frame - without) / frame) / ((old - without) / old));
  }
  state.counters["frame_over_clear"] = bench::Median(frameOverClear);
  state.counters["passes_over_clear"] = bench::Median(passesOverClear);
  state.counters["old_passes_over_clear"] = bench::Median(oldOverClear);
  state.counters["passes_share"] = bench::Median(share);
  state.counters["old_passes_share"] = bench::Median(oldShare);
  state.counters["share_over_old_share"] = bench::Median(shareOverOld);
  state.counters["clear_ms"] = 1e3 * bench::Median(seconds[0]);
  state.counters["frame_ms"] = 1e3 * bench::Median(seconds[1]);
  state.counters["without_ms"] = 1e3 * bench::Median(seconds[2]);
  state.counters["old_ms"] = 1e3 * bench::Median(seconds[3]);
}
BENCHMARK(Frame_FullScreenPasses)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
