// The frame loop and the engine's bookkeeping: scheduled calls, routines, destruction and scene loads.
//
// Per-frame passes walk the loaded scenes (active, then persistent), objects in creation order and
// components in the order they were added, up to the counts seen when the pass began: whatever a pass
// adds starts taking part in the next one. Destruction and scene switches wait for the frame's end.
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace engine {

const SceneManager::Builder* FindSceneBuilder(std::string_view name);

namespace {

struct InvokeEntry {
  Component* target;
  std::weak_ptr<void> life;
  std::string method;
  uint64_t dueStep;  // runs once the steps before this one are done (at the end of step dueStep - 1)
  unsigned long seq;
};

struct StepAction {
  std::weak_ptr<void> life;
  uint64_t step;  // runs at the opening of this fixed step
  unsigned long seq;
  std::function<void()> fn;
};

struct RoutineEntry {
  RoutineId id;
  Component* owner;
  std::weak_ptr<void> life;
  Routine routine;
  long yieldFrame;
  unsigned long yieldPass = 0;  // the routine pass it last waited in (it never resumes in that one)
  bool stopped = false;
};

struct World {
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", true);
  std::unique_ptr<Scene> active = std::make_unique<Scene>("", false);
  std::vector<InvokeEntry> invokes;
  unsigned long invokeSeq = 0;
  std::vector<StepAction> stepActions;
  unsigned long stepActionSeq = 0;
  unsigned long routinePass = 0;
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  RoutineId nextRoutineId = 1;
  std::vector<Ref<GameObject>> destroyQueue;
  int deferDepth = 0;
  std::vector<Ref<GameObject>> unborn;
  std::string pendingScene;
  bool pendingLoad = false;
  // A component may have become ready to start since the last pass of starts found none.
  bool startsPending = true;
  std::shared_ptr<AsyncLoad> pendingAsync;
  std::function<void()> renderHook;
  std::function<void(float)> physicsStep;
  std::function<void()> tweenStep;
  std::function<void(float)> presentationStep;
  std::vector<std::function<void()>> resetHooks;
  unsigned long nextObjectId = 1;
  uint64_t runAheadTo = 0;  // running ahead until this fixed step has begun; 0: not running ahead
};

World& world() {
  static World w;
  return w;
}

std::vector<Scene*> ScenesInOrder() {
  World& w = world();
  return {w.active.get(), w.persistent.get()};
}

// Time sums drift by a few ulps (ten frames of 0.1 s add up to 0.9999999999999999), so a due time within
// this margin counts as reached; the fixed-step accumulator uses the same margin.
constexpr double kTimeEpsilon = 1e-9;
bool TimeReached(double due, double now) { return now + kTimeEpsilon >= due; }

bool Live(const GameObject* o) { return !o->destroyPending() && o->activeInHierarchy(); }

// Objects are only ever deleted by DestroyObjects; a pass that sees this number change re-checks that
// each component it still holds is alive before touching it.
uint64_t& DeletionEpoch() {
  static uint64_t epoch = 0;
  return epoch;
}

// Calls fn(component) for each component of a live object present when the pass began (components
// added during the pass wait for the next one) for which want(component) holds. The components are taken
// from the registry of every component when the pass begins: the same components in the same order as
// walking the objects' lists at that moment, without a weak reference per object.
template <class Want, class Fn>
void ForEachComponent(Want&& want, Fn&& fn) {
  const auto& all = ComponentRegistry::All().entries();
  std::vector<Component*> pass;
  pass.reserve(all.size());
  for (const ComponentRegistry::Entry& e : all) pass.push_back(e.component);
  const uint64_t epoch = DeletionEpoch();
  std::vector<std::weak_ptr<void>> lives;  // taken the first time a deletion is seen
  for (size_t i = 0; i < pass.size(); ++i) {
    if (DeletionEpoch() != epoch && lives.empty()) {
      // Something was deleted mid-pass: from here on only components still in the registry are visited.
      lives.resize(pass.size());
      std::vector<Component*> alive;
      for (const ComponentRegistry::Entry& e : ComponentRegistry::All().entries()) alive.push_back(e.component);
      std::sort(alive.begin(), alive.end());
      for (size_t j = i; j < pass.size(); ++j)
        if (std::binary_search(alive.begin(), alive.end(), pass[j])) lives[j] = pass[j]->LifeToken();
    }
    if (!lives.empty() && lives[i].expired()) continue;
    Component* c = pass[i];
    if (!Live(c->gameObject())) continue;
    if (want(c)) fn(c);
  }
}

// Calls fn(component) for every started, enabled component of a live, born object.
template <class Fn>
void ForEachRunning(Fn&& fn) {
  ForEachComponent([](Component* c) { return c->started() && c->isActiveAndEnabled(); }, fn);
}

void RunStarts() {
  // Most passes find nothing to start: the pass runs only after a component was woken, enabled or had
  // its object activated (a component made ready during the pass sets the flag again for the next).
  World& w = world();
  if (!w.startsPending) return;
  w.startsPending = false;
  ForEachComponent([](Component* c) { return !c->started() && c->awoken() && c->isActiveAndEnabled(); },
                   [](Component* c) {
                     // started_ is set before Start so that a Start that loads a scene or errors is not repeated.
                     Engine::NoteStarted(c);
                     c->Start();
                   });
}

// The step actions due at the opening of fixed step `step`, in the order of their steps, then of their
// posting. Actions posted during the pass wait for the next opening.
void RunStepActions(uint64_t step) {
  World& w = world();
  const unsigned long limit = w.stepActionSeq;
  for (;;) {
    auto next = w.stepActions.end();
    for (auto it = w.stepActions.begin(); it != w.stepActions.end(); ++it) {
      if (it->seq >= limit || it->step > step) continue;
      if (next == w.stepActions.end() || it->step < next->step || (it->step == next->step && it->seq < next->seq))
        next = it;
    }
    if (next == w.stepActions.end()) break;
    StepAction a = std::move(*next);
    w.stepActions.erase(next);
    if (a.life.expired()) continue;
    a.fn();
  }
}

// The scheduled calls due by fixed step `step` (run at the end of the step before it): one at a time, earliest due first (then
// scheduling order), taken from the live list each time so that a call cancelling another one due at the
// same step stops it. Calls scheduled during the pass (seq >= limit) wait for the next step's end.
void RunInvokes(uint64_t step) {
  World& w = world();
  const unsigned long limit = w.invokeSeq;
  for (;;) {
    auto next = w.invokes.end();
    for (auto it = w.invokes.begin(); it != w.invokes.end(); ++it) {
      if (it->seq >= limit || it->dueStep > step) continue;
      if (next == w.invokes.end() || it->dueStep < next->dueStep || (it->dueStep == next->dueStep && it->seq < next->seq))
        next = it;
    }
    if (next == w.invokes.end()) break;
    InvokeEntry e = std::move(*next);
    w.invokes.erase(next);
    if (e.life.expired()) continue;
    e.target->CallMethod(e.method);
  }
}

enum class RoutinePass { frame, endOfFrame, stepEnd };

bool WaitOver(const RoutineEntry& e, RoutinePass pass) {
  const WaitState& ws = e.routine.Wait();
  if (ws.kind == WaitKind::FixedSteps)
    return pass == RoutinePass::stepEnd && ws.until <= static_cast<double>(Time::fixedStepCount());
  if (pass == RoutinePass::stepEnd) return false;
  if (ws.kind == WaitKind::EndOfFrame) return pass == RoutinePass::endOfFrame;
  if (pass == RoutinePass::endOfFrame) return false;
  if (Time::frameCount() <= e.yieldFrame) return false;
  switch (ws.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::RealSeconds: return TimeReached(ws.until, Time::realtimeAsDouble());
    case WaitKind::Until: return !ws.predicate || ws.predicate();
    case WaitKind::FixedSteps:
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

void RunRoutines(RoutinePass pass) {
  World& w = world();
  const unsigned long passNumber = ++w.routinePass;
  size_t n = w.routines.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = w.routines[i].get();
    if (e->stopped || e->life.expired() || e->routine.Done()) {
      e->stopped = true;
      continue;
    }
    if (e->yieldPass == passNumber || !WaitOver(*e, pass)) continue;
    e->routine.Resume();
    e = w.routines[i].get();
    e->yieldFrame = Time::frameCount();
    e->yieldPass = passNumber;
    if (e->routine.Done()) e->stopped = true;
  }
  std::erase_if(w.routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped || e->life.expired(); });
}

void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (auto* c : root->children()) CollectSubtree(c, out);
}

}  // namespace

// OnDisable/OnDestroy for a set of objects, then their deletion from their scenes.
void Engine::DestroyObjects(const std::vector<GameObject*>& objs) {
  for (GameObject* o : objs)
    for (auto& c : o->components())
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
  for (GameObject* o : objs)
    for (auto& c : o->components())
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      } else {
        c->destroyed_ = true;
      }
  for (GameObject* o : objs) {
    if (o->parent_ && std::find(objs.begin(), objs.end(), o->parent_) == objs.end()) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
      o->parent_ = nullptr;
    }
  }
  ++DeletionEpoch();
  for (GameObject* o : objs)
    for (auto& c : o->components()) ComponentRegistry::Left(c.get());
  for (GameObject* o : objs) {
    Scene* s = o->scene_;
    auto& v = s->objects_;
    v.erase(std::remove_if(v.begin(), v.end(), [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; }),
            v.end());
  }
}

namespace {

void RunDestroyQueue() {
  World& w = world();
  while (!w.destroyQueue.empty()) {
    auto queue = std::move(w.destroyQueue);
    w.destroyQueue.clear();
    std::vector<GameObject*> queued;
    for (auto& r : queue)
      if (GameObject* o = r.Get()) queued.push_back(o);
    // Each destroyed subtree goes once, parents before children: an object whose ancestor is also queued
    // is torn down with that ancestor, whichever was destroyed first.
    auto hasQueuedAncestor = [&](const GameObject* o) {
      for (const GameObject* p = o->parent(); p; p = p->parent())
        if (std::find(queued.begin(), queued.end(), p) != queued.end()) return true;
      return false;
    };
    std::vector<GameObject*> objs;
    for (GameObject* o : queued)
      if (!hasQueuedAncestor(o) && std::find(objs.begin(), objs.end(), o) == objs.end()) CollectSubtree(o, objs);
    Engine::DestroyObjects(objs);
  }
  std::erase_if(w.invokes, [](const InvokeEntry& e) { return e.life.expired(); });
  std::erase_if(w.stepActions, [](const StepAction& a) { return a.life.expired(); });
  std::erase_if(w.routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->life.expired(); });
}

}  // namespace

void Engine::UnloadScene(Scene& scene) {
  std::vector<GameObject*> objs;
  for (auto& o : scene.objects()) {
    o->MarkDestroyed();
    objs.push_back(o.get());
  }
  DestroyObjects(objs);
}

namespace {

void SwitchScene(const std::string& name) {
  World& w = world();
  const SceneManager::Builder* builder = FindSceneBuilder(name);
  if (!builder) return;
  Engine::UnloadScene(*w.active);
  std::erase_if(w.invokes, [](const InvokeEntry& e) { return e.life.expired(); });
  std::erase_if(w.routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->life.expired(); });
  w.active = std::make_unique<Scene>(name, false);
  {
    DeferredAwake scope;
    (*builder)(*w.active);
  }
}

void RunPendingSceneSwitch() {
  World& w = world();
  if (w.pendingAsync) {
    auto op = w.pendingAsync;
    if (op->framesLeft > 0) {
      --op->framesLeft;
      op->progress = 0.9f * float(SceneManager::kAsyncLoadFrames - op->framesLeft) / float(SceneManager::kAsyncLoadFrames);
    }
    if (op->framesLeft <= 0 && op->allowSceneActivation) {
      w.pendingAsync.reset();
      op->progress = 1.0f;
      op->isDone = true;
      SwitchScene(op->sceneName);
      return;
    }
  }
  if (w.pendingLoad) {
    w.pendingLoad = false;
    SwitchScene(w.pendingScene);
  }
}

}  // namespace

void Engine::NoteStarted(Component* c) { c->started_ = true; }
void Engine::NoteMayStart() { world().startsPending = true; }

// One fixed step. Components that became ready start, and the step actions stamped with this step (the
// inputs a frame read between steps, or later steps they were stamped with) take effect; then the step
// itself; then, at its end, the delays of the game that come due there: the scheduled calls and the
// simulation-time waits of routines. So a delay of n steps runs after n whole steps, and the frame that
// follows reads the game with it done.
void Engine::FixedStep() {
  World& w = world();
  TimeState& t = Time::s();
  const uint64_t step = t.fixedSteps;
  RunStarts();
  RunStepActions(step);
  t.fixedSteps = step + 1;
  t.inFixedStep = true;
  ForEachRunning([](Component* c) { c->FixedUpdate(); });
  if (w.physicsStep) w.physicsStep(Time::kFixedDeltaTime);
  t.inFixedStep = false;
  RunInvokes(t.fixedSteps);
  RunRoutines(RoutinePass::stepEnd);
}

void Engine::Frame(double realDt) {
  if (!std::isfinite(realDt)) {
    Log::Error("Engine::Frame: real frame delta is not a finite number; the frame counts as no time");
    realDt = 0;
  }
  if (realDt < 0) realDt = 0;  // a clock stepping backwards counts as no time
  // At time scale 0 no step can run (paused): the frames are ordinary ones until they can.
  if (!runningAhead() || Time::timeScale() <= 0) {
    RunFrame(realDt, true);
    return;
  }
  // Frames of the most steps a frame may take, whatever time really passed, drawing only the last.
  for (int i = 0; i < kRunAheadFrames && runningAhead(); ++i) RunFrame(Time::kMaximumDeltaTime, i + 1 == kRunAheadFrames);
}

void Engine::RunFrame(double realDt, bool lastOfCall) {
  World& w = world();
  TimeState& t = Time::s();
  t.frameCount += 1;
  t.unscaledDeltaTime = static_cast<float>(realDt);
  t.realtime += realDt;
  double capped = std::min(realDt, static_cast<double>(Time::kMaximumDeltaTime));
  t.deltaTime = static_cast<float>(capped * t.timeScale);
  t.time += capped * t.timeScale;
  t.accumulator += capped * t.timeScale;

  RunStarts();
  while (TimeReached(Time::kFixedDeltaTime, t.accumulator) && !ReachedRunAhead()) {
    t.accumulator -= Time::kFixedDeltaTime;
    FixedStep();
  }
  // The frame that reaches the step run ahead to ends there: it is drawn, and the time left over goes.
  const bool reached = ReachedRunAhead();
  if (reached) {
    w.runAheadTo = 0;
    t.accumulator = 0;
  }
  ForEachRunning([](Component* c) { c->Update(); });
  RunRoutines(RoutinePass::frame);
  if (w.tweenStep) w.tweenStep();
  ForEachRunning([](Component* c) { c->LateUpdate(); });
  if (w.presentationStep) w.presentationStep(static_cast<float>(realDt));
  if (w.renderHook && (lastOfCall || reached || !runningAhead())) w.renderHook();
  RunRoutines(RoutinePass::endOfFrame);
  RunDestroyQueue();
  RunPendingSceneSwitch();
  Input::EndFrame();
}

void Engine::Reset() {
  World& w = world();
  UnloadScene(*w.active);
  UnloadScene(*w.persistent);
  w.invokes.clear();
  w.stepActions.clear();
  w.routines.clear();
  w.destroyQueue.clear();
  w.unborn.clear();
  w.deferDepth = 0;
  w.pendingLoad = false;
  w.pendingAsync.reset();
  w.startsPending = true;
  w.runAheadTo = 0;
  w.active = std::make_unique<Scene>("", false);
  w.persistent = std::make_unique<Scene>("DontDestroyOnLoad", true);
  Time::s() = {};
  Input::Reset();
  for (auto& h : w.resetHooks) h();
}

void Engine::RunAheadTo(uint64_t step) { world().runAheadTo = step; }

bool Engine::runningAhead() { return world().runAheadTo != 0; }

bool Engine::ReachedRunAhead() { return runningAhead() && Time::fixedStepCount() >= world().runAheadTo; }

void Engine::ApplicationPause(bool paused) {
  ForEachComponent([](Component* c) { return c->awoken() && c->isActiveAndEnabled(); },
                   [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SetRenderHook(std::function<void()> hook) { world().renderHook = std::move(hook); }
void Engine::SetPhysicsStep(std::function<void(float)> step) { world().physicsStep = std::move(step); }
void Engine::SetTweenStep(std::function<void()> step) { world().tweenStep = std::move(step); }
void Engine::SetPresentationStep(std::function<void(float)> step) { world().presentationStep = std::move(step); }
void Engine::AddResetHook(std::function<void()> hook) { world().resetHooks.push_back(std::move(hook)); }

void Engine::ScheduleInvoke(Component* target, std::string_view method, uint64_t dueStep) {
  World& w = world();
  w.invokes.push_back({target, target->LifeToken(), std::string(method), dueStep, w.invokeSeq++});
}

void Engine::AtFixedStep(Component* owner, uint64_t step, std::function<void()> action) {
  World& w = world();
  w.stepActions.push_back({owner->LifeToken(), step, w.stepActionSeq++, std::move(action)});
}

size_t Engine::pendingStepActionCount() {
  size_t n = 0;
  for (const StepAction& a : world().stepActions)
    if (!a.life.expired()) ++n;
  return n;
}

void Engine::CancelInvokes(Component* target, std::string_view method) {
  std::erase_if(world().invokes,
                [&](const InvokeEntry& e) { return e.target == target && (method.empty() || e.method == method); });
}

bool Engine::HasInvoke(const Component* target, std::string_view method) {
  for (auto& e : world().invokes)
    if (e.target == target && !e.life.expired() && (method.empty() || e.method == method)) return true;
  return false;
}

RoutineId Engine::AddRoutine(Component* owner, Routine routine) {
  World& w = world();
  if (!routine.Valid()) return 0;
  // A routine can only run on an active object, as the engines we model do.
  if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) return 0;
  auto e = std::make_unique<RoutineEntry>();
  e->id = w.nextRoutineId++;
  e->owner = owner;
  e->life = owner->LifeToken();
  e->routine = std::move(routine);
  e->yieldFrame = Time::frameCount();
  e->yieldPass = w.routinePass;
  RoutineEntry* raw = e.get();
  RoutineId id = raw->id;
  w.routines.push_back(std::move(e));
  // Run the body at once up to its first wait.
  raw->routine.Resume();
  for (auto& r : w.routines)
    if (r->id == id) {
      r->yieldFrame = Time::frameCount();
      r->yieldPass = w.routinePass;
      if (r->routine.Done()) r->stopped = true;
    }
  return id;
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
  for (auto& r : world().routines)
    if (r->owner == owner && r->id == id) r->stopped = true;
}

void Engine::StopRoutines(Component* owner) {
  for (auto& r : world().routines)
    if (r->owner == owner) r->stopped = true;
}

void Engine::StopRoutinesOf(GameObject* object) {
  for (auto& r : world().routines)
    if (!r->life.expired() && r->owner->gameObject() == object) r->stopped = true;
}

void Engine::QueueDestroy(GameObject* object) {
  object->MarkDestroyed();
  world().destroyQueue.push_back(object);
}

bool Engine::deferring() { return world().deferDepth > 0; }
void Engine::BeginDeferred() { ++world().deferDepth; }
void Engine::EndDeferred() {
  World& w = world();
  assert(w.deferDepth > 0);
  if (--w.deferDepth > 0) return;
  auto unborn = std::move(w.unborn);
  w.unborn.clear();
  for (auto& r : unborn)
    if (GameObject* o = r.Get()) o->born_ = true;
  for (auto& r : unborn)
    if (GameObject* o = r.Get(); o && o->activeInHierarchy() && !o->destroyPending()) o->ActivateComponents();
}
void Engine::NoteUnborn(GameObject* object) { world().unborn.push_back(object); }
unsigned long Engine::NextObjectId() { return world().nextObjectId++; }
size_t Engine::pendingInvokeCount() { return world().invokes.size(); }
size_t Engine::runningRoutineCount() { return world().routines.size(); }

DeferredAwake::DeferredAwake() { Engine::BeginDeferred(); }
DeferredAwake::~DeferredAwake() { Engine::EndDeferred(); }

// --- SceneManager parts that need the world

namespace {
// Reports a load of a scene nobody registered; the current scene and any pending load stay as they are.
bool CheckSceneName(const char* operation, const std::string& name) {
  if (SceneManager::Exists(name)) return true;
  std::string known;
  for (const std::string& n : SceneManager::Names()) known += (known.empty() ? "" : ", ") + n;
  Log::Error(std::string(operation) + ": no scene named '" + name + "' is registered (registered: " +
             (known.empty() ? "none" : known) + "); staying in '" + SceneManager::activeSceneName() + "'");
  return false;
}
}  // namespace

void SceneManager::LoadScene(const std::string& name) {
  World& w = world();
  if (!CheckSceneName("LoadScene", name)) return;
  if (w.pendingAsync) w.pendingAsync->cancelled = true;
  w.pendingAsync.reset();
  w.pendingScene = name;
  w.pendingLoad = true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  World& w = world();
  auto op = std::make_shared<AsyncLoad>();
  op->sceneName = name;
  op->framesLeft = kAsyncLoadFrames;
  if (!CheckSceneName("LoadSceneAsync", name)) {
    op->cancelled = true;
    return op;
  }
  if (w.pendingAsync) w.pendingAsync->cancelled = true;
  w.pendingLoad = false;
  w.pendingAsync = op;
  return op;
}

Scene* SceneManager::activeScene() { return world().active.get(); }
std::string SceneManager::activeSceneName() { return world().active->name(); }
Scene* SceneManager::persistentScene() { return world().persistent.get(); }
bool SceneManager::loadPending() { return world().pendingLoad || world().pendingAsync != nullptr; }

std::vector<Scene*> LoadedScenes() { return ScenesInOrder(); }

namespace detail {
double NowStep() { return static_cast<double>(Time::fixedStepCount()); }
double NowReal() { return Time::realtimeAsDouble(); }
}  // namespace detail

}  // namespace engine
