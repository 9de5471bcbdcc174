// Canvas: where the portrait reference canvas sits in a window, the order widgets are drawn in, and
// which widget a pointer lands on.
//
// Fitting: the canvas is 1080 units on the window's short side and at least 1920 on its long side. An
// upright window scales the 1080 × 1920 reference canvas uniformly to fit — by width on windows
// proportionally taller than it, by height on wider ones — and extends it to the window's shape (a tall
// phone's canvas is 1080 wide and higher than 1920, a squarish window's 1920 high and wider than 1080).
// A landscape window (wider than tall) fits a 1920 × 1080 canvas the same way, so that it is 1080 high on
// a 16:9 window and wider on a longer phone. Either way a canvas unit is the same size on a phone held
// upright or turned on its side: buttons and texts keep their size, and each scene lays itself out for
// the canvas's shape. Widgets anchored to an edge follow that edge and stretched panels (dimming, end
// screens) cover the whole window. Screen and canvas coordinates both have their origin at the
// bottom-left corner, y up.
//
// Draw order: the active scene's objects, then the persistent scene's (so surviving overlays are on top);
// within each, root objects and each object's children in hierarchy order, stably sorted by
// Widget::sortOrder (higher is drawn later, i.e. above). Objects inactive in the hierarchy are left out
// with their subtrees; a disabled Widget is not drawn but its children are.
//
// Hit testing walks that order from the top. Pointer targets are widgets carrying an enabled Button,
// PointerSurface or Image that is a pointer target, whose effective opacity is above zero (a faded-out
// panel takes no pointer). The topmost target under the point catches it; the press then goes to the
// nearest Button on it or its ancestors (so a button's label or icon passes the press to the button).
// A catching target that leads to no pressable Button shields what lies below.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace engine {

class Button;
class GameObject;
class PointerSurface;
class Widget;

struct CanvasFit {
  Vec2 origin;        // screen pixels of the canvas's bottom-left corner
  float scale = 1;    // screen pixels per canvas unit
};

// How the reference canvas fits a window of `screenSize` pixels. A size that is not positive is
// reported and treated as the reference size.
CanvasFit FitCanvas(Vec2 screenSize);
// The canvas extent for a window of `screenSize` pixels: 1080 or more on its short side, 1920 or more on
// its long side, in the window's shape.
Vec2 CanvasExtent(Vec2 screenSize);
Vec2 CanvasPointFromScreen(Vec2 screenPx, Vec2 screenSize);
Vec2 ScreenPointFromCanvas(Vec2 canvasPoint, Vec2 screenSize);

// Enabled widgets of active objects, bottom first.
std::vector<Widget*> WidgetDrawOrder();
// The object of the topmost pointer target under `canvasPoint`, or null.
GameObject* UiPointerTargetAt(Vec2 canvasPoint);
// The pressable Button that a press at `canvasPoint` reaches, or null.
Button* UiHitTest(Vec2 canvasPoint);

// Pointer dispatch (front ends feed touches through these, in canvas units). Down delivers to the
// PointerSurface on or above the topmost target and remembers it and the Button under the pointer; up
// delivers to the remembered surface and presses the remembered Button if the pointer is still over it.
// UiPointerUp returns whether a button was pressed.
void UiPointerDown(int pointerId, Vec2 canvasPoint);
bool UiPointerUp(int pointerId, Vec2 canvasPoint);
void UiPointerCancel(int pointerId);
void ResetUiPointers();
// Whether a pointer went down on `button` and is still down (a held button draws pressed).
bool UiButtonHeld(const Button* button);
// How far `object` is drawn lower than its place, in canvas units: a held button whose face is raised
// (Image::depth) sinks by three quarters of that depth, and everything on it with it; else 0.
float UiPressedSink(const GameObject* object);

}  // namespace engine
