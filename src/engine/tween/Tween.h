#pragma once
// Tweens: values animated over time by the world's tween system.
//
// A `Tween` is a handle to a tween owned by the current world's tween system;
// it stays valid after the tween is killed (every call then does nothing and
// IsActive() is false). A `Sequence` is a tween that plays other tweens,
// intervals and callbacks on one timeline; sequences nest.
//
// Timing rules:
// - A tween plays as soon as it is created. It first advances in the tween
//   phase (World frame step 6) of the frame it was created in, by that
//   frame's delta; one created during the tween phase itself (from a tween
//   callback) first advances in the next frame.
// - Start values are read when the tween starts, i.e. at its first update
//   after its delay; a zero-length tween applies its end value then, never
//   at creation.
// - Scaled tweens advance by Time::deltaTime, tweens with SetUpdate(true) by
//   Time::unscaledDeltaTime; both are multiplied by Tweens::timeScale(). A
//   frame whose delta is 0 (time scale 0 for scaled tweens) does not touch
//   the tween at all.
// - A tween whose target (SetTarget, set by every shortcut) is destroyed is
//   killed without a message at its next update (OnKill still fires).
// - The default ease is OutQuad (sequences: Linear); loops default to 1.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

enum class LoopType {
  Restart,      // every loop runs from the start value
  Yoyo,         // every other loop runs backwards
  // Every loop adds the previous loop's change once more: a tweener's end
  // minus start, a jump's or a path's end offset (punches and shakes return
  // to their start, so they simply restart); see Sequence for sequences.
  Incremental,
};

namespace detail {
class Core;
}

class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;
  explicit Tween(std::shared_ptr<detail::Core> core) : m_Core(std::move(core)) {}

  // Settings. Ease, loops, callbacks, id, target and update clock can be
  // changed any time; SetRelative and From only before the tween starts.
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude);
  Tween& SetEase(Ease ease, float amplitude, float period);
  Tween& SetEase(const AnimationCurve& curve);
  // loops -1 repeats forever (not inside a sequence: see Sequence); 0 counts
  // as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Plays from the given end value to the current one: the property jumps to
  // the given value at once. With `relative`, the given value is an offset
  // from the current one. Tweeners only.
  Tween& From(bool relative = false);
  // true: unscaled time (ignores Time::timeScale).
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetId(const std::string& id);
  Tween& SetId(int64_t id);
  // Kill-by-target key; an engine object target also makes the tween die
  // quietly when the object is destroyed.
  Tween& SetTarget(const Object* target);
  Tween& SetTarget(const void* target);
  // When false, a completed tween stays (not playing) until killed, so it
  // can be restarted or rewound.
  Tween& SetAutoKill(bool autoKill);

  // Callbacks: OnStart once, at the first update after the delay; OnPlay at
  // that start and at every resume from pause; OnUpdate after every update
  // that moved the tween; OnStepComplete at the end of every loop;
  // OnComplete at the end of the last loop; OnKill when the tween is killed
  // (by a call, by auto-kill or because its target was destroyed).
  Tween& OnStart(Callback cb);
  Tween& OnPlay(Callback cb);
  Tween& OnUpdate(Callback cb);
  Tween& OnStepComplete(Callback cb);
  Tween& OnComplete(Callback cb);
  Tween& OnKill(Callback cb);

  // Control. Calls on a killed or empty handle do nothing; calls on a tween
  // nested in a sequence log an error (control the sequence instead).
  // Kill(true) first completes the tween (OnComplete fires).
  void Kill(bool complete = false);
  // Jumps to the end of the last loop; infinite loops end at the end of the
  // current loop. With `withCallbacks`, a sequence also fires the inner
  // callbacks it passes.
  void Complete(bool withCallbacks = false);
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start (values applied) and playing; the delay is waited
  // again when `includeDelay`.
  void Restart(bool includeDelay = true);
  // Back to the start (values applied) and paused.
  void Rewind(bool includeDelay = true);
  // To `seconds` of the whole tween (loops included, delay excluded),
  // applying values without firing callbacks other than OnComplete.
  void Goto(float seconds, bool andPlay = false);

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played (without the delay), of every loop or of the current one.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or every loop (infinity for endless loops).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  float Delay() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& o) const { return m_Core == o.m_Core; }
  const std::shared_ptr<detail::Core>& core() const { return m_Core; }

 protected:
  std::shared_ptr<detail::Core> m_Core;
};

// A timeline of tweens, intervals and callbacks. Build it before it starts
// (before its first update); nested tweens must not have started either and
// belong to the sequence from then on. A nested tween is measured when it is
// added (set its delay and loops first), runs on the sequence's clock, and
// is not found by Tweens::Kill and the other by-target calls. Endless loops
// are not allowed inside a sequence: such a tween plays once, with a warning
// naming its id and target. Inner callbacks fire when the timeline passes
// their time, in either direction (yoyo loops pass them backwards too).
// Incremental loops of a sequence move every nested tween on by its own
// change per run (end minus start, times its incremental loops; nothing for
// one going back and forth an even number of times): a move along x then
// one along y climb a staircase. Each nested tween adds only its own change,
// so in a chain of tweens of one property every tween moves by its own
// change (a 0 -> 10 -> 4 chain plays 10 -> 20, then 4 -> -2 in its second
// loop).
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::Core> core) : Tween(std::move(core)) {}

  // At the end of the timeline.
  Sequence& Append(const Tween& t);
  // At the start time of the last tween or callback added.
  Sequence& Join(const Tween& t);
  Sequence& Insert(float atPosition, const Tween& t);
  // At the start; everything else moves later by its length.
  Sequence& Prepend(const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback cb);
  Sequence& InsertCallback(float atPosition, Callback cb);
  Sequence& JoinCallback(Callback cb);
  Sequence& PrependCallback(Callback cb) { return InsertCallback(0, std::move(cb)); }

  Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
  Sequence& SetEase(Ease e, float o) { Tween::SetEase(e, o); return *this; }
  Sequence& SetEase(Ease e, float a, float p) { Tween::SetEase(e, a, p); return *this; }
  Sequence& SetEase(const AnimationCurve& c) { Tween::SetEase(c); return *this; }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
  Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
  Sequence& SetUpdate(bool ignoreTimeScale) { Tween::SetUpdate(ignoreTimeScale); return *this; }
  Sequence& SetId(const std::string& id) { Tween::SetId(id); return *this; }
  Sequence& SetId(int64_t id) { Tween::SetId(id); return *this; }
  Sequence& SetTarget(const Object* t) { Tween::SetTarget(t); return *this; }
  Sequence& SetTarget(const void* t) { Tween::SetTarget(t); return *this; }
  Sequence& SetAutoKill(bool a) { Tween::SetAutoKill(a); return *this; }
  Sequence& OnStart(Callback cb) { Tween::OnStart(std::move(cb)); return *this; }
  Sequence& OnPlay(Callback cb) { Tween::OnPlay(std::move(cb)); return *this; }
  Sequence& OnUpdate(Callback cb) { Tween::OnUpdate(std::move(cb)); return *this; }
  Sequence& OnStepComplete(Callback cb) { Tween::OnStepComplete(std::move(cb)); return *this; }
  Sequence& OnComplete(Callback cb) { Tween::OnComplete(std::move(cb)); return *this; }
  Sequence& OnKill(Callback cb) { Tween::OnKill(std::move(cb)); return *this; }
};

}  // namespace engine::tween
