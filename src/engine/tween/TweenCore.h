#pragma once
// Internals of the tween layer shared by the shortcut files: the tween state
// machine (Core), value tweeners and the per-world tween system. Game code
// uses Tween.h and Tweens.h instead.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine::tween::detail {

class Core : public std::enable_shared_from_this<Core> {
 public:
  virtual ~Core() = default;

  // --- settings
  float duration = 0;  // one loop
  float delay = 0;
  int loops = 1;  // -1 endless
  LoopType loopType = LoopType::Restart;
  TweenEase ease;
  bool relative = false;
  bool ignoreTimeScale = false;
  bool autoKill = true;
  std::string stringId;
  int64_t intId = 0;
  bool hasStringId = false, hasIntId = false;
  const void* target = nullptr;
  std::shared_ptr<LifeBlock> targetLife;
  Tween::Callback onStart, onPlay, onUpdate, onStepComplete, onComplete, onKill;

  // --- state
  bool active = true;    // false once killed
  bool playing = true;
  bool started = false;  // start values read
  bool complete = false;
  bool rendered = false;  // applied at least once
  bool delayComplete = false;
  bool nested = false;  // owned by a sequence
  float elapsedDelay = 0;
  double position = 0;  // seconds played, loops included
  int completedLoops = 0;
  int loopLimit = 0;  // > 0: temporary cap on endless loops (Complete)
  // Whole runs (all loops of this tween) added to its values by the
  // incremental loops of the sequences around it; 0 at the top level.
  double shiftRuns = 0;

  virtual bool IsSequence() const { return false; }
  virtual bool SupportsRelative() const { return true; }
  // Reads start values; false when the target is gone.
  virtual bool Startup() = 0;
  // Applies the tween at `t` seconds of loop `loopIndex` (t already turned
  // around for backward yoyo loops); `atEnd` tells start from end for
  // zero-length tweens.
  virtual void Apply(double t, int loopIndex, bool atEnd, bool callbacks) = 0;
  virtual void ApplyFrom(bool /*relativeFrom*/) {}
  // Called when loop `loopIndex` of a sequence begins anew (Restart and
  // Incremental loops) and on rewinds.
  virtual void ResetTimeline(int /*loopIndex*/) {}
  virtual bool TargetsAlive() const { return OwnTargetAlive(); }
  bool OwnTargetAlive() const { return !targetLife || targetLife->alive; }

  int EffectiveLoops() const;  // -1 endless
  // How many times a whole run adds one loop's change: every loop when
  // incremental, once when restarting, once or never (odd or even loops)
  // when going back and forth.
  double RunChanges() const;
  // How many times one loop's change is added to the values of loop
  // `loopIndex`: the earlier incremental loops plus the runs added by the
  // sequences around it.
  double Increments(int loopIndex) const {
    double n = loopType == LoopType::Incremental ? loopIndex : 0;
    return shiftRuns != 0 ? n + shiftRuns * RunChanges() : n;
  }
  double TotalDuration() const;
  // Moves to `to` seconds (loops included), forwards loop by loop or
  // straight back. Inner and step callbacks fire only with `callbacks`.
  // `dir` +1 / -1 forces the direction (needed where `to` equals the
  // current position, as with zero-length tweens); 0 infers it.
  void Render(double to, bool callbacks, int dir = 0);
  // A frame of a top-level tween; dt > 0.
  void Update(float dt);
  bool EnsureStarted();
  void Kill(bool complete);
  void ForceComplete(bool callbacks);
  void KillQuietly();
  void Restart(bool includeDelay, bool play);
  static void Fire(const Tween::Callback& cb) {
    if (cb) cb();
  }

 private:
  void ApplyLoop(double loopTime, int loopIndex, bool atEnd, bool callbacks);
  void MarkComplete(bool callbacks);
};

// Arithmetic of tweenable values.
inline float Snap(float v) { return std::round(v); }
inline Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color Snap(Color c) { return c; }

// Tweens a value from its start to an end value (or by a change when
// relative) through a getter and a setter.
template <typename T>
class Tweener : public Core {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T endValue{};
  T start{}, change{};
  bool snapping = false;
  bool fromSet = false;
  // Optional: the change from start to end (rotation modes).
  std::function<T(const T& start, const T& end)> changeOf;

  bool Startup() override {
    if (!OwnTargetAlive()) return false;
    if (!fromSet) {
      start = getter();
      if (relative) change = endValue;
      else change = changeOf ? changeOf(start, endValue) : endValue - start;
    }
    return true;
  }
  void ApplyFrom(bool relativeFrom) override {
    T current = getter();
    T from = relativeFrom ? current + endValue : endValue;
    start = from;
    change = changeOf ? changeOf(from, current) : current - from;
    fromSet = true;
    setter(snapping ? Snap(from) : from);
  }
  void Apply(double t, int loopIndex, bool atEnd, bool /*callbacks*/) override {
    if (!OwnTargetAlive()) return;
    float k = duration > 0 ? Evaluate(ease, static_cast<float>(t), duration) : (atEnd ? 1.f : 0.f);
    double n = Increments(loopIndex);
    T base = n != 0 ? start + change * static_cast<float>(n) : start;
    T v = base + change * k;
    setter(snapping ? Snap(v) : v);
  }
};

// A tween whose shape is computed at start (punch, shake, jump, path): the
// builder receives the start value and returns the value at a given eased
// progress and raw progress. An incremental loop adds the shape's end minus
// its start: nothing for punches and shakes (they return to the start), the
// end offset of a jump or a path.
template <typename T>
class ShapeTweener : public Core {
 public:
  using Shape = std::function<T(float eased, float raw)>;
  std::function<T()> getter;
  std::function<void(T)> setter;
  std::function<Shape(const T& start)> build;
  Shape shape;
  T change{};  // end minus start of one loop
  bool snapping = false;

  bool SupportsRelative() const override { return false; }
  bool Startup() override {
    if (!OwnTargetAlive()) return false;
    T start = getter();
    shape = build(start);
    change = shape(1.f, 1.f) - start;
    return true;
  }
  void Apply(double t, int loopIndex, bool atEnd, bool /*callbacks*/) override {
    if (!OwnTargetAlive()) return;
    float raw = duration > 0 ? Mathf::Clamp01(static_cast<float>(t / duration)) : (atEnd ? 1.f : 0.f);
    float k = duration > 0 ? Evaluate(ease, static_cast<float>(t), duration) : raw;
    T v = shape(k, raw);
    double n = Increments(loopIndex);
    if (n != 0) v = v + change * static_cast<float>(n);
    setter(snapping ? Snap(v) : v);
  }
};

// The per-world owner of every top-level tween; advances them in the
// world's animation phase.
class TweenSystem : public WorldSystem {
 public:
  void Animate() override;
  void Add(std::shared_ptr<Core> core) { m_Tweens.push_back(std::move(core)); }
  template <typename F> int ForEachLive(F&& fn) {
    int n = 0;
    size_t count = m_Tweens.size();
    for (size_t i = 0; i < count; ++i) {
      Core* c = m_Tweens[i].get();
      if (!c->active || c->nested) continue;
      if (fn(*c)) ++n;
    }
    return n;
  }
  float timeScale = 1;

 private:
  std::vector<std::shared_ptr<Core>> m_Tweens;
};

// Registers a new tween with the current world.
Tween Register(std::shared_ptr<Core> core);

template <typename T>
Tween MakeTweener(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                  const Object* target = nullptr, bool snapping = false) {
  auto t = std::make_shared<Tweener<T>>();
  t->getter = std::move(getter);
  t->setter = std::move(setter);
  t->endValue = end;
  t->duration = duration;
  t->snapping = snapping;
  Tween h = Register(t);
  if (target) h.SetTarget(target);
  return h;
}

template <typename T>
Tween MakeShape(std::function<T()> getter, std::function<void(T)> setter,
                std::function<typename ShapeTweener<T>::Shape(const T&)> build, float duration,
                const Object* target, bool snapping = false) {
  auto t = std::make_shared<ShapeTweener<T>>();
  t->getter = std::move(getter);
  t->setter = std::move(setter);
  t->build = std::move(build);
  t->duration = duration;
  t->snapping = snapping;
  Tween h = Register(t);
  if (target) h.SetTarget(target);
  return h;
}

}  // namespace engine::tween::detail
