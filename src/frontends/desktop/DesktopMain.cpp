// [SECTION] window and context   [SECTION] input   [SECTION] frame timing   [SECTION] the run
#include "frontends/desktop/DesktopMain.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "frontends/shared/OpenAlDevice.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/input/Gamepad.h"
#include "platform/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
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

void ShowAllEffects() {
  for (engine::Scene* scene : engine::LoadedScenes())
    for (const auto& obj : scene->objects())
      if (obj->GetComponent<engine::ParticleSystem>()) {
        for (engine::GameObject* p = obj.get(); p; p = p->parent()) p->SetActive(true);
      }
}

void LoadFirstScene() {
  if (engine::SceneManager::Exists(kFirstScene)) {
    engine::SceneManager::LoadScene(kFirstScene);
  } else if (engine::SceneManager::Exists("MainMenu")) {
    engine::SceneManager::LoadScene("MainMenu");
  } else {
    Constants::CURRENT_LEVEL = 1;
    engine::SceneManager::LoadScene(Constants::GAMEPLAY);
  }
}

}  // namespace

// [SECTION] the run

int RunDesktop(const BootOptions& boot, const HeadlessOptions& options, const DesktopOptions& desktop) {
  const bool scripted = !desktop.screenshot.empty() || !desktop.script.empty();
  std::ifstream scriptFile;
  if (!desktop.script.empty()) {
    scriptFile.open(desktop.script);
    if (!scriptFile) {
      std::cerr << "cannot open script \"" << desktop.script << "\"\n";
      return 2;
    }
  }

  glfwSetErrorCallback([](int code, const char* text) { engine::Log::Warning("window system (" + std::to_string(code) + "): " + text); });
  if (!glfwInit()) {
    std::cerr << "morvath: cannot open a window (no display?); run it with --headless\n";
    return 1;
  }
  WindowState state;
  // The window opens hidden with multisampling; once its context names the renderer, a software one gets
  // a window without it (there every sample is drawn on the CPU) and the window is shown.
  state.window = OpenWindow(desktop.width, desktop.height, false, 4);
  if (!state.window) {
    std::cerr << "morvath: cannot create an OpenGL ES 3.0 window\n";
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(state.window);
  const std::string rendererName = render::CurrentRendererName();
  if (render::MultisampleSamplesFor(rendererName) == 0) {
    engine::Log::Info("renderer \"" + rendererName + "\" is a software renderer: multisampling off");
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(state.window);
    state.window = OpenWindow(desktop.width, desktop.height, false, 0);
    if (!state.window) {
      std::cerr << "morvath: cannot create an OpenGL ES 3.0 window\n";
      glfwTerminate();
      return 1;
    }
  } else {
    engine::Log::Info("renderer \"" + rendererName + "\": 4x multisampling");
  }
  glfwShowWindow(state.window);
  state.reportPause = !scripted;
  glfwSetWindowUserPointer(state.window, &state);
  glfwMakeContextCurrent(state.window);
  glfwSwapInterval(scripted ? 0 : 1);

  int status = 0;
  {
    render::SceneRenderer renderer;
    if (auto error = renderer.Init(render::FontFile(AssetPaths::AssetsDirectory()))) {
      std::cerr << "morvath: the renderer cannot start: " << *error << "\n";
      glfwDestroyWindow(state.window);
      glfwTerminate();
      return 1;
    }

    BootOptions bootOptions = boot;
    if (scripted && !bootOptions.seed) bootOptions.seed = 1;  // scripted runs replay like the headless driver
    if (auto problem = Boot(bootOptions)) engine::Log::Warning("starting with preferences in memory: " + *problem);
    // Due reminders pop up through the desktop's notification service when there is one.
    if (!scripted) engine::LocalNotifications::UseDesktopNotifier();
    // Worker threads find paths while the window keeps drawing; scripted runs keep the headless
    // driver's deterministic delivery so that their frames replay exactly.
    engine::PathGrid::SetDefaultThreading(scripted ? engine::PathThreading::Deterministic : engine::PathThreading::Workers);
    engine::Application::SetClipboardSink([w = state.window](const std::string& text) { glfwSetClipboardString(w, text.c_str()); });
    // Scripted runs paste what the script put on the clipboard, whatever else the desktop holds.
    if (!scripted)
      engine::Application::SetClipboardSource([w = state.window]() -> std::string {
        const char* text = glfwGetClipboardString(w);
        return text ? std::string(text) : std::string();
      });

    OpenAlDevice audio;
    if (audio.Open()) engine::AudioSystem::SetDevice(&audio);

    InstallInput(state.window);
    // Each frame's time runs from the end of the previous present to the start of this one: the
    // events, the engine's frame and the drawing, whoever called Engine::Frame (the loop or the script).
    FrameStats stats;
    bool timing = false;
    // The main thread's figures leave the present out; the process's take in everything from one present's
    // end to the next, since a software renderer's threads draw the frame while the present waits for them.
    auto lastWall = std::chrono::steady_clock::now();
    double lastCpu = 0, lastProcess = 0;
    engine::Engine::SetRenderHook([&] {
      const engine::Vec2 fb = FramebufferSize(state.window);
      renderer.Render(static_cast<int>(fb.x), static_cast<int>(fb.y));
      const auto wallNow = std::chrono::steady_clock::now();
      const double cpuNow = ThreadCpuSeconds();
      if (timing) {
        stats.wallMs.push_back(std::chrono::duration<double, std::milli>(wallNow - lastWall).count());
        stats.cpuMs.push_back((cpuNow - lastCpu) * 1000.0);
      }
      glfwSwapBuffers(state.window);
      if (scripted) glfwPollEvents();  // the window stays responsive while a script runs
      const double processNow = ProcessCpuSeconds();
      if (timing) stats.processMs.push_back((processNow - lastProcess) * 1000.0);
      timing = true;
      lastWall = std::chrono::steady_clock::now();
      lastCpu = ThreadCpuSeconds();
      lastProcess = processNow;
    });
    auto frame = [&](double dt) {
      engine::Input::SetScreenSize(FramebufferSize(state.window));
      engine::Input::SetPixelRatio(PixelRatio(state.window));
      engine::Engine::Frame(dt);
    };

    if (scripted) {
      // The script's frames run through the driver, which calls Engine::Frame; time them the same way.
      ScriptDriver driver(options, std::cout);
      engine::Input::SetScreenSize(FramebufferSize(state.window));
      engine::Input::SetPixelRatio(PixelRatio(state.window));  // once: the script may set its own
      std::string line;
      for (long number = 1; scriptFile && std::getline(scriptFile, line); ++number) {
        if (glfwWindowShouldClose(state.window)) break;
        try {
          engine::Input::SetScreenSize(FramebufferSize(state.window));
          driver.RunLine(line);
        } catch (const ScriptError& e) {
          std::cerr << "line " << number << ": " << e.what() << "\n";
          status = 2;
          break;
        }
        std::cout.flush();
      }
      if (status == 0) {
        if (desktop.allEffects) ShowAllEffects();
        // A few frames so that what the last command changed is on screen, and for the statistics.
        const long extra = desktop.frames > 0 ? desktop.frames : 2;
        for (long i = 0; i < extra && !glfwWindowShouldClose(state.window); ++i) frame(options.frameDt);
      }
      if (status == 0 && !desktop.screenshot.empty()) {
        const engine::Vec2 fb = FramebufferSize(state.window);
        const int fw = static_cast<int>(fb.x), fh = static_cast<int>(fb.y);
        renderer.Render(fw, fh);
        if (auto error = render::WritePng(desktop.screenshot, fw, fh, render::SceneRenderer::ReadPixels(fw, fh))) {
          std::cerr << "morvath: " << *error << "\n";
          status = 1;
        } else {
          engine::Log::Info("screenshot written to " + desktop.screenshot + " (" + std::to_string(fw) + "x" + std::to_string(fh) + ")");
        }
      }
    } else {
      LoadFirstScene();
      if (desktop.allEffects) ShowAllEffects();
      double last = glfwGetTime();
      long frames = 0;
      while (!glfwWindowShouldClose(state.window) && !engine::Application::QuitRequested()) {
        // Minimised, nothing is shown: wait for events a little instead of spinning.
        if (state.iconified) glfwWaitEventsTimeout(0.05);
        else glfwPollEvents();
        PollGamepad();
        const double now = glfwGetTime();
        frame(now - last);
        last = now;
        if (desktop.frames > 0 && ++frames >= desktop.frames) break;
      }
      // Closing the window puts the game away, as a phone does an app: what it keeps for the next start
      // (the attempt in play) is written now.
      if (!state.paused) engine::Engine::ApplicationPause(true);
    }
    if (desktop.frameStats) stats.Print(std::cout);

    engine::Engine::SetRenderHook({});
    engine::AudioSystem::SetDevice(nullptr);
    engine::Application::SetClipboardSink({});
    engine::Application::SetClipboardSource({});
    // The scenes go before the renderer and the sound device they point into.
    engine::Engine::Reset();
  }
  glfwDestroyWindow(state.window);
  glfwTerminate();
  return status;
}

int RunDesktop(const BootOptions& boot) { return RunDesktop(boot, HeadlessOptions{}, DesktopOptions{}); }

}  // namespace game
