// The browser front end: the same game as on the desktop, compiled to WebAssembly, drawn with WebGL 2
// into a canvas that fills the window.
//
// The browser owns the frame loop: emscripten_set_main_loop_arg hands each animation frame to
// Engine::Frame with the real time since the last one, and the render hook draws into the canvas
// (the browser presents it when the callback returns). Nothing blocks; path-finding runs in its
// thread-free immediate mode.
//
// The canvas's drawing buffer follows its size on screen times the device's pixel ratio, capped at 2
// (beyond that a phone spends its battery on pixels nobody sees); it is checked every frame, so
// rotating the phone or resizing the window relays the interface at once. The canvas fills the window
// less the safe-area insets of a phone with a notch or a home bar (index.html), so touches are measured
// from the canvas's own corner.
//
// Input, as on the desktop. Touches come from the HTML5 touch callbacks: each finger is its own touch
// (ids 0, 1, ... reused as fingers lift), and the first finger down also points at the interface
// (pointer-down and pointer-up on buttons). The mouse is finger 0 and the pointer, as on the desktop;
// the desktop's keys reach the game as keys (arrows, Esc, Space, Enter, Tab, R, Z, Backspace, H), except
// with Ctrl, Alt or Meta held, which are the browser's shortcuts (Ctrl+R still reloads). A gamepad is
// read through the browser's Gamepad API before each frame (WebGamepad.cpp). The canvas's handlers
// swallow the browser's default for what they handle, so a swipe never scrolls, pinches never zoom and
// nothing gets selected.
// Sound starts with the first touch, click or key (browsers keep audio shut until then): the OpenAL
// device, which Emscripten plays through Web Audio, is opened inside that first event.
//
// The tab hidden is the application's pause (a level in play pauses and shows its pause screen, the
// reminders are scheduled, as when a phone puts the game away) and shown again its resume. While hidden
// the page gets no animation frames, so a slow timer keeps showing reminders that come due; the first
// frame after the return counts as one frame, not as the time the tab was away, so nothing that runs on
// real time (the revive offer's countdown) jumps either.
//
// The build's content version: tools/web/make-site.mjs writes it over the zeros of the version marker
// in the shipped module and in the data package's /assets/version.txt; the page compares both with its
// own (morvath_versions) and refuses a mix.
//
// Storage, links, reminders and sharing: see WebStorage.h and WebServices.cpp. The page fills in the
// front-end contract (frontends/FrontEnd.h, PageFrontEnd below) and starts the game with it; the browser's
// animation callback is its loop.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/AssetPaths.h"
#include "frontends/FrontEnd.h"
#include "frontends/shared/OpenAlDevice.h"
#include "frontends/headless/HeadlessOptions.h"
#include "frontends/headless/ScriptDriver.h"
#include "frontends/web/WebGamepad.h"
#include "frontends/web/WebServices.h"
#include "frontends/web/WebStorage.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PlainText.h"
#include "platform/PreferenceStore.h"
#include "platform/services/LocalNotifications.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/widgets/Canvas.h"
#include "render/SceneRenderer.h"
#include "scenes/Boot.h"

// Where the canvas's top-left corner lies in the window, in CSS pixels.
EM_JS(void, morvath_canvas_origin, (double* left, double* top), {
  var box = document.getElementById("canvas").getBoundingClientRect();
  HEAPF64[left >> 3] = box.left;
  HEAPF64[top >> 3] = box.top;
});

namespace game {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxPixelRatio = 2.0;
constexpr int kMaxFingers = 10;

struct Page {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
  std::unique_ptr<render::SceneRenderer> renderer;
  std::unique_ptr<OpenAlDevice> audio;
  std::unique_ptr<FileMirror> mirror;
  int width = 1, height = 1;      // drawing buffer, pixels
  double cssWidth = 1, cssHeight = 1;
  double cssLeft = 0, cssTop = 0;  // the canvas's corner in the window
  double lastSeconds = 0;
  long frames = 0;
  bool firstFrameReported = false;
  bool hidden = false;
  bool restartClock = false;  // the next frame is one frame long, whatever time passed
  bool soundTried = false;
  bool mouseDown = false;
  long touchIds[kMaxFingers];     // browser touch identifier per finger, -1 when free
  int pointerFinger = -1;         // the finger that also points at the interface
  // The test hook's driver and what it prints.
  std::string hookOut;
  std::unique_ptr<ScriptDriver> hook;
  long hookLines = 0;
  std::string hookAnswer;
};

Page& ThePage() {
  static Page page;
  return page;
}

// [SECTION] canvas size

void FitCanvas(Page& p) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = std::min(kMaxPixelRatio, std::max(1.0, emscripten_get_device_pixel_ratio()));
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  p.cssWidth = std::max(1.0, cssW);
  p.cssHeight = std::max(1.0, cssH);
  morvath_canvas_origin(&p.cssLeft, &p.cssTop);
  if (w != p.width || h != p.height) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    p.width = w;
    p.height = h;
  }
}

// A point in the window's CSS pixels in drawing-buffer pixels, y up.
engine::Vec2 ToScreen(const Page& p, double clientX, double clientY) {
  const double sx = p.width / p.cssWidth, sy = p.height / p.cssHeight;
  return {static_cast<float>((clientX - p.cssLeft) * sx), static_cast<float>(p.height - (clientY - p.cssTop) * sy)};
}

engine::Vec2 ScreenSize(const Page& p) { return {static_cast<float>(p.width), static_cast<float>(p.height)}; }

// [SECTION] sound

void StartSound(Page& p) {
  if (p.soundTried) return;
  p.soundTried = true;
  p.audio = std::make_unique<OpenAlDevice>();
  if (p.audio->Open()) AttachAudio(p.audio.get());
  else p.audio.reset();
}

// [SECTION] input

int FingerOf(Page& p, long identifier, bool allocate) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (p.touchIds[i] == identifier) return i;
  if (!allocate) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (p.touchIds[i] == -1) {
      p.touchIds[i] = identifier;
      return i;
    }
  return -1;  // more fingers than anyone has: ignored
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  Page& p = ThePage();
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) StartSound(p);  // the first tap is the browser's "user gesture"
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const engine::Vec2 at = ToScreen(p, t.clientX, t.clientY);
    const engine::Vec2 canvas = engine::CanvasPointFromScreen(at, ScreenSize(p));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      const int finger = FingerOf(p, t.identifier, true);
      if (finger < 0) continue;
      engine::Input::TouchDown(finger, at);
      if (p.pointerFinger < 0 && !p.mouseDown) {
        p.pointerFinger = finger;
        engine::UiPointerDown(finger, canvas);
      }
    } else {
      const int finger = FingerOf(p, t.identifier, false);
      if (finger < 0) continue;
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        engine::Input::TouchMove(finger, at);
        continue;
      }
      const bool cancelled = type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      if (cancelled) engine::Input::TouchCancel(finger);
      else engine::Input::TouchUp(finger, at);
      if (finger == p.pointerFinger) {
        if (cancelled) engine::UiPointerCancel(finger);
        else engine::UiPointerUp(finger, canvas);
        p.pointerFinger = -1;
      }
      p.touchIds[finger] = -1;
    }
  }
  return EM_TRUE;  // no scrolling, zooming, selection or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  Page& p = ThePage();
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const engine::Vec2 at = ToScreen(p, e->clientX, e->clientY);
  const engine::Vec2 canvas = engine::CanvasPointFromScreen(at, ScreenSize(p));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      StartSound(p);
      // A finger already on the glass owns finger 0; the mouse waits until it lifts.
      if (p.mouseDown || p.touchIds[0] != -1) return EM_TRUE;
      p.mouseDown = true;
      engine::Input::TouchDown(0, at);
      engine::UiPointerDown(0, canvas);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (p.mouseDown) engine::Input::TouchMove(0, at);
      return p.mouseDown ? EM_TRUE : EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (!p.mouseDown) return EM_FALSE;
      p.mouseDown = false;
      engine::Input::TouchUp(0, at);
      engine::UiPointerUp(0, canvas);
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

bool KeyOf(const char* name, engine::Key& out) {
  struct Entry {
    const char* name;
    engine::Key key;
  };
  // Letters in both cases: Caps Lock or Shift must not turn R into a key the game ignores.
  static const Entry kKeys[] = {{"ArrowUp", engine::Key::UpArrow},       {"ArrowDown", engine::Key::DownArrow},
                                {"ArrowLeft", engine::Key::LeftArrow},   {"ArrowRight", engine::Key::RightArrow},
                                {"Escape", engine::Key::Escape},         {" ", engine::Key::Space},
                                {"Enter", engine::Key::Enter},           {"Tab", engine::Key::Tab},
                                {"Backspace", engine::Key::Backspace},   {"r", engine::Key::R},
                                {"R", engine::Key::R},                   {"z", engine::Key::Z},
                                {"Z", engine::Key::Z},                   {"h", engine::Key::H},
                                {"H", engine::Key::H}};
  for (const Entry& k : kKeys)
    if (std::strcmp(name, k.name) == 0) {
      out = k.key;
      return true;
    }
  return false;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  Page& p = ThePage();
  StartSound(p);
  engine::Key key;
  if (!KeyOf(e->key, key)) return EM_FALSE;  // the browser keeps its own keys (F11)
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    // ... and its shortcuts (Ctrl+R, Ctrl+Z, Alt+arrows). A release always counts, so a key pressed
    // before Ctrl never stays held.
    if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    if (!e->repeat) engine::Input::KeyDown(key);
  } else {
    engine::Input::KeyUp(key);
  }
  return EM_TRUE;  // arrows and Space must not scroll the page
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  Page& p = ThePage();
  const bool hidden = e->hidden != 0;
  if (hidden == p.hidden) return EM_FALSE;
  p.hidden = hidden;
  if (!hidden) p.restartClock = true;
  engine::Engine::ApplicationPause(hidden);
  // The reminders just scheduled must be stored before the tab may be closed.
  if (p.mirror) p.mirror->Store();
  return EM_FALSE;
}

void InstallInput() {
  Page& p = ThePage();
  std::fill(std::begin(p.touchIds), std::end(p.touchIds), -1L);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  // Moves and the release are followed outside the canvas too, so a drag off its edge still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  InstallWebGamepad();
}

// [SECTION] the frame

// The browser's animation callback: one frame of the real time since the last.
void Frame(void*) {
  Page& p = ThePage();
  const double now = emscripten_get_now() / 1000.0;
  const double dt = p.frames == 0 || p.restartClock ? 1.0 / 60.0 : now - p.lastSeconds;
  p.restartClock = false;
  p.lastSeconds = now;
  RunFrame(dt);
  ++p.frames;
  if (p.mirror && p.frames % 30 == 0) p.mirror->Store();
}

// [frame] the canvas follows its size on screen; other tabs' writes and the pads are read
void BeginPageFrame() {
  FitCanvas(ThePage());
  WebPreferenceBackend::Sync();
  PollWebGamepad();
}

// [drawing] the browser presents the canvas when the callback returns
void DrawPage() {
  Page& page = ThePage();
  page.renderer->Render(page.width, page.height);
  if (!page.firstFrameReported) {
    page.firstFrameReported = true;
    WebReportFirstFrame();
  }
}

// [screen] the drawing buffer
engine::Vec2 PageScreenSize() { return ScreenSize(ThePage()); }

// [the rest] the preferences in localStorage, whatever became of the data folder in the page's memory
void OpenWebPreferences(const std::optional<std::string>&) {
  engine::PreferenceStore::Instance().SetBackend(std::make_unique<WebPreferenceBackend>());
}

// The page's entries of the front-end contract (frontends/FrontEnd.h), section by section.
FrontEnd PageFrontEnd() {
  return {
      .beginFrame = BeginPageFrame,
      .draw = DrawPage,
      .screenSize = PageScreenSize,
      // [input] touches, the mouse, the keys, the pads, the tab hidden and shown
      .installInput = InstallInput,
      // [audio] none yet: StartSound attaches it inside the first user gesture
      // [clipboard] copy only: a page may not read the clipboard unasked
      .copy = WebCopyText,
      // [URL opener] a new tab
      .openUrl = WebOpenUrl,
      // [notifier] the Notification API, where the player allowed it
      .notify = WebNotify,
      // [path mode] no threads in this build
      .pathMode = engine::PathThreading::Immediate,
      // [the rest] a page cannot close its own tab; preferences in localStorage; the browser's share sheet
      .canQuit = false,
      .preferences = OpenWebPreferences,
      .share = WebShare,
  };
}

}  // namespace
}  // namespace game

// [SECTION] the test hook and the background timer

// window.morvath.command(line): one headless-driver command in the running page. Answers what the
// driver prints (print: the JSON state line), or "line N: reason" for a bad line, N counting the
// hook's lines from 1.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvath_command(const char* line) {
  game::Page& p = game::ThePage();
  if (!p.hook)
    p.hook =
        std::make_unique<game::ScriptDriver>(game::HeadlessOptions{}, [&p](std::string_view text) { p.hookOut += text; });
  p.hookOut.clear();
  const long number = ++p.hookLines;
  try {
    p.hook->RunLine(line ? line : "");
    p.hookAnswer = p.hookOut;
  } catch (const game::ScriptError& e) {
    p.hookAnswer = "line " + std::to_string(number) + ": " + e.what();
  } catch (const std::exception& e) {
    p.hookAnswer = "line " + std::to_string(number) + ": " + e.what();
  }
  return p.hookAnswer.c_str();
}

// The marker make-site.mjs finds and overwrites (exactly once in the module).
__attribute__((used)) const char kVersionMarker[] = "morvath-site-version:000000000000";
constexpr std::size_t kVersionPrefix = sizeof("morvath-site-version:") - 1;

// "MODULE DATA": the version written into this module and the one in the data package.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvath_versions() {
  static std::string answer;
  std::string data = "unknown";
  const std::string mark = engine::ReadWholeFile("/assets/version.txt").value_or("");
  const std::string firstLine = mark.substr(0, mark.find('\n'));
  if (firstLine.size() > kVersionPrefix) data = firstLine.substr(kVersionPrefix);
  answer = std::string(kVersionMarker + kVersionPrefix) + " " + data;
  return answer.c_str();
}

// Called by a slow timer; shows due reminders while the tab is hidden (no animation frames then).
extern "C" EMSCRIPTEN_KEEPALIVE void morvath_background_tick() {
  game::Page& p = game::ThePage();
  if (!p.hidden) return;
  engine::LocalNotifications::Tick(0);
  if (p.mirror) p.mirror->Store();
}

int main() {
  using namespace game;
  Page& p = ThePage();
  InstallWebConsole();

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  p.gl = emscripten_webgl_create_context(kCanvas, &attributes);
  if (p.gl <= 0) {
    WebReportFatal("This browser cannot draw the game: WebGL 2 is not available.");
    return 1;
  }
  emscripten_webgl_make_context_current(p.gl);
  FitCanvas(p);

  p.renderer = std::make_unique<render::SceneRenderer>();
  if (auto error = p.renderer->Init(render::FontFile(game::AssetPaths::AssetsDirectory()))) {
    WebReportFatal("The game's renderer cannot start: " + *error);
    return 1;
  }

  // The data directory lives in the page's memory; what must outlast the visit is in localStorage.
  BootOptions boot;
  boot.dataDirectory = "/home/web_user/morvaths-maze";
  p.mirror = std::make_unique<FileMirror>(std::vector<std::filesystem::path>{
      boot.dataDirectory / engine::LocalNotifications::kFileName});
  p.mirror->Restore();
  InstallWebPage();
  if (auto error = StartFrontEnd(PageFrontEnd(), boot, Opening::FirstScene)) {
    WebReportFatal("The game cannot start: " + *error);
    return 1;
  }
  WebPreferenceBackend::ListenToOtherTabs();
  emscripten_set_main_loop_arg(Frame, nullptr, 0, EM_FALSE);
  return 0;
}
