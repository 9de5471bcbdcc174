// The front-end contract: what a front end gives the game, and the one start-up that takes it.
//
// Everything from scenes/ down runs with no window, no GPU and no sound card. A front end is what shows
// the game and feeds it: the desktop window (frontends/desktop/), the browser page (frontends/web/), the
// script driver (frontends/headless/, main.cpp) and the least of them, examples/MinimalFrontEnd.cpp,
// which starts the game with no window and no sound, plays a few frames and prints the scene. Each
// fills in one FrontEnd, section by section in the order below, and hands it to StartFrontEnd, which
// installs every entry into the engine's services, brings the game up (Boot) and opens the first scene
// (or none, for a script). The loop is then the front end's own: it calls RunFrame with the real
// seconds since the last frame once per displayed frame (a `while` on the desktop, the browser's
// animation callback on the web), and StopFrontEnd when it is done, before anything an entry points
// into is gone.
//
// An empty entry is the least a front end can give, and a safe one: nothing is drawn, the game is
// silent, copied text and opened addresses are only recorded, reminders come due into the log (the
// preferences, by default, are kept in the data folder, as the game keeps its data). So a new front end
// starts with `FrontEnd{}` and fills in what its platform has.
//
//   [SECTION] frame      beginFrame                      the platform's events, before each frame
//   [SECTION] drawing    draw                            the render hook: draw (and present) a frame
//   [SECTION] screen     screenSize                      the drawing surface in pixels
//   [SECTION] input      installInput                    hooks the platform's input callbacks
//   [SECTION] audio      audio                           the sound device (AttachAudio: later)
//   [SECTION] clipboard  copy, paste                     the system's clipboard
//   [SECTION] URL opener openUrl                         shows a web page
//   [SECTION] notifier   notify                          shows a reminder that came due
//   [SECTION] path mode  pathMode                        where the board's path requests are searched
//   [SECTION] the rest   canQuit, preferences, share     quitting, where preferences live, a share sheet
//
// The log is not an entry: it goes to standard error unless the front end gives engine::Log a sink as
// its very first act (the browser's console), so that nothing logged while the window or the renderer
// opens is lost.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/Math.h"
#include "platform/audio/AudioDevice.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SocialService.h"
#include "scenes/Boot.h"

namespace game {

struct FrontEnd {
  // [SECTION] frame
  // The front end owns the loop and calls RunFrame once per displayed frame. RunFrame calls this first:
  // the window system's events, the pads (engine::Gamepad::Feed) and whatever else the platform looks
  // at once a frame. Empty: nothing to poll (input comes from callbacks, or a script feeds it).
  std::function<void()> beginFrame;

  // [SECTION] drawing
  // The engine's render hook, called in each frame's presentation phase: draws the loaded scenes (and
  // presents them, where presenting is the front end's job; a browser presents when its callback
  // returns). Empty: nothing is drawn.
  std::function<void()> draw;

  // [SECTION] screen
  // The drawing surface's size in pixels, read into engine::Input at start-up and at every frame (after
  // beginFrame), so that a resized window lays the interface out again at once. Touches are given in
  // these pixels, x to the right and y up. Empty: the engine's default size.
  std::function<engine::Vec2()> screenSize;

  // [SECTION] input
  // Input is pushed, not pulled. From its event callbacks (or from beginFrame) a front end calls
  // engine::Input's TouchDown / TouchMove / TouchUp / TouchCancel and KeyDown / KeyUp (the game reads
  // the arrows as swipes and Esc as pause), points its first finger at the interface with
  // engine::UiPointerDown / UiPointerUp / UiPointerCancel (in canvas points:
  // engine::CanvasPointFromScreen), hands a pad's state to engine::Gamepad::Feed before each frame,
  // and says engine::Engine::ApplicationPause(true) when the game is put away and (false) when it is
  // back. This is called once, when the game is up and before the first scene opens, to hook those
  // callbacks. Empty: no input of the platform's own (a script feeds it).
  std::function<void()> installInput;

  // [SECTION] audio
  // The sound device the engine's audio model plays through (not owned; it must outlive StopFrontEnd).
  // Null: silent; the model still plays, so a script still sees every clip. A front end that may open
  // its device only later (a browser, inside the first user gesture) leaves it null and calls
  // AttachAudio then.
  engine::IAudioDevice* audio = nullptr;

  // [SECTION] clipboard
  // Gets what the game copies (a replay code); empty: the text is only recorded
  // (Application::ClipboardText).
  engine::ClipboardSink copy;
  // Answers what a paste gives, whatever the player copied elsewhere; empty: the text copied last in the
  // game (or put there by a script).
  engine::ClipboardSource paste;

  // [SECTION] URL opener
  // Shows a web page (the privacy policy, the store, a share). It gets only addresses that
  // Application::CheckUrl accepted, and answers whether it could open them. Empty: nothing is opened,
  // the address is only recorded (Application::OpenedUrls) and counts as opened. The desktop's is
  // engine::Application::OpenWithSystem.
  engine::UrlOpener openUrl;

  // [SECTION] notifier
  // Shows a reminder that came due, answering whether it could. Empty: due reminders are written to the
  // log (and listed again on the next start). The desktop's is
  // engine::LocalNotifications::DesktopNotifier(), which is empty where there is no notification service.
  engine::NotificationSink notify;

  // [SECTION] path mode
  // Where the board's path requests are searched: on worker threads (a window that keeps drawing),
  // deterministically on the main thread at the next upkeep (scripts, so that their frames replay
  // exactly) or inside the request (a build without threads). The game plays the same in all three.
  engine::PathThreading pathMode = engine::PathThreading::Deterministic;

  // [SECTION] the rest
  // Whether the game may end itself. A browser page cannot close its own tab, so the menu then offers
  // no way out.
  bool canQuit = true;
  // Opens the preference store once Boot has settled the data folder: by default preferences.json there
  // (OpenPreferenceFile, scenes/Boot.h); the browser keeps them in its own storage. Null: in memory for
  // the run.
  PreferencesOpener preferences = OpenPreferenceFile;
  // The platform's own share sheet, in place of the simulated share dialog. Empty: the dialog.
  engine::SocialService::ShareSheet share;
};

// What the game shows first.
enum class Opening {
  FirstScene,  // the first scene (OpenFirstScene), as a player starts the game
  Script,      // none: a script loads what it needs; without a seed the run is seeded with 1, so that
               // two runs of one script replay each other exactly
};

// The one start-up every front end runs: Boot (a data folder that cannot be made is logged, and the
// game runs with its preferences in memory), then every entry of `frontEnd` into the engine, the screen
// size, the input hooks and, for Opening::FirstScene, the first scene. Answers nullopt, or why the game
// cannot be shown (no scene to open); the front end reports that and ends.
std::optional<std::string> StartFrontEnd(FrontEnd frontEnd, const BootOptions& boot, Opening opening);

// One frame of the front end's loop: beginFrame, the screen size, then Engine::Frame(realSeconds).
void RunFrame(double realSeconds);
// A frame of a script (the driver's `frames`, `wait`, `swipe`, ...): the screen size, then
// Engine::Frame. The platform's events are not polled, so that the script alone feeds the input.
void RunScriptFrame(double realSeconds);

// The sound device for a front end that could open it only after start-up (not owned; null: silent).
void AttachAudio(engine::IAudioDevice* device);

// Takes every entry out of the engine again (its defaults back) and resets the engine, the scenes going
// first, so that nothing is left pointing into the front end's window, renderer or sound device.
void StopFrontEnd();

// The first scene: Splash. Should a build not register it, the main menu, with an error in the log that
// names the missing scene; answers the reason when neither is registered. StartFrontEnd calls it.
std::optional<std::string> OpenFirstScene();
// The choice OpenFirstScene makes from which of the two scenes are registered: the scene to open (null:
// none), and the error to log (null when the first scene itself opens).
struct FirstSceneChoice {
  const char* scene;
  const char* error;
};
FirstSceneChoice ChooseFirstScene(bool firstSceneRegistered, bool mainMenuRegistered);

}  // namespace game
