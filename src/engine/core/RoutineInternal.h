#pragma once
// The routine scheduler's side of routines: the state each started routine
// shares with its handle and owner, and the world's queues of waits. Only
// the engine core's sources include this header.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// What a routine waits for.
enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, While, EndOfFrame, FixedStep, Routine };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<> handle;
  Script* owner = nullptr;       // valid while the routine is live
  std::string ownerName;
  WaitKind kind = WaitKind::None;
  double target = 0;
  std::function<bool()> ready;   // Until/While/custom: true when it may resume
  std::shared_ptr<RoutineState> other;
  int64_t beginFrame = 0;
  uint64_t beginFixedStep = 0;
  bool done = false;
  bool stopped = false;
  bool running = false;
  uint64_t waitSeq = 0;  // bumped at every wait; queue entries of older waits are stale
  std::vector<std::weak_ptr<RoutineState>> waiters;  // routines waiting for this one to end
  ~RoutineState();
  bool finished() const { return done || stopped; }
  void DestroyFrame();
};

// The world's queue of waiting routines.
class RoutineScheduler {
 public:
  // Takes a routine's frame, runs it up to its first wait.
  std::shared_ptr<RoutineState> Start(Routine routine, Script* owner);
  // Stops a routine where it waits; its waiters resume.
  void Stop(const std::shared_ptr<RoutineState>& s);
  // Queues a routine whose wait was just set (the awaiter's suspend).
  void Enqueue(RoutineState* s);
  // The frame's resume pass, the end-of-frame pass, the fixed-step pass.
  void RunFramePass();
  void RunEndOfFrame();
  void RunFixedStep();
  size_t WaitingCount() const { return m_Frame.size() + m_EndOfFrame.size() + m_Fixed.size(); }
  uint64_t fixedStepCount() const { return m_FixedSteps; }
  // Drops every queued routine (world teardown).
  void Clear();

 private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  bool IsReady(const RoutineState& s) const;
  struct Entry {
    std::shared_ptr<RoutineState> state;
    uint64_t seq;
    bool stale() const { return state->finished() || state->waitSeq != seq; }
  };
  void WakeWaiters(RoutineState& finished);
  std::vector<Entry> m_Frame, m_EndOfFrame, m_Fixed;
  uint64_t m_FixedSteps = 0;
};

}  // namespace engine
