// Input: touches with phases, keys, and the frame-by-frame state the game reads.
//
// Front ends (desktop, web, the headless driver) feed events before a frame; the game reads them during
// the frame, and Engine::Frame advances phases at its end: Began and Moved become Stationary, Ended and
// Cancelled touches disappear, keys pressed or released this frame stop reading as such. Positions are
// screen pixels with x to the right and y up (origin at the bottom left).
//
// The pixel ratio is how many of those screen pixels make one of the front end's logical pixels (a CSS
// pixel in the browser: its device pixel ratio, as far as the canvas follows it; the desktop window's
// content scale), so that a distance a finger travels can be judged the same on any screen. 1 until the
// front end says otherwise (and again after a Reset; the front ends say it with every frame); a ratio that
// is not a number above 0 is taken as 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
  // Where the finger went down. A touch that went down and moved within one frame reads Began at the
  // point it moved to, so this is the only record of where it started.
  Vec2 downPosition;
  // Numbers the touches since start-up (1, 2, ...): tells a new touch of the same finger from an old one.
  unsigned long sequence = 0;
  // The farthest the finger has been from downPosition so far, in screen pixels: every movement fed
  // counts, those between two frames too.
  float furthest = 0;
};

enum class Key { UpArrow, DownArrow, LeftArrow, RightArrow, Escape, Space, Enter, F11, R, Z, Backspace, H, Tab, Count };

std::string_view KeyName(Key k);
bool KeyFromName(std::string_view name, Key& out);

class Input {
 public:
  // --- read by the game
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
  static bool GetKey(Key k);
  static Vec2 screenSize();
  static float pixelRatio();

  // --- fed by the front ends
  static void TouchDown(int fingerId, Vec2 position);
  static void TouchMove(int fingerId, Vec2 position);
  static void TouchUp(int fingerId, Vec2 position);
  static void TouchCancel(int fingerId);
  static void KeyDown(Key k);
  static void KeyUp(Key k);
  static void SetScreenSize(Vec2 size);
  static void SetPixelRatio(float ratio);

  static void EndFrame();
  static void Reset();
};

}  // namespace engine
