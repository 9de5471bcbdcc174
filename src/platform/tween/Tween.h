// Tween: animates one value of one object (position, local height, rotation, scale, interface opacity,
// or any float through a callback) from where it is to a target over a duration, with an easing curve.
//
//   Tween::MoveLocalY(label, -110.6f, 1.0f).SetEase(Ease::OutQuad).OnComplete([&] { ... });
//   Tween::Scale(button, {1.2f, 1.2f, 1.2f}, 0.5f).SetLoop(LoopType::PingPong).SetIgnoreTimeScale(true);
//
// The factories return a small handle (an id); its modifiers change the tween until it ends and do
// nothing afterwards, so a kept handle never dangles. A tween is owned by its object (or, for Value, by an
// optional owner object): it stops silently, without its completion callback, as soon as that object is
// destroyed (from the frame in which Destroy is called) or deleted with its scene. It keeps running while
// the object is inactive: a hidden label can still fade back to opaque.
//
// Timing. The tween system advances every tween once per frame, after routines and before LateUpdate
// (platform/tween/TweenSystem.h). Time counts from the moment of creation, like a scheduled call: a tween
// created during a frame's Update covers nothing of that frame and ends `delay + seconds` of its clock
// later; a tween created between frames covers all of the next one. Its clock is simulation time (scaled,
// so time scale 0 freezes it) unless SetIgnoreTimeScale(true) puts it on real time. Tweens created while
// the system is advancing (from a completion callback, say) first move in the next frame.
//
// Start values are read when the tween actually starts, that is when its delay is over, so a tween queued
// behind another one picks up where the first left the object. Nothing cancels an older tween of the same
// value: both run and the newer one, applied later, wins; call Cancel first when that is not wanted.
//
// Ends. The default curve is Ease::Linear and the default loop mode None. On the last frame the exact
// target is written (for ping-pong the exact start value; for Ease::Punch, which comes back, the start
// value), then OnComplete runs once. Looping tweens (LoopType::Loop restarts from the start value;
// PingPong runs forward then retraces the same curve backwards) repeat `count` cycles, a cycle being one
// pass for Loop and one round trip for PingPong; a negative count repeats forever and never completes.
// Callbacks may start, cancel or query tweens freely, including their own.
//
// Rotation. RotateTo / RotateLocalTo turn from the current rotation to the one given by Euler angles along
// the shortest arc (spherical interpolation), so (0, 350, 0) to (0, 10, 0) turns 20 degrees, not 340.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/Math.h"
#include "platform/tween/Easing.h"

namespace engine {

class GameObject;
class Widget;
class TweenSystem;

enum class LoopType { None, Loop, PingPong };

using TweenId = unsigned long;

class Tween {
 public:
  // --- starting a tween (seconds < 0 or not finite are reported and treated as 0)
  // World position to `to`.
  static Tween Move(GameObject* object, Vec3 to, float seconds);
  // Local position (in the parent's space) to `to`.
  static Tween MoveLocal(GameObject* object, Vec3 to, float seconds);
  // Only the y of the local position; x and z are left to whatever else moves them.
  static Tween MoveLocalY(GameObject* object, float y, float seconds);
  // World rotation to the rotation of Euler angles `euler` (degrees), shortest arc.
  static Tween RotateTo(GameObject* object, Vec3 euler, float seconds);
  // Local rotation to the rotation of Euler angles `euler` (degrees), shortest arc.
  static Tween RotateLocalTo(GameObject* object, Vec3 euler, float seconds);
  // Local scale to `to`.
  static Tween Scale(GameObject* object, Vec3 to, float seconds);
  // A widget's own opacity to `alpha` (kept within 0..1 by the widget).
  static Tween Fade(Widget* widget, float alpha, float seconds);
  // Calls `onValue` every frame with a value going from `from` to `to`. Without an owner it lives until
  // it ends or is cancelled (Engine::Reset clears it); with one it dies with the owner.
  static Tween Value(float from, float to, float seconds, std::function<void(float)> onValue);
  static Tween Value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> onValue);

  // --- modifiers (each returns the same handle so that calls chain)
  Tween SetEase(Ease ease) const;
  // A curve of our own instead of an Ease: maps 0..1 time to the fraction of the way to the target.
  Tween SetEaseCurve(std::function<float(float)> curve) const;
  // Seconds (of the tween's clock) before it starts; has no effect once it has started.
  Tween SetDelay(float seconds) const;
  // `count` cycles (negative: forever). A zero-length tween cannot loop and runs once.
  Tween SetLoop(LoopType type, int count = -1) const;
  // True: the tween (and its delay) runs on real time, ignoring the time scale.
  Tween SetIgnoreTimeScale(bool ignore = true) const;
  // Runs once, after the final value is written, when a non-looping (or finitely looping) tween ends.
  Tween OnComplete(std::function<void()> onComplete) const;

  // --- the handle
  TweenId id() const { return id_; }
  // Still waiting or running (false for a handle from a refused start).
  bool active() const;
  // Stops this tween where it is, without its completion callback.
  void Cancel() const;

  // --- every tween
  // Stops every tween of `object` (its transform, its widgets' opacity, values it owns).
  static void Cancel(GameObject* object);
  static void Cancel(TweenId id);
  static void CancelAll();
  static bool IsTweening(const GameObject* object);
  static bool IsTweening(TweenId id);
  // Tweens waiting or running.
  static size_t activeCount();

  Tween() = default;

 private:
  friend class TweenSystem;
  explicit Tween(TweenId id) : id_(id) {}
  // Advances every tween by the simulation and real deltas of this frame.
  static void Advance(float simDelta, float realDelta);

  TweenId id_ = 0;
};

}  // namespace engine
