// Engine: the frame loop and the bookkeeping behind it (scheduled calls, routines, destruction, loads).
//
// One frame, one phase per line (Frame() in Engine.cpp reads the same way):
//   Start of components that became ready
//   fixed steps × n, each:
//     Start of components that became ready, step actions stamped with this step (AtFixedStep)
//     FixedUpdate, physics step, contact/trigger dispatch
//     due scheduled calls (Invoke), routines whose simulation-time waits are over
//   Update
//   routines whose frame or real-time waits are over
//   tweens
//   LateUpdate
//   presentation (animators, particles, audio, simulated services)
//   render hook
//   end-of-frame routines
//   destroy queue
//   pending scene switch
//   input advances to the next frame
// The front end calls Frame(realDeltaSeconds) once per displayed frame; nothing in it blocks.
//
// The game is decided on the fixed steps alone: delays in simulation time (Invoke, WaitForSeconds) are
// whole fixed steps and run at the end of the step they come due after, and what a frame reads between
// steps (a swipe, a button) takes effect before the next step, or at a later step it is stamped with
// (AtFixedStep). So the same inputs at the same fixed steps give the same game at any frame rate;
// frames only draw and animate.
//
// Running ahead (RunAheadTo): to reach a fixed step as fast as the machine can run the steps — a kept
// attempt replayed to where the player left it — each Frame call runs up to kRunAheadFrames whole frames
// of Time::kMaximumDeltaTime real seconds (the most steps one frame may take), whatever time really
// passed, and draws only the last of them. The frame in which the step is reached runs no step beyond
// it, drops what is left in the fixed-step accumulator and ends running ahead; it is drawn, and the front
// end's next frame is an ordinary one. At time scale 0 (paused) frames are ordinary ones meanwhile.
// Nothing of the game changes: the same steps run, in frames of another length.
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
  // Runs one frame of `realDeltaSeconds` of real time (while running ahead, several frames: see above).
  static void Frame(double realDeltaSeconds);
  // Frames run per Frame call while running ahead: 40 frames of 50 steps at the game's time scale of 3.
  static constexpr int kRunAheadFrames = 40;
  // Runs ahead until fixed step `step` (Time::fixedStepCount() numbering) has been reached; 0 stops.
  static void RunAheadTo(uint64_t step);
  static bool runningAhead();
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

  // Runs `action` as fixed step `step` begins (Time::fixedStepCount() numbering; a step already begun
  // means the next one), in the order of the steps and then of posting. It dies with `owner`.
  static void AtFixedStep(Component* owner, uint64_t step, std::function<void()> action);
  static size_t pendingStepActionCount();

  // --- used by Component and GameObject
  static void ScheduleInvoke(Component* target, std::string_view method, uint64_t dueStep);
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
  // A component was woken, enabled or had its object activated: the next pass of starts looks.
  static void NoteMayStart();
  static void DestroyObjects(const std::vector<GameObject*>& objs);
  static void UnloadScene(Scene& scene);

 private:
  static void RunFrame(double realDeltaSeconds, bool lastOfCall);
  static bool ReachedRunAhead();
  static void FixedStep();
};

}  // namespace engine
