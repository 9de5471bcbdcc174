// [SECTION] window and context   [SECTION] input   [SECTION] frame timing   [SECTION] the run
//
// The desktop's side of the front-end contract (frontends/FrontEnd.h): DesktopFrontEnd fills it in from the
// window, the renderer and the sound device, and RunDesktop opens them, starts the game and runs either the
// window's own loop or a script in the window.
#include "frontends/desktop/DesktopMain.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/AssetPaths.h"
#include "frontends/FrontEnd.h"
#include "frontends/headless/ScriptDriver.h"
#include "frontends/shared/OpenAlDevice.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/input/Gamepad.h"
#include "platform/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/Scene.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/widgets/Canvas.h"
#include "render/RendererInfo.h"
#include "render/SceneRenderer.h"

namespace game {
namespace {

// [SECTION] window and context

GLFWwindow* OpenWindow(int width, int height, bool visible, int samples) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SAMPLES, samples);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  const char* title = "Morvath's Maze";
  if (GLFWwindow* w = glfwCreateWindow(width, height, title, nullptr, nullptr)) return w;
  // Some drivers offer OpenGL ES only through EGL.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  if (GLFWwindow* w = glfwCreateWindow(width, height, title, nullptr, nullptr)) return w;
  glfwWindowHint(GLFW_SAMPLES, 0);
  return glfwCreateWindow(width, height, title, nullptr, nullptr);
}

// [SECTION] input

struct WindowState {
  GLFWwindow* window = nullptr;
  bool mouseDown = false;
  bool focused = true;
  bool iconified = false;
  bool paused = false;
  bool fullscreen = false;
  bool reportPause = true;  // scripted runs keep the game's pause out of the window system's hands
  int savedX = 0, savedY = 0, savedW = 0, savedH = 0;
};

engine::Vec2 FramebufferSize(GLFWwindow* w) {
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(w, &fw, &fh);
  return {static_cast<float>(fw), static_cast<float>(fh)};
}

// Framebuffer pixels per logical pixel: the window's content scale (a scaled desktop's, or a HiDPI screen's).
float PixelRatio(GLFWwindow* w) {
  float sx = 1, sy = 1;
  glfwGetWindowContentScale(w, &sx, &sy);
  return sx;
}

// Cursor position in framebuffer pixels, y up.
engine::Vec2 CursorPixels(GLFWwindow* w, double cx, double cy) {
  int ww = 1, wh = 1;
  glfwGetWindowSize(w, &ww, &wh);
  const engine::Vec2 fb = FramebufferSize(w);
  const float sx = fb.x / static_cast<float>(std::max(1, ww)), sy = fb.y / static_cast<float>(std::max(1, wh));
  return {static_cast<float>(cx) * sx, fb.y - static_cast<float>(cy) * sy};
}

WindowState& StateOf(GLFWwindow* w) { return *static_cast<WindowState*>(glfwGetWindowUserPointer(w)); }

void UpdatePause(WindowState& s) {
  const bool paused = s.iconified || !s.focused;
  if (paused == s.paused || !s.reportPause) return;
  s.paused = paused;
  engine::Engine::ApplicationPause(paused);
}

void ToggleFullscreen(WindowState& s) {
  if (!s.fullscreen) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return;
    glfwGetWindowPos(s.window, &s.savedX, &s.savedY);
    glfwGetWindowSize(s.window, &s.savedW, &s.savedH);
    glfwSetWindowMonitor(s.window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(s.window, nullptr, s.savedX, s.savedY, s.savedW, s.savedH, 0);
  }
  s.fullscreen = !s.fullscreen;
}

// The first joystick that GLFW knows as a gamepad (its standard mapping), read into the engine's pad
// state; with none present the pad reads as disconnected, which releases whatever it held.
void PollGamepad() {
  engine::GamepadState pad;
  for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
    GLFWgamepadstate g;
    if (!glfwJoystickIsGamepad(jid) || !glfwGetGamepadState(jid, &g)) continue;
    pad.connected = true;
    pad.up = g.buttons[GLFW_GAMEPAD_BUTTON_DPAD_UP] == GLFW_PRESS;
    pad.down = g.buttons[GLFW_GAMEPAD_BUTTON_DPAD_DOWN] == GLFW_PRESS;
    pad.left = g.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT] == GLFW_PRESS;
    pad.right = g.buttons[GLFW_GAMEPAD_BUTTON_DPAD_RIGHT] == GLFW_PRESS;
    pad.a = g.buttons[GLFW_GAMEPAD_BUTTON_A] == GLFW_PRESS;
    pad.b = g.buttons[GLFW_GAMEPAD_BUTTON_B] == GLFW_PRESS;
    pad.stickX = g.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    pad.stickY = -g.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];  // GLFW's stick y grows downwards
    break;
  }
  engine::Gamepad::Feed(pad);
}

bool KeyOf(int glfwKey, engine::Key& out) {
  switch (glfwKey) {
    case GLFW_KEY_UP: out = engine::Key::UpArrow; return true;
    case GLFW_KEY_DOWN: out = engine::Key::DownArrow; return true;
    case GLFW_KEY_LEFT: out = engine::Key::LeftArrow; return true;
    case GLFW_KEY_RIGHT: out = engine::Key::RightArrow; return true;
    case GLFW_KEY_ESCAPE: out = engine::Key::Escape; return true;
    case GLFW_KEY_SPACE: out = engine::Key::Space; return true;
    case GLFW_KEY_ENTER: case GLFW_KEY_KP_ENTER: out = engine::Key::Enter; return true;
    case GLFW_KEY_F11: out = engine::Key::F11; return true;
    case GLFW_KEY_R: out = engine::Key::R; return true;
    case GLFW_KEY_Z: out = engine::Key::Z; return true;
    case GLFW_KEY_BACKSPACE: out = engine::Key::Backspace; return true;
    case GLFW_KEY_H: out = engine::Key::H; return true;
    case GLFW_KEY_TAB: out = engine::Key::Tab; return true;
    default: return false;
  }
}

void InstallInput(GLFWwindow* window) {
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    WindowState& s = StateOf(w);
    double cx = 0, cy = 0;
    glfwGetCursorPos(w, &cx, &cy);
    const engine::Vec2 p = CursorPixels(w, cx, cy);
    const engine::Vec2 canvas = engine::CanvasPointFromScreen(p, FramebufferSize(w));
    if (action == GLFW_PRESS && !s.mouseDown) {
      s.mouseDown = true;
      engine::Input::TouchDown(0, p);
      engine::UiPointerDown(0, canvas);
    } else if (action == GLFW_RELEASE && s.mouseDown) {
      s.mouseDown = false;
      engine::Input::TouchUp(0, p);
      engine::UiPointerUp(0, canvas);
    }
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double cx, double cy) {
    if (StateOf(w).mouseDown) engine::Input::TouchMove(0, CursorPixels(w, cx, cy));
  });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
    if (action == GLFW_REPEAT) return;
    engine::Key k;
    if (!KeyOf(key, k)) return;
    if (action == GLFW_PRESS) {
      engine::Input::KeyDown(k);
      if (k == engine::Key::F11) ToggleFullscreen(StateOf(w));
    } else {
      engine::Input::KeyUp(k);
    }
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    WindowState& s = StateOf(w);
    s.focused = focused == GLFW_TRUE;
    UpdatePause(s);
  });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
    WindowState& s = StateOf(w);
    s.iconified = iconified == GLFW_TRUE;
    UpdatePause(s);
  });
}

// [SECTION] frame timing

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct FrameStats {
  std::vector<double> cpuMs;      // CPU time of the main thread per frame (presenting excluded)
  std::vector<double> processMs;  // CPU time of every thread of the process per frame, presenting included
  std::vector<double> wallMs;     // wall time of the frame's work (presenting excluded)

  static double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The nearest rank; q and the size are never negative, where adding a half rounds to nearest.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
  }
  void Print(std::ostream& out) const {
    char line[512];
    std::snprintf(line, sizeof line,
                  "frame-stats: %zu frames; main-thread CPU per frame: median %.3f ms, p99 %.3f ms; process CPU per frame "
                  "(all threads, presenting included): median %.3f ms, p99 %.3f ms; wall time per frame without presenting: "
                  "median %.3f ms, p99 %.3f ms\n",
                  cpuMs.size(), Percentile(cpuMs, 0.5), Percentile(cpuMs, 0.99), Percentile(processMs, 0.5),
                  Percentile(processMs, 0.99), Percentile(wallMs, 0.5), Percentile(wallMs, 0.99));
    out << line;
  }
};

// Each frame's time runs from the end of the previous present to the start of this one: the events, the
// engine's frame and the drawing, whoever called the frame (the loop or the script). The main thread's
// figures leave the present out; the process's take in everything from one present's end to the next,
// since a software renderer's threads draw the frame while the present waits for them. The first frame
// only starts the clocks.
class FrameTimer {
 public:
  void BeforePresent() {
    const auto wallNow = std::chrono::steady_clock::now();
    const double cpuNow = ThreadCpuSeconds();
    if (!timing_) return;
    stats_.wallMs.push_back(std::chrono::duration<double, std::milli>(wallNow - lastWall_).count());
    stats_.cpuMs.push_back((cpuNow - lastCpu_) * 1000.0);
  }
  void AfterPresent() {
    const double processNow = ProcessCpuSeconds();
    if (timing_) stats_.processMs.push_back((processNow - lastProcess_) * 1000.0);
    timing_ = true;
    lastWall_ = std::chrono::steady_clock::now();
    lastCpu_ = ThreadCpuSeconds();
    lastProcess_ = processNow;
  }
  const FrameStats& stats() const { return stats_; }

 private:
  FrameStats stats_;
  bool timing_ = false;
  std::chrono::steady_clock::time_point lastWall_ = std::chrono::steady_clock::now();
  double lastCpu_ = 0, lastProcess_ = 0;
};

void ShowAllEffects() {
  for (engine::Scene* scene : engine::LoadedScenes())
    for (const auto& obj : scene->objects())
      if (obj->GetComponent<engine::ParticleSystem>()) {
        for (engine::GameObject* p = obj.get(); p; p = p->parent()) p->SetActive(true);
      }
}

// [SECTION] the run

// What one run of the window holds: the window, the renderer drawing into it, the sound device and the
// frame timer, which the front end's entries point into.
struct DesktopRun {
  explicit DesktopRun(const DesktopOptions& options)
      : desktop(options), scripted(!options.screenshot.empty() || !options.script.empty()) {}

  const DesktopOptions& desktop;
  bool scripted;  // --screenshot or --script: the script plays in the window
  WindowState window;
  std::optional<render::SceneRenderer> renderer;
  OpenAlDevice audio;
  FrameTimer timer;
};

// GLFW and the window. It opens hidden with multisampling; once its context names the renderer, a software
// one gets a window without it (there every sample is drawn on the CPU), and the window is shown. Answers
// false, the reason printed, when there is none.
bool OpenGameWindow(DesktopRun& run) {
  glfwSetErrorCallback([](int code, const char* text) { engine::Log::Warning("window system (" + std::to_string(code) + "): " + text); });
  if (!glfwInit()) {
    std::cerr << "morvath: cannot open a window (no display?); run it with --headless\n";
    return false;
  }
  WindowState& state = run.window;
  const int width = run.desktop.width, height = run.desktop.height;
  state.window = OpenWindow(width, height, false, 4);
  if (state.window) {
    glfwMakeContextCurrent(state.window);
    const std::string rendererName = render::CurrentRendererName();
    if (render::MultisampleSamplesFor(rendererName) == 0) {
      engine::Log::Info("renderer \"" + rendererName + "\" is a software renderer: multisampling off");
      glfwMakeContextCurrent(nullptr);
      glfwDestroyWindow(state.window);
      state.window = OpenWindow(width, height, false, 0);
    } else {
      engine::Log::Info("renderer \"" + rendererName + "\": 4x multisampling");
    }
  }
  if (!state.window) {
    std::cerr << "morvath: cannot create an OpenGL ES 3.0 window\n";
    glfwTerminate();
    return false;
  }
  glfwShowWindow(state.window);
  state.reportPause = !run.scripted;
  glfwSetWindowUserPointer(state.window, &state);
  glfwMakeContextCurrent(state.window);
  glfwSwapInterval(run.scripted ? 0 : 1);
  return true;
}

void CloseGameWindow(DesktopRun& run) {
  glfwDestroyWindow(run.window.window);
  glfwTerminate();
}

// The desktop's entries of the front-end contract (frontends/FrontEnd.h), section by section.
FrontEnd DesktopFrontEnd(DesktopRun& run) {
  GLFWwindow* w = run.window.window;
  const bool scripted = run.scripted;
  FrontEnd f;
  // [frame] Minimised, nothing is shown: wait for events a little instead of spinning. A script's frames
  // poll nothing of the platform's (the script is the input); the present below keeps the window alive.
  if (!scripted)
    f.beginFrame = [&state = run.window] {
      if (state.iconified) glfwWaitEventsTimeout(0.05);
      else glfwPollEvents();
      PollGamepad();
      engine::Input::SetPixelRatio(PixelRatio(state.window));  // the window may have moved to another screen
    };
  // [drawing] drawn, timed and presented
  f.draw = [&run, w, scripted] {
    const engine::Vec2 fb = FramebufferSize(w);
    run.renderer->Render(static_cast<int>(fb.x), static_cast<int>(fb.y));
    run.timer.BeforePresent();
    glfwSwapBuffers(w);
    if (scripted) glfwPollEvents();  // the window stays responsive while a script runs
    run.timer.AfterPresent();
  };
  // [screen] the framebuffer, so that high-DPI screens are sharp
  f.screenSize = [w] { return FramebufferSize(w); };
  // [input] the mouse as finger 0 and the pointer, the keys, focus and minimising as pause
  // (and the content scale, once: a script may set its own)
  f.installInput = [w] {
    InstallInput(w);
    engine::Input::SetPixelRatio(PixelRatio(w));
  };
  // [audio]
  f.audio = run.audio.Open() ? &run.audio : nullptr;
  // [clipboard] Scripted runs paste what the script put on the clipboard, whatever else the desktop holds.
  f.copy = [w](const std::string& text) { glfwSetClipboardString(w, text.c_str()); };
  if (!scripted)
    f.paste = [w]() -> std::string {
      const char* text = glfwGetClipboardString(w);
      return text ? std::string(text) : std::string();
    };
  // [URL opener] the desktop's browser
  f.openUrl = engine::Application::OpenWithSystem;
  // [notifier] due reminders pop up through the desktop's notification service when there is one
  if (!scripted) f.notify = engine::LocalNotifications::DesktopNotifier();
  // [path mode] Worker threads find paths while the window keeps drawing; scripted runs keep the
  // headless driver's deterministic delivery, so that their frames replay exactly.
  f.pathMode = scripted ? engine::PathThreading::Deterministic : engine::PathThreading::Workers;
  return f;
}

// The window's own loop: one frame per present (vsync) until the window closes, the game quits or
// --frames have run.
void RunWindowLoop(DesktopRun& run) {
  if (run.desktop.allEffects) ShowAllEffects();
  double last = glfwGetTime();
  long frames = 0;
  while (!glfwWindowShouldClose(run.window.window) && !engine::Application::QuitRequested()) {
    const double now = glfwGetTime();
    RunFrame(now - last);
    last = now;
    if (run.desktop.frames > 0 && ++frames >= run.desktop.frames) break;
  }
  // Closing the window puts the game away, as a phone does an app: what it keeps for the next start
  // (the attempt in play) is written now.
  if (!run.window.paused) engine::Engine::ApplicationPause(true);
}

// The script in the window, line by line (each of its frames drawn and shown), then a few frames so that
// what the last command changed is on screen, and for the statistics. Answers 0, or 2 for a bad line.
int RunWindowScript(DesktopRun& run, std::istream& script, const HeadlessOptions& options) {
  ScriptDriver driver(options, std::cout);
  std::string line;
  for (long number = 1; script && std::getline(script, line); ++number) {
    if (glfwWindowShouldClose(run.window.window)) break;
    try {
      driver.RunLine(line);
    } catch (const ScriptError& e) {
      std::cerr << "line " << number << ": " << e.what() << "\n";
      return 2;
    }
    std::cout.flush();
  }
  if (run.desktop.allEffects) ShowAllEffects();
  const long extra = run.desktop.frames > 0 ? run.desktop.frames : 2;
  for (long i = 0; i < extra && !glfwWindowShouldClose(run.window.window); ++i) RunScriptFrame(options.frameDt);
  return 0;
}

// The last frame, drawn once more and written to `file` as a PNG. Answers 0, or 1 when it cannot be written.
int WriteScreenshot(DesktopRun& run, const std::string& file) {
  const engine::Vec2 fb = FramebufferSize(run.window.window);
  const int fw = static_cast<int>(fb.x), fh = static_cast<int>(fb.y);
  run.renderer->Render(fw, fh);
  if (auto error = render::WritePng(file, fw, fh, render::SceneRenderer::ReadPixels(fw, fh))) {
    std::cerr << "morvath: " << *error << "\n";
    return 1;
  }
  engine::Log::Info("screenshot written to " + file + " (" + std::to_string(fw) + "x" + std::to_string(fh) + ")");
  return 0;
}

}  // namespace

int RunDesktop(const BootOptions& boot, const HeadlessOptions& options, const DesktopOptions& desktop) {
  DesktopRun run(desktop);
  std::ifstream script;
  if (!desktop.script.empty()) {
    script.open(desktop.script);
    if (!script) {
      std::cerr << "cannot open script \"" << desktop.script << "\"\n";
      return 2;
    }
  }
  if (!OpenGameWindow(run)) return 1;

  if (auto error = run.renderer.emplace().Init(render::FontFile(AssetPaths::AssetsDirectory()))) {
    std::cerr << "morvath: the renderer cannot start: " << *error << "\n";
    run.renderer.reset();
    CloseGameWindow(run);
    return 1;
  }
  int status = 0;
  if (auto error = StartFrontEnd(DesktopFrontEnd(run), boot, run.scripted ? Opening::Script : Opening::FirstScene)) {
    std::cerr << "morvath: " << *error << "\n";
    status = 1;
  } else if (!run.scripted) {
    RunWindowLoop(run);
  } else {
    status = RunWindowScript(run, script, options);
    if (status == 0 && !desktop.screenshot.empty()) status = WriteScreenshot(run, desktop.screenshot);
  }
  if (desktop.frameStats) run.timer.stats().Print(std::cout);

  StopFrontEnd();
  run.renderer.reset();
  CloseGameWindow(run);
  return status;
}

int RunDesktop(const BootOptions& boot) { return RunDesktop(boot, HeadlessOptions{}, DesktopOptions{}); }

}  // namespace game
