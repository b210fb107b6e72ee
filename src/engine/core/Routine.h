#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning
// engine::Routine that co_awaits the waits below; Script::StartCoroutine runs
// it at once up to its first wait and returns a Coroutine handle.
//
// Timing: a wait begun in frame F resumes in frame F+1 at the earliest (also
// a zero or negative Seconds); one begun between frames resumes in the next
// frame. Routines resume in the order their waits began.
// EndOfFrame resumes at the end of the frame it was begun in; FixedStep after
// the next fixed step.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Script;

struct NextFrame {};
struct Seconds { double seconds = 0; };      // scaled time
struct RealSeconds { double seconds = 0; };  // real time, runs at time scale 0
struct Until { std::function<bool()> predicate; };   // resumes once true
struct While { std::function<bool()> predicate; };   // resumes once false
struct EndOfFrame {};
struct FixedStep {};

// A started routine's state, shared by its handle, its owner and the
// world's queue (RoutineInternal.h).
struct RoutineState;

// Handle to a started routine; empty when it could not start.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<RoutineState> s) : m_State(std::move(s)) {}
  explicit operator bool() const { return m_State != nullptr; }
  // True until the routine has returned or was stopped.
  bool IsRunning() const;
  // The shared state (the scheduler's side of the handle).
  const std::shared_ptr<RoutineState>& state() const { return m_State; }
  bool operator==(const Coroutine& o) const { return m_State == o.m_State; }

 private:
  std::shared_ptr<RoutineState> m_State;
};

template <typename W>
concept CustomWait = requires(W& w) {
  { w.keepWaiting() } -> std::convertible_to<bool>;
};

namespace detail {
struct WaitAwaiter {
  RoutineState* state;
  bool readyNow = false;
  bool await_ready() const noexcept { return readyNow; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // set when started
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    std::exception_ptr error;

    detail::WaitAwaiter await_transform(NextFrame);
    detail::WaitAwaiter await_transform(Seconds w);
    detail::WaitAwaiter await_transform(RealSeconds w);
    detail::WaitAwaiter await_transform(Until w);
    detail::WaitAwaiter await_transform(While w);
    detail::WaitAwaiter await_transform(EndOfFrame);
    detail::WaitAwaiter await_transform(FixedStep);
    detail::WaitAwaiter await_transform(const Coroutine& other);
    // Starts the nested routine on the same owner and waits for its end.
    detail::WaitAwaiter await_transform(Routine&& nested);
    template <CustomWait W>
    detail::WaitAwaiter await_transform(W& w) {
      return Custom([&w] { return !static_cast<bool>(w.keepWaiting()); }, false);
    }
    template <CustomWait W>
    detail::WaitAwaiter await_transform(W&& w) {
      return Custom([&w] { return !static_cast<bool>(w.keepWaiting()); }, false);
    }
    template <CustomWait W>
    detail::WaitAwaiter await_transform(const std::shared_ptr<W>& w) {
      return Custom([w] { return !static_cast<bool>(w->keepWaiting()); }, false);
    }

   private:
    detail::WaitAwaiter Custom(std::function<bool()> ready, bool readyNow);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_Handle(h) {}
  Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_Handle) m_Handle.destroy();
      m_Handle = std::exchange(o.m_Handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (m_Handle) m_Handle.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(m_Handle); }
  Handle Release() { return std::exchange(m_Handle, {}); }

 private:
  Handle m_Handle;
};

}  // namespace engine
