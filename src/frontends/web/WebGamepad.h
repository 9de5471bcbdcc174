// WebGamepad: the browser's Gamepad API read into engine::Gamepad once a frame, as the desktop front end
// reads GLFW's pads (see WebGamepad.cpp for the mapping and when the page polls).
#pragma once

namespace game {

// Listens for the browser's "gamepadconnected" and "gamepaddisconnected" (log lines, and the start of
// polling).
void InstallWebGamepad();

// Samples the pads and feeds the first connected one to engine::Gamepad; called before each frame.
void PollWebGamepad();

}  // namespace game
