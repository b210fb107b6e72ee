/*
 * Drives coroutines through their waits. Each co_await records the kind of wait and its condition
 * in the routine's shared state, and the awaiter then queues that state with the current world's
 * scheduler. The frame, end-of-frame and fixed-step passes take entries from their own queue and
 * resume the routines that are due, which run on to their next wait or their end. A sequence
 * number per wait marks outdated queue entries, so a routine woken early or stopped needs no
 * search through the queues.
 */
#include "engine/core/Routine.h"
#include "engine/core/RoutineInternal.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

bool Coroutine::IsRunning() const { return m_State && !m_State->finished(); }

RoutineState::~RoutineState() { DestroyFrame(); }

// The handle is emptied before the frame is destroyed, because destructors of the routine's locals
// may lead back here and must not destroy it twice.
void RoutineState::DestroyFrame() {
  if (handle) {
    auto h = std::exchange(handle, {});
    h.destroy();
  }
}

namespace detail {
void WaitAwaiter::await_suspend(std::coroutine_handle<>) const {
  if (auto* w = World::CurrentOrNull()) w->routines().Enqueue(state);
}
}  // namespace detail

using detail::WaitAwaiter;

// Clears what the previous wait left, which also releases its predicate and the routine it waited
// for. Callers set their own condition after this call.
static WaitAwaiter Begin(RoutineState* s, WaitKind k) {
  s->kind = k;
  s->ready = nullptr;
  s->other.reset();
  return WaitAwaiter{s, false};
}

WaitAwaiter Routine::promise_type::await_transform(NextFrame) { return Begin(state, WaitKind::NextFrame); }
WaitAwaiter Routine::promise_type::await_transform(Seconds w) {
  auto a = Begin(state, WaitKind::Seconds);
  // The deadline is fixed when the wait begins: at time 2.0, a wait of 0.5 gives target 2.5.
  state->target = Time::time + w.seconds;
  return a;
}
WaitAwaiter Routine::promise_type::await_transform(RealSeconds w) {
  auto a = Begin(state, WaitKind::RealSeconds);
  state->target = Time::realtimeSinceStartup + w.seconds;
  return a;
}
WaitAwaiter Routine::promise_type::await_transform(Until w) {
  auto a = Begin(state, WaitKind::Until);
  auto pred = std::move(w.predicate);
  // An empty predicate counts as fulfilled, so the wait lasts only until the next frame pass.
  state->ready = [pred] { return !pred || pred(); };
  return a;
}
WaitAwaiter Routine::promise_type::await_transform(While w) {
  auto a = Begin(state, WaitKind::While);
  auto pred = std::move(w.predicate);
  state->ready = [pred] { return !pred || !pred(); };
  return a;
}
WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) { return Begin(state, WaitKind::EndOfFrame); }
WaitAwaiter Routine::promise_type::await_transform(FixedStep) { return Begin(state, WaitKind::FixedStep); }
WaitAwaiter Routine::promise_type::await_transform(const Coroutine& other) {
  auto a = Begin(state, WaitKind::Routine);
  state->other = other.state();
  // With an empty handle or an ended routine the awaiter reports ready, so the caller runs on
  // without suspending or being queued.
  a.readyNow = !other.state() || other.state()->finished();
  // The waiter resumes as soon as the other routine ends, in that pass.
  if (!a.readyNow) other.state()->waiters.push_back(state->weak_from_this());
  return a;
}
WaitAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  Coroutine c;
  // The nested routine runs up to its first wait here; if it ends without one, the outer routine
  // continues at once.
  if (state->owner) c = state->owner->StartCoroutine(std::move(nested));
  return await_transform(c);
}
WaitAwaiter Routine::promise_type::Custom(std::function<bool()> ready, bool readyNow) {
  // Custom waits share the Until kind, since their callback also answers "may resume".
  auto a = Begin(state, WaitKind::Until);
  state->ready = std::move(ready);
  a.readyNow = readyNow;
  return a;
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Routine routine, Script* owner) {
  // Frame ownership moves from the Routine to the state, whose destructor frees it.
  auto h = routine.Release();
  if (!h) return nullptr;
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = owner;
  // A copy of the name, because errors may be logged after the owner pointer has been cleared.
  s->ownerName = owner ? owner->GetName() : std::string("<none>");
  // Must precede Resume: the first co_await already writes through this pointer.
  h.promise().state = s.get();
  Resume(s);
  return s;
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
  if (!s || s->finished()) return;
  s->stopped = true;
  s->owner = nullptr;
  // A routine that stops itself is still executing in its frame, so Resume destroys the frame once
  // control returns. Waiters of a routine stopped while suspended are picked up by the frame pass,
  // which sees it finished.
  if (!s->running) s->DestroyFrame();
}

void RoutineScheduler::Enqueue(RoutineState* s) {
  if (s->stopped) return;
  // Between frames (test code, window events) a wait belongs to the frame
  // that just ended, so it resumes in the next one.
  World* w = World::CurrentOrNull();
  // A wait begun within frame 10 stores 10 and needs frame 11; one begun between frames at count
  // 10 stores 9, so a pass at count 10 may resume it.
  s->beginFrame = (w && w->InFrame()) ? Time::frameCount : Time::frameCount - 1;
  s->beginFixedStep = m_FixedSteps;
  // The entry is valid only while its number equals the state's waitSeq; the next wait or an early
  // wake makes it stale.
  Entry e{s->shared_from_this(), ++s->waitSeq};
  switch (s->kind) {
    case WaitKind::EndOfFrame: m_EndOfFrame.push_back(std::move(e)); break;
    case WaitKind::FixedStep: m_Fixed.push_back(std::move(e)); break;
    default: m_Frame.push_back(std::move(e)); break;
  }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->finished() || !s->handle) return;
  auto keep = s;  // the routine may drop the last other reference
  auto h = Routine::Handle::from_address(s->handle.address());
  s->kind = WaitKind::None;
  s->running = true;
  h.resume();
  s->running = false;
  // The frame stays alive at its final suspend point, so the stored exception can still be read
  // before the frame is destroyed.
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      Debug::LogError("Routine of '" + s->ownerName + "' failed: " + e.what());
    } catch (...) {
      Debug::LogError("Routine of '" + s->ownerName + "' failed: unknown exception");
    }
    h.promise().error = nullptr;
    s->done = true;
    s->DestroyFrame();
  } else if (h.done()) {
    s->done = true;
    s->DestroyFrame();
  } else if (s->stopped) {
    s->DestroyFrame();
  }
  if (s->finished()) {
    s->owner = nullptr;
    WakeWaiters(*s);
  }
}

void RoutineScheduler::WakeWaiters(RoutineState& finished) {
  // The list is taken out first, as resumed routines run arbitrary code that may touch this state
  // again.
  auto waiters = std::move(finished.waiters);
  finished.waiters.clear();
  for (auto& w : waiters) {
    auto st = w.lock();
    // A waiter may have ended or moved on to a different wait since it signed up.
    if (!st || st->finished() || st->kind != WaitKind::Routine || st->other.get() != &finished) continue;
    ++st->waitSeq;  // its queue entry goes stale
    Resume(st);
  }
}

bool RoutineScheduler::IsReady(const RoutineState& s) const {
  // Applies to every kind, so even a zero-second wait skips the frame it began in.
  if (Time::frameCount <= s.beginFrame) return false;
  switch (s.kind) {
    case WaitKind::NextFrame: return true;
    // The small tolerance absorbs rounding in summed frame times: 2.49999995 already meets a
    // target of 2.5.
    case WaitKind::Seconds: return Time::time + 1e-7 >= s.target;
    case WaitKind::RealSeconds: return Time::realtimeSinceStartup + 1e-7 >= s.target;
    case WaitKind::Until:
    case WaitKind::While: return s.ready ? s.ready() : true;
    case WaitKind::Routine: return !s.other || s.other->finished();
    default: return true;
  }
}

void RoutineScheduler::RunFramePass() {
  // Emptying the queue first sends waits begun by resumed routines to a fresh list, so none is
  // visited twice in one pass.
  auto current = std::move(m_Frame);
  m_Frame.clear();
  std::vector<Entry> kept;
  kept.reserve(current.size());
  for (auto& e : current) {
    // Checked just before use, because a routine resumed earlier in this pass may have stopped or
    // woken this one.
    if (e.stale()) continue;
    auto& s = e.state;
    bool ready = false;
    try {
      ready = IsReady(*s);
    } catch (const std::exception& e) {
      Debug::LogError("Routine of '" + s->ownerName + "' failed in its wait: " + e.what());
      // A predicate that throws ends its own routine, and the pass goes on with the others.
      Stop(s);
      continue;
    }
    if (ready) Resume(s);
    else kept.push_back(std::move(e));
  }
  // Waits begun during this pass come after the ones still waiting.
  kept.insert(kept.end(), std::make_move_iterator(m_Frame.begin()), std::make_move_iterator(m_Frame.end()));
  m_Frame = std::move(kept);
}

void RoutineScheduler::RunEndOfFrame() {
  // A routine that waits for the end of frame again while resumed here lands in the emptied list
  // and runs in the next pass, so a loop of such waits cannot hold up this one.
  auto current = std::move(m_EndOfFrame);
  m_EndOfFrame.clear();
  for (auto& e : current)
    if (!e.stale()) Resume(e.state);
}

void RoutineScheduler::RunFixedStep() {
  // Counted before the comparison: a wait begun at count 4 resumes when this becomes 5, while one
  // begun during this pass stores 5 and needs the pass after.
  ++m_FixedSteps;
  auto current = std::move(m_Fixed);
  m_Fixed.clear();
  std::vector<Entry> kept;
  for (auto& e : current) {
    if (e.stale()) continue;
    if (e.state->beginFixedStep < m_FixedSteps) Resume(e.state);
    else kept.push_back(std::move(e));
  }
  kept.insert(kept.end(), std::make_move_iterator(m_Fixed.begin()), std::make_move_iterator(m_Fixed.end()));
  m_Fixed = std::move(kept);
}

void RoutineScheduler::Clear() {
  for (auto* list : {&m_Frame, &m_EndOfFrame, &m_Fixed}) {
    auto l = std::move(*list);
    list->clear();
    // Stop ignores routines that have already finished, so stale entries do no harm here.
    for (auto& e : l) Stop(e.state);
  }
}

}  // namespace engine
