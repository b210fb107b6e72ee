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
  // A handle to a registered core (Tweens and the shortcuts make them).
  explicit Tween(std::shared_ptr<detail::Core> core) : m_Core(std::move(core)) {}

  // Settings. Ease, loops, callbacks, id, target and update clock can be
  // changed any time; SetRelative and From only before the tween starts.
  Tween& SetEase(Ease ease);
  // The ease with its overshoot (Back) or amplitude (Elastic).
  Tween& SetEase(Ease ease, float overshootOrAmplitude);
  // The ease with its amplitude and period (Elastic).
  Tween& SetEase(Ease ease, float amplitude, float period);
  // Eases along a curve over 0..1.
  Tween& SetEase(const AnimationCurve& curve);
  // loops -1 repeats forever (not inside a sequence: see Sequence); 0 counts
  // as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Waits `seconds` before the start (once, not per loop).
  Tween& SetDelay(float seconds);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Plays from the given end value to the current one: the property jumps to
  // the given value at once. With `relative`, the given value is an offset
  // from the current one. Tweeners only.
  Tween& From(bool relative = false);
  // true: unscaled time (ignores Time::timeScale).
  Tween& SetUpdate(bool ignoreTimeScale);
  // Kill-by-id key (text).
  Tween& SetId(const std::string& id);
  // Kill-by-id key (number).
  Tween& SetId(int64_t id);
  // Kill-by-target key; an engine object target also makes the tween die
  // quietly when the object is destroyed.
  Tween& SetTarget(const Object* target);
  // Kill-by-target key of any other address.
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
  // Called at the start and at every resume.
  Tween& OnPlay(Callback cb);
  // Called after every update that moved the tween.
  Tween& OnUpdate(Callback cb);
  // Called at the end of every loop.
  Tween& OnStepComplete(Callback cb);
  // Called at the end of the last loop.
  Tween& OnComplete(Callback cb);
  // Called when the tween is killed.
  Tween& OnKill(Callback cb);

  // Control. Calls on a killed or empty handle do nothing; calls on a tween
  // nested in a sequence log an error (control the sequence instead).
  // Kill(true) first completes the tween (OnComplete fires).
  void Kill(bool complete = false);
  // Jumps to the end of the last loop; infinite loops end at the end of the
  // current loop. With `withCallbacks`, a sequence also fires the inner
  // callbacks it passes.
  void Complete(bool withCallbacks = false);
  // Stops advancing; values stay where they are.
  void Pause();
  // Resumes a paused tween (OnPlay fires).
  void Play();
  // Pause when playing, Play when paused.
  void TogglePause();
  // Back to the start (values applied) and playing; the delay is waited
  // again when `includeDelay`.
  void Restart(bool includeDelay = true);
  // Back to the start (values applied) and paused.
  void Rewind(bool includeDelay = true);
  // To `seconds` of the whole tween (loops included, delay excluded),
  // applying values without firing callbacks other than OnComplete.
  void Goto(float seconds, bool andPlay = false);

  // True until the tween is killed.
  bool IsActive() const;
  // True while it advances (not paused, not complete).
  bool IsPlaying() const;
  // True once its last loop ended.
  bool IsComplete() const;
  // Seconds played (without the delay), of every loop or of the current one.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or every loop (infinity for endless loops).
  float Duration(bool includeLoops = true) const;
  // Loops finished so far.
  int CompletedLoops() const;
  // The start delay in seconds.
  float Delay() const;

  // IsActive().
  explicit operator bool() const { return IsActive(); }
  // True for handles of the same tween.
  bool operator==(const Tween& o) const { return m_Core == o.m_Core; }
  // The engine-side tween (for the engine's own code).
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
  // A handle to a registered sequence core (Tweens::Sequence makes them).
  explicit Sequence(std::shared_ptr<detail::Core> core) : Tween(std::move(core)) {}

  // At the end of the timeline.
  Sequence& Append(const Tween& t);
  // At the start time of the last tween or callback added.
  Sequence& Join(const Tween& t);
  // At `atPosition` seconds of the timeline.
  Sequence& Insert(float atPosition, const Tween& t);
  // At the start; everything else moves later by its length.
  Sequence& Prepend(const Tween& t);
  // Empty time at the end.
  Sequence& AppendInterval(float seconds);
  // Empty time at the start; everything else moves later.
  Sequence& PrependInterval(float seconds);
  // A callback at the end of the timeline.
  Sequence& AppendCallback(Callback cb);
  // A callback at `atPosition` seconds.
  Sequence& InsertCallback(float atPosition, Callback cb);
  // A callback at the start time of the last thing added.
  Sequence& JoinCallback(Callback cb);
  // A callback at the very start.
  Sequence& PrependCallback(Callback cb) { return InsertCallback(0, std::move(cb)); }

  // Tween::SetEase for the whole timeline, answering the sequence.
  Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
  // Tween::SetEase with overshoot or amplitude.
  Sequence& SetEase(Ease e, float o) { Tween::SetEase(e, o); return *this; }
  // Tween::SetEase with amplitude and period.
  Sequence& SetEase(Ease e, float a, float p) { Tween::SetEase(e, a, p); return *this; }
  // Tween::SetEase along a curve.
  Sequence& SetEase(const AnimationCurve& c) { Tween::SetEase(c); return *this; }
  // Tween::SetLoops, answering the sequence.
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
  // Tween::SetDelay, answering the sequence.
  Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
  // Tween::SetUpdate, answering the sequence.
  Sequence& SetUpdate(bool ignoreTimeScale) { Tween::SetUpdate(ignoreTimeScale); return *this; }
  // Tween::SetId (text), answering the sequence.
  Sequence& SetId(const std::string& id) { Tween::SetId(id); return *this; }
  // Tween::SetId (number), answering the sequence.
  Sequence& SetId(int64_t id) { Tween::SetId(id); return *this; }
  // Tween::SetTarget (engine object), answering the sequence.
  Sequence& SetTarget(const Object* t) { Tween::SetTarget(t); return *this; }
  // Tween::SetTarget (any address), answering the sequence.
  Sequence& SetTarget(const void* t) { Tween::SetTarget(t); return *this; }
  // Tween::SetAutoKill, answering the sequence.
  Sequence& SetAutoKill(bool a) { Tween::SetAutoKill(a); return *this; }
  // Tween::OnStart, answering the sequence.
  Sequence& OnStart(Callback cb) { Tween::OnStart(std::move(cb)); return *this; }
  // Tween::OnPlay, answering the sequence.
  Sequence& OnPlay(Callback cb) { Tween::OnPlay(std::move(cb)); return *this; }
  // Tween::OnUpdate, answering the sequence.
  Sequence& OnUpdate(Callback cb) { Tween::OnUpdate(std::move(cb)); return *this; }
  // Tween::OnStepComplete, answering the sequence.
  Sequence& OnStepComplete(Callback cb) { Tween::OnStepComplete(std::move(cb)); return *this; }
  // Tween::OnComplete, answering the sequence.
  Sequence& OnComplete(Callback cb) { Tween::OnComplete(std::move(cb)); return *this; }
  // Tween::OnKill, answering the sequence.
  Sequence& OnKill(Callback cb) { Tween::OnKill(std::move(cb)); return *this; }
};

}  // namespace engine::tween
