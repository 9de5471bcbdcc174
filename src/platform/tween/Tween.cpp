// Tween records and their per-frame advance.
//
// Every tween is one record in a list kept in creation order, so tweens of the same value apply in a
// fixed order (the newest last). A record names its target through weak references and is dropped
// silently once the target is gone or marked for destruction. While the list is being advanced, records
// are never removed, only marked finished (so callbacks can add and cancel freely); the list is swept
// at the end of the pass. Records added during a pass wait for the next one.
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Time.h"
#include "platform/widgets/Widget.h"

namespace engine {
namespace {

enum class Kind { Move, MoveLocal, MoveLocalY, Rotate, RotateLocal, Scale, Fade, Value };

struct Record {
  TweenId id = 0;
  Kind kind = Kind::Value;
  Ref<GameObject> object;  // target, or owner of a Value tween
  bool owned = false;      // false only for a Value tween without an owner
  Ref<Widget> widget;      // Fade only

  Vec3 fromVec, toVec;
  Quat fromQuat, toQuat;
  float fromValue = 0, toValue = 0;
  std::function<void(float)> onValue;

  float seconds = 0;
  float delay = 0;
  Ease ease = Ease::Linear;
  std::function<float(float)> curve;
  LoopType loop = LoopType::None;
  int cyclesLeft = 1;  // negative: forever
  bool realTime = false;
  std::function<void()> onComplete;

  long bornFrame = 0;
  bool started = false;
  bool finished = false;
  bool backward = false;  // on the return leg of a ping-pong
  float waited = 0;       // clock spent in the delay
  float elapsed = 0;      // clock spent in the current leg
};

struct Registry {
  std::vector<std::unique_ptr<Record>> records;
  TweenId nextId = 1;
  bool advancing = false;
};

Registry& registry() {
  static Registry r;
  return r;
}

Record* Find(TweenId id) {
  if (id == 0) return nullptr;
  for (auto& r : registry().records)
    if (r->id == id && !r->finished) return r.get();
  return nullptr;
}

bool TargetGone(const Record& r) {
  if (!r.owned) return false;
  GameObject* o = r.object.Get();
  if (!o || o->destroyPending()) return true;
  return r.kind == Kind::Fade && !r.widget;
}

float CheckedSeconds(const char* what, float seconds) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  Log::Error(std::string("Tween::") + what + ": duration " + std::to_string(seconds) +
             " s is not a non-negative number of seconds; using 0");
  return 0;
}

Tween Refuse(const char* what, const char* reason) {
  Log::Error(std::string("Tween::") + what + ": " + reason + "; no tween started");
  return Tween();
}

Record& Add(Kind kind, GameObject* object, float seconds) {
  Registry& reg = registry();
  auto r = std::make_unique<Record>();
  r->id = reg.nextId++;
  r->kind = kind;
  r->object = object;
  r->owned = object != nullptr;
  r->seconds = seconds;
  r->bornFrame = Time::frameCount();
  Record& ref = *r;
  reg.records.push_back(std::move(r));
  return ref;
}

void ReadStart(Record& r) {
  GameObject* o = r.object.Get();
  switch (r.kind) {
    case Kind::Move: r.fromVec = o->position(); break;
    case Kind::MoveLocal: r.fromVec = o->localPosition(); break;
    case Kind::MoveLocalY: r.fromValue = o->localPosition().y; break;
    case Kind::Rotate: r.fromQuat = o->rotation(); break;
    case Kind::RotateLocal: r.fromQuat = o->localRotation(); break;
    case Kind::Scale: r.fromVec = o->localScale(); break;
    case Kind::Fade: r.fromValue = r.widget->opacity(); break;
    case Kind::Value: break;
  }
}

// Writes the value at fraction k of the way (k = 0 and k = 1 give the exact end values).
void Apply(Record& r, float k) {
  auto vec = [&] { return k == 1 ? r.toVec : (k == 0 ? r.fromVec : Vec3::Lerp(r.fromVec, r.toVec, k)); };
  auto num = [&] { return k == 1 ? r.toValue : (k == 0 ? r.fromValue : r.fromValue + (r.toValue - r.fromValue) * k); };
  auto rot = [&] { return k == 1 ? r.toQuat : (k == 0 ? r.fromQuat : Quat::Slerp(r.fromQuat, r.toQuat, k)); };
  GameObject* o = r.object.Get();
  switch (r.kind) {
    case Kind::Move: o->SetPosition(vec()); break;
    case Kind::MoveLocal: o->SetLocalPosition(vec()); break;
    case Kind::MoveLocalY: {
      Vec3 p = o->localPosition();
      p.y = num();
      o->SetLocalPosition(p);
      break;
    }
    case Kind::Rotate: o->SetRotation(rot()); break;
    case Kind::RotateLocal: o->SetLocalRotation(rot()); break;
    case Kind::Scale: o->SetLocalScale(vec()); break;
    case Kind::Fade: r.widget->SetOpacity(num()); break;
    case Kind::Value: {
      // The callback may cancel tweens or start new ones; call a copy so that it outlives the record.
      auto fn = r.onValue;
      fn(num());
      break;
    }
  }
}

float Shape(const Record& r, float u) { return r.curve ? r.curve(u) : Evaluate(r.ease, u); }

// Advances one record by `dt` of its clock; true when it has just ended and its callback is due.
bool Step(Record& r, float dt) {
  if (!r.started) {
    r.waited += dt;
    if (r.waited < r.delay) return false;
    dt = r.waited - r.delay;  // what the delay did not use moves the tween on at once
    r.started = true;
    ReadStart(r);
  }
  r.elapsed += dt;
  bool ended = false;
  while (r.elapsed >= r.seconds) {  // a leg is over
    if (r.loop == LoopType::None) {
      ended = true;
      break;
    }
    bool cycleOver = r.loop == LoopType::Loop || r.backward;
    if (cycleOver && r.cyclesLeft > 0 && --r.cyclesLeft == 0) {
      ended = true;
      break;
    }
    if (r.loop == LoopType::PingPong) r.backward = !r.backward;
    r.elapsed -= r.seconds;
  }
  float u = ended ? 1.0f : r.elapsed / r.seconds;
  if (r.backward) u = 1 - u;
  Apply(r, Shape(r, u));
  return ended;
}

}  // namespace

// --- factories

Tween Tween::Move(GameObject* object, Vec3 to, float seconds) {
  if (!object) return Refuse("Move", "no object to move");
  Record& r = Add(Kind::Move, object, CheckedSeconds("Move", seconds));
  r.toVec = to;
  return Tween(r.id);
}

Tween Tween::MoveLocal(GameObject* object, Vec3 to, float seconds) {
  if (!object) return Refuse("MoveLocal", "no object to move");
  Record& r = Add(Kind::MoveLocal, object, CheckedSeconds("MoveLocal", seconds));
  r.toVec = to;
  return Tween(r.id);
}

Tween Tween::MoveLocalY(GameObject* object, float y, float seconds) {
  if (!object) return Refuse("MoveLocalY", "no object to move");
  Record& r = Add(Kind::MoveLocalY, object, CheckedSeconds("MoveLocalY", seconds));
  r.toValue = y;
  return Tween(r.id);
}

Tween Tween::RotateTo(GameObject* object, Vec3 euler, float seconds) {
  if (!object) return Refuse("RotateTo", "no object to rotate");
  Record& r = Add(Kind::Rotate, object, CheckedSeconds("RotateTo", seconds));
  r.toQuat = Quat::Euler(euler);
  return Tween(r.id);
}

Tween Tween::RotateLocalTo(GameObject* object, Vec3 euler, float seconds) {
  if (!object) return Refuse("RotateLocalTo", "no object to rotate");
  Record& r = Add(Kind::RotateLocal, object, CheckedSeconds("RotateLocalTo", seconds));
  r.toQuat = Quat::Euler(euler);
  return Tween(r.id);
}

Tween Tween::Scale(GameObject* object, Vec3 to, float seconds) {
  if (!object) return Refuse("Scale", "no object to scale");
  Record& r = Add(Kind::Scale, object, CheckedSeconds("Scale", seconds));
  r.toVec = to;
  return Tween(r.id);
}

Tween Tween::Fade(Widget* widget, float alpha, float seconds) {
  if (!widget) return Refuse("Fade", "no widget to fade");
  if (!widget->gameObject()) return Refuse("Fade", "the widget is not attached to an object");
  Record& r = Add(Kind::Fade, widget->gameObject(), CheckedSeconds("Fade", seconds));
  r.widget = widget;
  r.toValue = alpha;
  return Tween(r.id);
}

Tween Tween::Value(float from, float to, float seconds, std::function<void(float)> onValue) {
  if (!onValue) return Refuse("Value", "no function to receive the value");
  Record& r = Add(Kind::Value, nullptr, CheckedSeconds("Value", seconds));
  r.fromValue = from;
  r.toValue = to;
  r.onValue = std::move(onValue);
  return Tween(r.id);
}

Tween Tween::Value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> onValue) {
  if (!owner) return Refuse("Value", "no owner object");
  if (!onValue) return Refuse("Value", "no function to receive the value");
  Record& r = Add(Kind::Value, owner, CheckedSeconds("Value", seconds));
  r.fromValue = from;
  r.toValue = to;
  r.onValue = std::move(onValue);
  return Tween(r.id);
}

// --- modifiers

Tween Tween::SetEase(Ease ease) const {
  if (Record* r = Find(id_)) {
    r->ease = ease;
    r->curve = nullptr;
  }
  return *this;
}

Tween Tween::SetEaseCurve(std::function<float(float)> curve) const {
  if (Record* r = Find(id_)) r->curve = std::move(curve);
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (Record* r = Find(id_); r && !r->started) {
    if (std::isfinite(seconds) && seconds >= 0) {
      r->delay = seconds;
    } else {
      Log::Error("Tween::SetDelay: delay " + std::to_string(seconds) +
                 " s is not a non-negative number of seconds; using 0");
      r->delay = 0;
    }
  }
  return *this;
}

Tween Tween::SetLoop(LoopType type, int count) const {
  Record* r = Find(id_);
  if (!r) return *this;
  if (type != LoopType::None && r->seconds <= 0) {
    Log::Warning("Tween::SetLoop: a tween of 0 s cannot loop; it runs once");
    type = LoopType::None;
  }
  if (type != LoopType::None && count == 0) {
    Log::Warning("Tween::SetLoop: a count of 0 cycles; running one");
    count = 1;
  }
  r->loop = type;
  r->cyclesLeft = type == LoopType::None ? 1 : (count < 0 ? -1 : count);
  return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
  if (Record* r = Find(id_)) r->realTime = ignore;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> onComplete) const {
  if (Record* r = Find(id_)) r->onComplete = std::move(onComplete);
  return *this;
}

bool Tween::active() const { return Find(id_) != nullptr; }

void Tween::Cancel() const { Cancel(id_); }

// --- every tween

namespace {
template <class Pred>
void CancelWhere(Pred&& pred) {
  Registry& reg = registry();
  for (auto& r : reg.records)
    if (pred(*r)) r->finished = true;
  if (!reg.advancing)
    std::erase_if(reg.records, [](const std::unique_ptr<Record>& r) { return r->finished; });
}
}  // namespace

void Tween::Cancel(GameObject* object) {
  if (!object) return;
  CancelWhere([object](const Record& r) { return r.owned && r.object.Get() == object; });
}

void Tween::Cancel(TweenId id) {
  CancelWhere([id](const Record& r) { return r.id == id; });
}

void Tween::CancelAll() {
  CancelWhere([](const Record&) { return true; });
}

bool Tween::IsTweening(const GameObject* object) {
  if (!object) return false;
  for (auto& r : registry().records)
    if (!r->finished && r->owned && r->object.Get() == object && !TargetGone(*r)) return true;
  return false;
}

bool Tween::IsTweening(TweenId id) { return Find(id) != nullptr; }

size_t Tween::activeCount() {
  size_t n = 0;
  for (auto& r : registry().records)
    if (!r->finished && !TargetGone(*r)) ++n;
  return n;
}

void Tween::Advance(float simDelta, float realDelta) {
  Registry& reg = registry();
  if (reg.advancing) return;  // a callback that somehow re-enters the tween phase: ignore
  reg.advancing = true;
  long frame = Time::frameCount();
  size_t n = reg.records.size();
  for (size_t i = 0; i < n; ++i) {
    Record* r = reg.records[i].get();
    if (r->finished) continue;
    if (TargetGone(*r)) {
      r->finished = true;
      continue;
    }
    // A tween created earlier in this frame starts its clock now: this frame's time passed before it.
    float dt = r->bornFrame == frame ? 0.0f : (r->realTime ? realDelta : simDelta);
    if (!Step(*r, dt)) continue;
    if (r->finished) continue;  // its own value callback cancelled it
    r->finished = true;
    if (r->onComplete) {
      auto done = std::move(r->onComplete);
      done();
    }
  }
  std::erase_if(reg.records, [](const std::unique_ptr<Record>& r) { return r->finished; });
  reg.advancing = false;
}

}  // namespace engine
