// The desktop front end: a GLFW window with an OpenGL ES 3.0 context, the scene renderer, OpenAL sound
// and the frame loop.
//
// The window is "Morvath's Maze", portrait 540 × 960 by default, resizable, sized for the monitor's
// scale (the renderer works in framebuffer pixels, so high-DPI screens are sharp). F11 toggles full
// screen. The mouse is finger 0: a press is a touch beginning and a pointer-down on the interface, a
// drag moves the touch, a release ends both (a button under the pointer is pressed). Arrow keys, Esc,
// Space and Enter reach the game as key events (the game reads arrows as swipes and Esc as pause).
// Minimising or leaving the window is application pause; coming back resumes. Closing the window, or
// the game asking to quit, ends the loop after the frame in progress; the preferences are written
// through on every change, so nothing is left half-written.
//
// The desktop fills in the front-end contract (frontends/FrontEnd.h) and starts the game with it. The
// loop: RunFrame(real seconds since the last frame), which polls the window's events and the pad before
// the engine's frame; the render hook draws and presents. Path-finding runs on worker threads. With
// --screenshot or --script the script runs in the window instead — each of its frames drawn and shown —
// with the deterministic path-finding mode the headless driver uses, and with --screenshot the last frame
// is written to a PNG file.
#pragma once

#include "frontends/desktop/DesktopOptions.h"
#include "frontends/headless/HeadlessOptions.h"
#include "scenes/Boot.h"

namespace game {

// Answers the process exit status: 0, 1 when no window can be opened, 2 for a bad script.
int RunDesktop(const BootOptions& boot, const HeadlessOptions& options, const DesktopOptions& desktop);
int RunDesktop(const BootOptions& boot);

}  // namespace game
