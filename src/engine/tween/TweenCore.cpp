// One tween's timeline: loops, delay, the pass from one position to
// another with its callbacks, and kill, complete and restart.
#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

// Names a tween for messages by its id and target.
std::string Describe(const Core& c) {
  std::string s = c.IsSequence() ? "sequence" : "tween";
  if (c.hasStringId) s += " id \"" + c.extrasOrNull()->stringId + "\"";
  if (c.hasIntId) s += " id " + std::to_string(c.extrasOrNull()->intId);
  if (c.target) {
    // The life block is asked before the target is dereferenced: once the object is destroyed,
    // only the fixed text is used. A target without a life block may be of any type, so just its
    // address is printed.
    if (c.targetLife && c.targetLife->alive) {
      // An engine object target (SetTarget(const Object*) keeps its life block).
      const auto* obj = static_cast<const Object*>(c.target);
      s += " on \"" + obj->GetName() + "\" (" + obj->GetType().name + ")";
    } else if (c.targetLife) {
      s += " on a destroyed object";
    } else {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%p", c.target);
      s += std::string(" on target ") + buf;
    }
  }
  if (!c.hasStringId && !c.hasIntId && !c.target) s += " without id or target";
  return s;
}

double Core::RunChanges() const {
  // An endless top-level tween reports -1 here and counts as one loop. With 3 loops the answer is
  // 3 for Incremental and 1 for Yoyo; with 2 Yoyo loops it is 0.
  int l = std::max(1, EffectiveLoops());
  switch (loopType) {
    case LoopType::Incremental: return l;
    case LoopType::Yoyo: return l % 2;
    case LoopType::Restart: break;
  }
  return 1;
}

double Core::TotalDuration() const {
  int l = EffectiveLoops();
  // Infinity keeps Render's upper clamp from ever cutting an endless tween short.
  if (l < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * l;
}

void Core::ApplyLoop(double loopTime, int loopIndex, bool atEnd, bool callbacks) {
  // Odd yoyo loops mirror the time: with duration 2, loop 1 at 0.5 s applies t = 1.5. `atEnd`
  // flips too, so a zero-length tween ends such a loop on its start value.
  bool backwards = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
  double t = backwards ? duration - loopTime : loopTime;
  if (t < 0) t = 0;
  Apply(t, loopIndex, backwards ? !atEnd : atEnd, callbacks);
}

void Core::MarkComplete(bool callbacks) {
  complete = true;
  playing = false;
  // A nested tween completes silently in a pass without callbacks; a top-level one fires
  // OnComplete regardless.
  if (callbacks || !nested) Fire(Event::Complete);
}

// Render's forward pass and loop end are inlined where they are called:
// every frame of every tween and nested tween goes through them.
[[gnu::always_inline]] inline void Core::RenderForward(double to, bool callbacks, int L) {
  // Passes every loop end on the way: with duration 1, going from 0.9 to 2.3 applies the ends of
  // loops 0 and 1, then 0.3 s of loop 2. Setters and callbacks may kill the tween, hence the check
  // of `active` on each round.
  while (active && !complete) {
    int idx = completedLoops;
    double loopStart = idx * static_cast<double>(duration);
    double loopEnd = loopStart + duration;
    if (to < loopEnd - kTimeEpsilon) {
      ApplyLoop(to - loopStart, idx, false, callbacks);
      position = to;
      break;
    }
    ApplyLoop(duration, idx, true, callbacks);
    if (!EndLoop(to, idx, L, callbacks)) break;
  }
}

[[gnu::always_inline]] inline bool Core::EndLoop(double to, int idx, int L, bool callbacks) {
  double loopEnd = idx * static_cast<double>(duration) + duration;
  // Count and position move on before any callback runs, so callbacks see the loop as finished.
  completedLoops = idx + 1;
  position = loopEnd;
  if (!active) return false;
  if (callbacks) Fire(Event::StepComplete);
  if (L >= 0 && completedLoops >= L) {
    if (active) MarkComplete(callbacks);
    return false;
  }
  if (!active) return false;
  // A yoyo sequence keeps its timeline as it stands, since the next loop runs back over it.
  if (IsSequence() && loopType != LoopType::Yoyo) ResetTimeline(completedLoops);
  // This also catches a `to` up to kTimeEpsilon short of the end; position then stays at the loop
  // end.
  if (to <= loopEnd) {
    // Exactly on the boundary: show the start of the next loop.
    ApplyLoop(0, completedLoops, false, callbacks);
    return false;
  }
  return true;
}

void Core::Render(double to, bool callbacks, int dir) {
  const int L = EffectiveLoops();
  const double total = TotalDuration();
  if (to < 0) to = 0;
  if (to > total) to = total;
  bool forward = dir > 0 || (dir == 0 && (to > position || (to == position && !rendered)));
  if (forward && complete) return;

  if (!forward) {
    complete = false;
    // Handled apart because the loop index below divides by the duration.
    if (duration <= 0) {
      completedLoops = 0;
      position = 0;
      if (IsSequence()) ResetTimeline(0);
      ApplyLoop(0, 0, false, callbacks);
      return;
    }
    int idx = static_cast<int>(std::floor(to / duration));
    // At the very end, floor gives one loop too many: 3 loops of 1 s at 3.0 give 3, capped to 2,
    // which shows the end of the last loop.
    if (L >= 0) idx = std::min(idx, L - 1);
    if (idx < 0) idx = 0;
    completedLoops = idx;
    position = to;
    ApplyLoop(to - idx * static_cast<double>(duration), idx, false, callbacks);
    return;
  }

  if (duration <= 0) {
    if (L < 0) {  // endless and zero-length: one loop per update
      ApplyLoop(0, completedLoops, true, callbacks);
      ++completedLoops;
      if (callbacks) Fire(Event::StepComplete);
      return;
    }
    while (completedLoops < L && active) {
      if (completedLoops > 0 && loopType != LoopType::Yoyo) ResetTimeline(completedLoops);
      ApplyLoop(0, completedLoops, true, callbacks);
      ++completedLoops;
      if (callbacks && active) Fire(Event::StepComplete);
    }
    if (active && !complete) MarkComplete(callbacks);
    return;
  }

  RenderForward(to, callbacks, L);
}

// The end value of loop `idx` is already applied, so this enters at EndLoop instead of applying it
// again.
void Core::ResumeAfterLoopEnd(double to, int idx, int L) {
  if (EndLoop(to, idx, L, true)) RenderForward(to, true, L);
  FinishUpdate();
}

// Starts a tween at once for ForceComplete, skipping what is left of the delay and firing neither
// OnStart nor OnPlay. On false the caller has to kill it.
bool Core::EnsureStarted() {
  if (started) return true;
  if (!TargetsAlive() || !Startup()) return false;
  started = true;
  delayComplete = true;
  elapsedDelay = delay;
  return true;
}

void Core::Update(float dt) {
  if (!playing || complete) return;
  if (!TargetsAlive()) {
    KillQuietly();
    return;
  }
  // The tween system holds this tween until its update pass ends.
  if (!delayComplete) {
    elapsedDelay += dt;
    if (elapsedDelay < delay) return;
    // Time beyond the delay goes into the tween: delay 0.5, 0.4 already waited and a frame of 0.2
    // leave 0.1 to play.
    dt = elapsedDelay - delay;
    elapsedDelay = delay;
    delayComplete = true;
  }
  if (!started) {
    if (!Startup()) {
      KillQuietly();
      return;
    }
    started = true;
    Fire(Event::Start);
    if (!active) return;
    Fire(Event::Play);
    if (!active || !playing) return;
  }
  // The forced direction matters for zero-length tweens, whose target time equals their position.
  Render(position + dt, true, 1);
  FinishUpdate();
}

void Core::KillQuietly() {
  if (!active) return;
  Sync();
  // Cleared before OnKill fires, so a Kill made from that callback returns at once and OnKill
  // cannot fire twice.
  active = false;
  playing = false;
  if (m_System) m_System->Gone(m_Slot);
  Fire(Event::Kill);
}

void Core::Kill(bool completeFirst) {
  if (!active) return;
  if (completeFirst && !complete) {
    bool keepAuto = autoKill;
    // With auto-kill off, ForceComplete leaves the kill to this method.
    autoKill = false;
    ForceComplete(false);
    autoKill = keepAuto;
    if (!active) return;
  }
  KillQuietly();
}

void Core::ForceComplete(bool callbacks) {
  if (!active || complete) return;
  auto keep = shared_from_this();
  if (!EnsureStarted()) {
    KillQuietly();
    return;
  }
  // Caps an endless tween at its current loop so that its total is finite: 4 loops done at
  // duration 2 give 10 s. The cap is lifted again after the pass.
  if (loops < 0) loopLimit = completedLoops + 1;
  Render(TotalDuration(), callbacks, 1);
  rendered = true;
  loopLimit = 0;
  if (active && !complete) MarkComplete(true);
  if (active && autoKill) Kill(false);
}

void Core::Restart(bool includeDelay, bool play) {
  if (!active) return;
  auto keep = shared_from_this();
  bool wasPlaying = playing;
  // Values are put back only if some were applied. Start values are kept, and OnStart does not
  // fire a second time.
  if (started && rendered) Render(0, false, -1);
  if (IsSequence()) ResetTimeline(0);
  complete = false;
  completedLoops = 0;
  position = 0;
  if (includeDelay) {
    elapsedDelay = 0;
    delayComplete = delay <= 0 && started;
  }
  playing = play;
  // A tween that has not started gets its OnPlay from Update instead.
  if (play && !wasPlaying && started) Fire(Event::Play);
}

}  // namespace engine::tween::detail
