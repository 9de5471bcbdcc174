// Engine: the frame loop and the bookkeeping behind it (scheduled calls, routines, destruction, loads).
//
// One frame, one phase per line (Frame() in Engine.cpp reads the same way):
//   Start of components that became ready
//   fixed steps × n: FixedUpdate, physics step, contact/trigger dispatch
//   Update
//   due scheduled calls (Invoke)
//   routines whose waits are over
//   tweens
//   LateUpdate
//   presentation (animators, particles, audio, simulated services)
//   render hook
//   end-of-frame routines
//   destroy queue
//   pending scene switch
//   input advances to the next frame
// The front end calls Frame(realDeltaSeconds) once per displayed frame; nothing in it blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace engine {

class GameObject;
class Scene;
struct AsyncLoad;

class Engine {
 public:
  // Runs one frame of `realDeltaSeconds` of real time.
  static void Frame(double realDeltaSeconds);
  // Clears every scene, schedule, routine and time value; registered scene builders stay. Tests call it.
  static void Reset();
  // Delivers OnApplicationPause(paused) to every enabled component of an active object.
  static void ApplicationPause(bool paused);

  // Hooks a front end sets: called in the frame where rendering belongs.
  static void SetRenderHook(std::function<void()> hook);
  // Systems of the engine layer register their per-phase work here (physics, tweens, path upkeep).
  static void SetPhysicsStep(std::function<void(float)> step);
  static void SetTweenStep(std::function<void()> step);
  // Animation, particles, audio and the simulated services: after LateUpdate, before rendering, with the
  // frame's real delta.
  static void SetPresentationStep(std::function<void(float)> step);
  static void AddResetHook(std::function<void()> hook);

  // --- used by Component and GameObject
  static void ScheduleInvoke(Component* target, std::string_view method, double due);
  static void CancelInvokes(Component* target, std::string_view method);  // empty name: all
  static bool HasInvoke(const Component* target, std::string_view method);
  static RoutineId AddRoutine(Component* owner, Routine routine);
  static void StopRoutine(Component* owner, RoutineId id);
  static void StopRoutines(Component* owner);
  static void StopRoutinesOf(GameObject* object);
  static void QueueDestroy(GameObject* object);
  static bool deferring();
  static void BeginDeferred();
  static void EndDeferred();
  static void NoteUnborn(GameObject* object);
  static unsigned long NextObjectId();
  static size_t pendingInvokeCount();
  static size_t runningRoutineCount();
  static void NoteStarted(Component* c);
  static void DestroyObjects(const std::vector<GameObject*>& objs);
  static void UnloadScene(Scene& scene);
};

}  // namespace engine
