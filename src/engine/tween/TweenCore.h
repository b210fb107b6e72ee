#pragma once
// Internals of the tween layer shared by the shortcut files: the tween state
// machine (Core), value tweeners and the per-world tween system. Game code
// uses Tween.h and Tweens.h instead.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine::tween::detail {

// A tween's ease and its parameters (an ease curve lives with the
// callbacks, see Core::Extras).
struct CoreEase {
  Ease type = Ease::Unset;
  float overshoot = kDefaultOvershoot;
  float period = 0;
};

class TweenSystem;

// One word of a batched tween's call block (see HotCall).
struct alignas(8) HotWord {
  unsigned char bytes[8];
};

// A batched tween's kernels. Values that fit beside the setter in the
// tween's record (a float with an ease that needs no parameters) are kept
// there; larger ones keep a call block in the tween system's word array:
// word 0 the setter (itself when small and plain, else a pointer to it),
// then the base value and the change, as floats.
struct HotTween;
struct HotCall {
  // Eases progress `p` of tween `hot` and writes base + change * eased
  // through its setter; `words` is the system's word array.
  using Kernel = void (*)(const HotWord* words, const HotTween& hot, float p);
  // Advances batched tween `i` and the tweens after it, before `end`, for as
  // long as they are of kind `kind` (one kind of setter, value and ease)
  // and their frame stays inside their loop; answers the first tween it left
  // to the tween system.
  using Run = size_t (*)(TweenSystem& system, size_t i, size_t end, uint16_t kind);
  static constexpr uint32_t kHeader = 1;  // words before the values
};

// The kernels of every kind of batched tween, each registered once, when
// the first tween of its kind is batched; a record names its kind by index.
class HotKinds {
 public:
  struct Entry {
    HotCall::Kernel set;  // one frame of one tween
    HotCall::Run run;     // plain frames of the tweens of its kind in a row
  };
  // Kind 0 is no kind: a tween whose kind finds no room takes its own path.
  static constexpr uint32_t kMax = 1u << 16;
  // The index of a new kind; 0 (with one error logged) once the table is full.
  static uint16_t Add(HotCall::Kernel set, HotCall::Run run);
  static const Entry& Of(uint16_t kind) { return s_Entries[kind]; }

 private:
  static Entry s_Entries[kMax];
};

// What the tween system's batched pass reads of a playing tween every frame,
// one cache line per tween, kept in the order the tweens were made. The pass
// writes nothing here in a plain frame: the tween's clock is the system's
// clock less the record's anchor. The tween's object (Core) is touched only
// on events: starts, the last loop's end, kills, callbacks other than
// OnUpdate, and any call made on the tween from outside the pass.
struct HotTween {
  enum Flags : uint8_t {
    kUnscaled = 1,   // runs on the unscaled clock (also the clock's index)
    kOnUpdate = 2,   // has an OnUpdate callback
    kQuietEnds = 4,  // no OnStepComplete or OnComplete: loop ends stay in the pass
  };
  // The system clock from which a frame is not plain: the loop's end less
  // the clock tolerance; -infinity when the tween is not batched, so that
  // one compare tells both.
  double nextEvent;
  // The system clock where the loop's time is 0 going forward, or where the
  // loop ends going back: the loop's time is (clock - anchor) * sign.
  double anchor;
  const LifeBlock* life;  // the target's, or one that never dies
  const void* target;     // what the setter writes, if known (prefetched)
  // What the kernel needs beside the record's clock; each kernel knows at
  // compile time which form is its own. Values kept here (kInline*): the
  // setter word, then the base value and the change. Values in a call block
  // (kBlock*): the ease's overshoot and period, then its function (read by
  // the kernel of eases without an inline form only).
  alignas(HotWord) unsigned char payload[2 * sizeof(HotWord)];
  static constexpr size_t kInlineSetter = 0, kInlineValues = sizeof(HotWord);
  static constexpr size_t kBlockEaseParams = 0, kBlockEaseFn = sizeof(HotWord);
  float sign;      // +1, or -1 in a yoyo loop going back
  float duration;  // one loop
  uint32_t block;  // first word of the call block
  uint16_t kind;   // the kernels (HotKinds), valid while live
  uint8_t state;
  uint8_t flags;
};

class Core : public std::enable_shared_from_this<Core> {
 public:
  virtual ~Core() = default;

  // Callbacks and ids, which few tweens have, live out of line: the tween
  // system walks every tween each frame, so what it reads stays compact.
  struct Extras {
    Tween::Callback onStart, onPlay, onUpdate, onStepComplete, onComplete, onKill;
    std::string stringId;
    int64_t intId = 0;
    AnimationCurve curve;  // Ease::Curve
  };
  enum class Event { Start, Play, Update, StepComplete, Complete, Kill };

  // Fields are ordered by use: the first ones are those every frame of a
  // playing tween reads (they share the object's first cache lines), the
  // settings only starts, loops and lookups read come last.
  // --- state
  bool active = true;    // false once killed
  bool playing = true;
  bool started = false;  // start values read
  bool complete = false;
  bool rendered = false;  // applied at least once
  bool delayComplete = false;
  bool nested = false;  // owned by a sequence
  // --- settings
  bool relative = false;
  bool ignoreTimeScale = false;
  bool autoKill = true;
  bool hasStringId = false, hasIntId = false;
  LoopType loopType = LoopType::Restart;
  float duration = 0;  // one loop
  // --- state
  int completedLoops = 0;
  int loopLimit = 0;  // > 0: temporary cap on endless loops (Complete)
  int loops = 1;      // -1 endless; beside the loop count, which loop ends read with it
  double position = 0;  // seconds played, loops included
  // Whole runs (all loops of this tween) added to its values by the
  // incremental loops of the sequences around it; 0 at the top level.
  double shiftRuns = 0;
  CoreEase ease;

 private:
  Ease m_EaseKind = Ease::Curve;  // the kind m_EaseFn belongs to
  EaseFn m_EaseFn = nullptr;
  std::unique_ptr<Extras> m_Extras;

 public:
  std::shared_ptr<LifeBlock> targetLife;
  const void* target = nullptr;
  float delay = 0;
  float elapsedDelay = 0;

  Extras& extras() {
    if (!m_Extras) m_Extras = std::make_unique<Extras>();
    return *m_Extras;
  }
  const Extras* extrasOrNull() const { return m_Extras.get(); }
  // Calls the callback of `e`, if one is set.
  void Fire(Event e) const {
    if (!m_Extras) return;
    const Extras& x = *m_Extras;
    const Tween::Callback* cb = nullptr;
    switch (e) {
      case Event::Start: cb = &x.onStart; break;
      case Event::Play: cb = &x.onPlay; break;
      case Event::Update: cb = &x.onUpdate; break;
      case Event::StepComplete: cb = &x.onStepComplete; break;
      case Event::Complete: cb = &x.onComplete; break;
      case Event::Kill: cb = &x.onKill; break;
    }
    if (*cb) (*cb)();
  }
  // The eased progress at `t` seconds of one loop (duration > 0); the ease
  // function is looked up once per ease kind, not every frame.
  float Eased(float t) {
    if (ease.type == Ease::Curve) {
      static const AnimationCurve kNone;
      return EvaluateCurve(m_Extras ? m_Extras->curve : kNone, t, duration);
    }
    return EvaluateWith(ResolvedEase(), t, duration, ease.overshoot, ease.period);
  }
  // The function of the ease (not Ease::Curve), looked up once per kind.
  EaseFn ResolvedEase() {
    if (ease.type != m_EaseKind) {
      m_EaseFn = EaseFunction(ease.type);
      m_EaseKind = ease.type;
    }
    return m_EaseFn;
  }

  // Hands the tween back to this object: the clock the tween system's
  // batched pass keeps for it comes back here, and the pass reads every
  // setting again before it batches the tween anew. Every call from outside
  // the tween system that reads or changes a top-level tween makes it first.
  void Sync();
  // Words of the call block of the batched form (HotCall), 0 when this kind
  // of tween always takes the general path.
  virtual uint16_t HotWords() const { return 0; }
  // Fills what the kernels of the batched form read (setter, base and
  // change values, ease parameters) for the current loop, in the record
  // `hot` and, for values kept out of it, in the call block at `hot.block`
  // of `words`; answers the tween's kind (HotKinds), or 0 when the tween
  // cannot be batched.
  virtual uint16_t FillHot(HotTween& /*hot*/, HotWord* /*words*/) { return 0; }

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

  // -1 endless.
  int EffectiveLoops() const {
    if (loopLimit > 0) return loopLimit;
    if (loops < 0) return nested ? 1 : -1;
    return loops > 1 ? loops : 1;
  }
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
  // The rest of a frame of a top-level tween whose loop `idx` just showed
  // its end value on the way to `to` (L: its loops as the frame began).
  void ResumeAfterLoopEnd(double to, int idx, int L);
  // The tween system's call for a frame: Update, or the same frame done
  // inline by a tweener in the common case.
  virtual void Advance(float dt) { Update(dt); }
  bool EnsureStarted();
  void Kill(bool complete);
  void ForceComplete(bool callbacks);
  void KillQuietly();
  void Restart(bool includeDelay, bool play);
  static void Fire(const Tween::Callback& cb) {
    if (cb) cb();
  }

 protected:
  friend class TweenSystem;
  // Float clocks summed in double drift by far less than this per loop.
  static constexpr double kTimeEpsilon = 1e-5;

 private:
  void ApplyLoop(double loopTime, int loopIndex, bool atEnd, bool callbacks);
  void MarkComplete(bool callbacks);
  // Render forwards from the current loop, L its loops.
  void RenderForward(double to, bool callbacks, int L);
  // After loop `idx` applied its end on the way to `to`: counts it, fires
  // its step callback, completes the tween or shows the next loop's start
  // when `to` is on the boundary; true when the pass goes on to the next loop.
  bool EndLoop(double to, int idx, int L, bool callbacks);
  // After a frame's pass: OnUpdate, and the auto-kill of a completed tween.
  void FinishUpdate() {
    rendered = true;
    if (!active) return;
    Fire(Event::Update);
    if (complete && autoKill && active) Kill(false);
  }

  // The system whose list holds this top-level tween, and its place there.
  TweenSystem* m_System = nullptr;
  uint32_t m_Slot = 0;
};

// The per-world owner of every top-level tween; advances them in the
// world's animation phase. A playing tween inside a loop advances in a
// batched pass over its packed record (HotTween), through its run kernel,
// which goes on over the tweens after it that share it; everything else
// (starts, delays, loop ends with callbacks, completion, paused tweens,
// sequences, shapes, curve eases) takes the tween's general path, in the
// same order.
class TweenSystem : public WorldSystem {
 public:
  ~TweenSystem() override;
  void Animate() override;
  // Adds a tween at the end of the update order.
  void Add(std::shared_ptr<Core> core);
  // Calls fn on every live top-level tween in update order; answers how many
  // calls answered true.
  template <typename F> int ForEachLive(F&& fn) {
    int n = 0;
    size_t count = m_Cores.size();
    for (size_t i = 0; i < count; ++i) {
      Core* c = m_Cores[i].get();
      if (!c || !c->active || c->nested) continue;
      if (fn(*c)) ++n;
    }
    return n;
  }
  // The loop of the run kernels (HotCall::Run): plain frames of batched
  // tweens from `i` on, while their kind is `kind`; `set` eases a progress
  // and writes the value (HotCall::Kernel).
  template <typename SetFn>
  [[gnu::always_inline]] inline size_t RunPlain(size_t i, size_t end, uint16_t kind, SetFn set);
  float timeScale = 1;

 private:
  friend class Core;
  enum State : uint8_t {
    kCold,  // the tween's own object decides (general path)
    kLive,  // batched: the record and the system's clock tell its clock
    kDead,  // killed or nested; its slot is empty
  };
  static constexpr uint32_t kNoBlock = ~0u;
  // How far ahead the pass prefetches targets and their life blocks.
  static constexpr size_t kPrefetch = 8;
  // The cursor outside the pass: every tween has had its frame.
  static constexpr size_t kAllMoved = ~size_t{0};
  // The life block of tweens without a target, which never dies.
  static const LifeBlock kNoTarget;

  // The record's clock back into the core; the core decides from now on.
  void Demote(uint32_t slot);
  // A tween was killed: its slot is emptied at the end of the tween phase.
  void Gone(uint32_t slot) { m_Gone.push_back(slot); }
  // One frame of tween `i` on its general path, then batched again if it can be.
  void Step(size_t i, float dt);
  // Batches tween `i` when it is playing inside a loop, else leaves it to its core.
  void Refresh(size_t i);
  // One frame of every tween, in order.
  void Pass();
  // One frame of tween `i` that its run kernel left: not batched, at the
  // end of its loop, its target gone, or its clock standing.
  void Visit(size_t i);
  // The frame of batched tween `i` that ends its loop (or finds its target
  // gone); dt > 0.
  void EndLoop(size_t i, float dt);
  // What a run kernel leaves after a plain frame's setter call: the tween
  // taken back to its core by the setter, or an OnUpdate callback.
  void AfterSet(size_t i);
  // The value of batched tween `h` at `t` seconds of its loop.
  void Set(const HotTween& h, float t);
  // The clock where the current loop of `h` began.
  static double LoopBegin(const HotTween& h) { return h.sign < 0 ? h.anchor - h.duration : h.anchor; }
  // The time in the current loop of `h` at `clock` (see HotTween::anchor):
  // going back it is duration - forward, exactly (a float's sign flips
  // exactly).
  static float LoopTime(const HotTween& h, double clock) { return static_cast<float>(clock - h.anchor) * h.sign; }
  // The progress at `t` seconds of the loop, clamped (a negative time
  // clamps to 0) as the tween's own path has it; written so that it
  // compiles to min and max, not branches.
  static float Progress(const HotTween& h, float t) {
    float p = t / h.duration;
    p = p > 0.f ? p : 0.f;
    return p < 1.f ? p : 1.f;
  }
  // Empties the slots of killed and nested tweens, and packs the arrays when
  // enough are empty.
  void Bury();

  std::vector<HotTween> m_Hot;
  std::vector<std::shared_ptr<Core>> m_Cores;  // null in empty slots
  std::vector<HotWord> m_Words;  // call blocks
  std::vector<uint32_t> m_Gone;
  size_t m_Dead = 0;
  // The two clocks (scaled, unscaled): seconds summed over the frames, in
  // double (sums of float frame times stay exact for days of play, as the
  // tweens' own clocks do). m_Was holds them as the frame began; tweens
  // before the cursor have had this frame, the others not yet (the one at
  // the cursor gets it when its setter returns).
  double m_Clock[2] = {0, 0};
  double m_Was[2] = {0, 0};
  // What the run kernels compare: the clock, or +infinity when it stands
  // still this frame (no tween on it advances).
  double m_Run[2] = {0, 0};
  float m_Dt[2] = {0, 0};
  size_t m_Cursor = kAllMoved;
  // Where the frame takes the tween at the cursor (for a setter that calls
  // its own tween), and where that tween stands while its setter runs when
  // that is not where the frame began (NaN otherwise).
  double m_Handed = 0;
  double m_CursorAt = std::numeric_limits<double>::quiet_NaN();
};

template <typename SetFn>
inline size_t TweenSystem::RunPlain(size_t i, const size_t end, const uint16_t kind, SetFn set) {
  for (; i < end; ++i) {
    const HotTween& h = m_Hot[i];
    if (h.kind != kind) break;
    // One compare for the loop's end, a tween not batched and a standing
    // clock; then the target.
    const double clock = m_Run[h.flags & HotTween::kUnscaled];
    if (!(clock < h.nextEvent) || !h.life->alive) [[unlikely]]
      break;
    // Targets and their life blocks are on the heap: ask for them a few
    // tweens ahead so that their misses overlap.
    if (i + kPrefetch < end) [[likely]] {
      const HotTween& ahead = m_Hot[i + kPrefetch];
      if (ahead.target != &kNoTarget) {
        __builtin_prefetch(ahead.life);
        __builtin_prefetch(ahead.target, 1);
      }
    }
    m_Cursor = i;
    set(m_Words.data(), h, Progress(h, LoopTime(h, clock)));
    // The setter may have added tweens (the arrays moved) or called its own
    // tween (which took it back to its core).
    const HotTween& after = m_Hot[i];
    if (after.state != kLive || (after.flags & HotTween::kOnUpdate)) [[unlikely]]
      AfterSet(i);
  }
  return i;
}

// Arithmetic of tweenable values.
inline float Snap(float v) { return std::round(v); }
inline Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color Snap(Color c) { return c; }

// Tweens a value from its start to an end value (or by a change when
// relative) through a getter and a setter. The setter is the derived
// TweenerWith's, so the common frame calls it inline.
template <typename T>
class Tweener : public Core {
 public:
  // What only the start (and From) reads, out of line.
  struct Setup {
    std::function<T()> getter;
    T endValue{};
    // Optional: the change from start to end (rotation modes).
    std::function<T(const T& start, const T& end)> changeOf;
  };
  T start{}, change{};
  bool snapping = false;
  bool fromSet = false;
  std::unique_ptr<Setup> setup = std::make_unique<Setup>();

  // Writes the value to the tweened property.
  virtual void Set(const T& value) = 0;

  bool Startup() override {
    if (!OwnTargetAlive()) return false;
    if (!fromSet) {
      const Setup& s = *setup;
      start = s.getter();
      if (relative) change = s.endValue;
      else change = s.changeOf ? s.changeOf(start, s.endValue) : s.endValue - start;
    }
    return true;
  }
  void ApplyFrom(bool relativeFrom) override {
    const Setup& s = *setup;
    T current = s.getter();
    T from = relativeFrom ? current + s.endValue : s.endValue;
    start = from;
    change = s.changeOf ? s.changeOf(from, current) : current - from;
    fromSet = true;
    Set(snapping ? Snap(from) : from);
  }
  void Apply(double t, int loopIndex, bool atEnd, bool /*callbacks*/) override {
    if (!OwnTargetAlive()) return;
    SetAt(t, loopIndex, atEnd, [this](const T& v) { Set(v); });
  }

 protected:
  // Most frames of a playing tween stay inside one loop: this one, done
  // here the way Update and Render do it, without their general steps.
  template <typename Sink>
  [[gnu::always_inline]] inline void AdvanceWith(float dt, Sink&& set) {
    if (!playing || complete || !started || !delayComplete || duration <= 0 || loopLimit > 0) {
      Update(dt);
      return;
    }
    const int idx = completedLoops;
    const double loopStart = idx * static_cast<double>(duration);
    const double to = position + dt;
    if (!(to < loopStart + duration - kTimeEpsilon)) {
      Update(dt);
      return;
    }
    if (!OwnTargetAlive()) {
      KillQuietly();
      return;
    }
    const bool backwards = loopType == LoopType::Yoyo && (idx % 2) == 1;
    double t = backwards ? duration - (to - loopStart) : to - loopStart;
    if (t < 0) t = 0;
    SetAt(t, idx, backwards, set);
    position = to;
    rendered = true;
    if (!active) return;
    Fire(Event::Update);
  }

 private:
  template <typename Sink>
  [[gnu::always_inline]] inline void SetAt(double t, int loopIndex, bool atEnd, Sink&& set) {
    float k = duration > 0 ? Eased(static_cast<float>(t)) : (atEnd ? 1.f : 0.f);
    double n = Increments(loopIndex);
    T base = n != 0 ? start + change * static_cast<float>(n) : start;
    T v = base + change * k;
    set(snapping ? Snap(v) : v);
  }
};

// A tweener with its setter `F` (any callable taking a T) stored inline.
template <typename T, typename F>
class TweenerWith final : public Tweener<T> {
 public:
  explicit TweenerWith(F setter) : m_Setter(std::move(setter)) {}
  void Set(const T& value) override { m_Setter(value); }
  void Advance(float dt) override { this->AdvanceWith(dt, m_Setter); }

  // Values the batched pass can carry as plain floats.
  static constexpr bool kHotValue = std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T> &&
                                    sizeof(T) % sizeof(float) == 0 && alignof(T) <= alignof(float) &&
                                    sizeof(T) <= 8 * sizeof(float);
  // A setter the batched pass can keep a copy of: small, plain, and called
  // as const, so that calling the copy is calling the setter.
  static constexpr bool kInlineSetter = std::is_trivially_copyable_v<F> && sizeof(F) <= sizeof(HotWord) &&
                                        alignof(F) <= alignof(HotWord) && std::is_invocable_v<const F&, const T&>;

  uint16_t HotWords() const override {
    return kHotValue ? static_cast<uint16_t>(HotCall::kHeader + (2 * sizeof(T) + sizeof(HotWord) - 1) / sizeof(HotWord))
                     : 0;
  }
  uint16_t FillHot(HotTween& hot, HotWord* words) override {
    if constexpr (!kHotValue) {
      return 0;
    } else {
      const Kind k = this->snapping ? KindFor<true>(this->ease.type) : KindFor<false>(this->ease.type);
      if (k.kind == 0) return 0;
      double n = this->Increments(this->completedLoops);
      T base = n != 0 ? this->start + this->change * static_cast<float>(n) : this->start;
      unsigned char* setter;
      unsigned char* values;
      if (k.inlinePayload) {
        setter = hot.payload + HotTween::kInlineSetter;
        values = hot.payload + HotTween::kInlineValues;
      } else {
        HotWord* block = words + hot.block;
        setter = block[0].bytes;
        values = block[HotCall::kHeader].bytes;
        const float ease[2] = {this->ease.overshoot, this->ease.period};
        const EaseFn fn = this->ResolvedEase();
        std::memcpy(hot.payload + HotTween::kBlockEaseParams, ease, sizeof ease);
        std::memcpy(hot.payload + HotTween::kBlockEaseFn, &fn, sizeof fn);
      }
      std::memcpy(values, &base, sizeof(T));
      std::memcpy(values + sizeof(T), &this->change, sizeof(T));
      if constexpr (kInlineSetter) {
        ::new (static_cast<void*>(setter)) F(m_Setter);
      } else {
        F* p = &m_Setter;
        std::memcpy(setter, &p, sizeof p);
      }
      return k.kind;
    }
  }

 private:
  // Whether kernels of ease E keep the value in the record, beside the
  // setter: a value of one float, and an ease that reads no parameters
  // (OutBack reads its overshoot, Ease::Curve, the tween's ease function,
  // both and the function).
  template <Ease E>
  static constexpr bool kInlinePayload = E != Ease::OutBack && E != Ease::Curve && 2 * sizeof(T) <= sizeof(HotWord);
  struct Kind {
    uint16_t kind;       // HotKinds index, 0 when the table is full
    bool inlinePayload;  // kInlinePayload of its ease
  };
  // The kind of an ease: common eases inline, others through the tween's
  // ease function.
  template <bool Snapping>
  static Kind KindFor(Ease e) {
    switch (e) {
      case Ease::Linear: return Of<Snapping, Ease::Linear>();
      case Ease::Unset:
      case Ease::OutQuad: return Of<Snapping, Ease::OutQuad>();
      case Ease::InQuad: return Of<Snapping, Ease::InQuad>();
      case Ease::InOutQuad: return Of<Snapping, Ease::InOutQuad>();
      case Ease::OutCubic: return Of<Snapping, Ease::OutCubic>();
      case Ease::InOutSine: return Of<Snapping, Ease::InOutSine>();
      case Ease::OutBack: return Of<Snapping, Ease::OutBack>();
      default: return Of<Snapping, Ease::Curve>();
    }
  }
  // Registered once per kind, when the first tween of the kind is batched.
  template <bool Snapping, Ease E>
  static Kind Of() {
    static const uint16_t kind = HotKinds::Add(&HotSet<Snapping, E>, &HotRun<Snapping, E>);
    return {kind, kInlinePayload<E>};
  }
  // The run kernel: the tween system's loop over plain frames with this
  // kernel's ease and setter inlined, so that the common frame makes no
  // call of its own.
  template <bool Snapping, Ease E>
  static size_t HotRun(TweenSystem& system, size_t i, size_t end, uint16_t kind) {
    return system.RunPlain(
        i, end, kind, [](const HotWord* words, const HotTween& hot, float p) { HotSet<Snapping, E>(words, hot, p); });
  }
  // Ease::Curve stands for "the tween's ease function". Everything is read
  // before the setter runs: it may add tweens, which moves the pass's arrays.
  template <bool Snapping, Ease E>
  [[gnu::always_inline]] static inline void HotSet(const HotWord* words, const HotTween& hot, float p) {
    const unsigned char* setter;
    const unsigned char* values;
    float k;
    if constexpr (kInlinePayload<E>) {
      setter = hot.payload + HotTween::kInlineSetter;
      values = hot.payload + HotTween::kInlineValues;
      k = InlineEase<E>(p, 0);
    } else {
      const HotWord* block = words + hot.block;
      setter = block[0].bytes;
      values = block[HotCall::kHeader].bytes;
      float ease[2];
      std::memcpy(ease, hot.payload + HotTween::kBlockEaseParams, sizeof ease);
      if constexpr (E == Ease::Curve) {
        EaseFn fn;
        std::memcpy(&fn, hot.payload + HotTween::kBlockEaseFn, sizeof fn);
        k = fn(p, ease[0], ease[1], hot.duration);
      } else {
        k = InlineEase<E>(p, ease[0]);
      }
    }
    T base, change;
    std::memcpy(static_cast<void*>(&base), values, sizeof(T));
    std::memcpy(static_cast<void*>(&change), values + sizeof(T), sizeof(T));
    T v = base + change * k;
    if constexpr (kInlineSetter) {
      // A copy on the stack: the copy kept in the pass's arrays may move.
      F f = *std::launder(reinterpret_cast<const F*>(setter));
      f(Snapping ? Snap(v) : v);
    } else {
      F* f;
      std::memcpy(&f, setter, sizeof f);
      (*f)(Snapping ? Snap(v) : v);
    }
  }

  F m_Setter;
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
    float k = duration > 0 ? Eased(static_cast<float>(t)) : raw;
    T v = shape(k, raw);
    double n = Increments(loopIndex);
    if (n != 0) v = v + change * static_cast<float>(n);
    setter(snapping ? Snap(v) : v);
  }
};

// Names a tween for messages by its id and target.
std::string Describe(const Core& c);

// Registers a new tween with the current world.
Tween Register(std::shared_ptr<Core> core);

// `setter` is any callable taking a T (kept inline in the tween).
template <typename T, typename Setter>
Tween MakeTweener(std::function<T()> getter, Setter setter, T end, float duration, const Object* target = nullptr,
                  bool snapping = false) {
  auto t = std::make_shared<TweenerWith<T, std::decay_t<Setter>>>(std::move(setter));
  t->setup->getter = std::move(getter);
  t->setup->endValue = end;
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
