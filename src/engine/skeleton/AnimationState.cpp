/*
 * Plays timed animations on numbered tracks and turns their progress into callbacks. Update moves
 * each current entry through Advance and lets queued entries take over through Replace, while the
 * set, add and clear calls edit the tracks directly. Callbacks are recorded in m_Queue and
 * delivered by Drain after the tracks have changed, so handlers can call back into the state.
 * Apply reads the resulting times into a skeleton, so it belongs after Update in a frame.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::spine {
namespace {
// Float track times summed frame by frame land a hair short of exact ends.
constexpr float kEps = 1e-5f;
constexpr int kMaxCyclesPerUpdate = 1000;
}  // namespace

bool TrackEntry::IsEmptyAnimation() const { return m_Animation == AnimationState::EmptyAnimation(); }

float TrackEntry::AnimationTime() const {
  float d = m_Animation->Duration;
  if (d <= 0) return 0;
  if (Loop) {
    float t = std::fmod(TrackTime, d);
    return t < 0 ? t + d : t;
  }
  return std::min(TrackTime, d);
}

bool TrackEntry::IsComplete() const { return m_CompleteFired || TrackTime + kEps >= m_Animation->Duration; }

Animation* AnimationState::EmptyAnimation() {
  // One shared instance, so IsEmptyAnimation can compare addresses.
  static Animation empty("<empty>", 0);
  return &empty;
}

AnimationState::AnimationState(std::shared_ptr<SkeletonData> data) : m_Data(std::move(data)) {
  if (!m_Data) m_Data = std::make_shared<SkeletonData>();
}

Animation* AnimationState::Find(const std::string& name) const {
  Animation* a = m_Data->FindAnimation(name);
  if (!a) m_Data->ReportMissing("Animation", name);
  return a;
}

bool AnimationState::ValidTrack(int trackIndex) const {
  if (trackIndex >= 0 && trackIndex < 10000) return true;
  m_Data->ReportMissing("Track", std::to_string(trackIndex));
  return false;
}

// Growing the vector invalidates references returned earlier, so use the result at once. The index
// must not be negative, as the cast would wrap it.
TrackEntryPtr& AnimationState::Slot(int trackIndex) {
  if (static_cast<size_t>(trackIndex) >= m_Tracks.size()) m_Tracks.resize(static_cast<size_t>(trackIndex) + 1);
  return m_Tracks[static_cast<size_t>(trackIndex)];
}

TrackEntryPtr AnimationState::NewEntry(int trackIndex, Animation* animation, bool loop) const {
  auto e = std::make_shared<TrackEntry>();
  e->m_Animation = animation;
  e->m_TrackIndex = trackIndex;
  e->Loop = loop;
  return e;
}

// Gives failed calls a non-null entry, which SetEmptyAnimation and AddEmptyAnimation need when
// they write MixDuration. No track holds it, so Update never reaches it.
TrackEntryPtr AnimationState::Detached(Animation* animation, bool loop) const {
  auto e = NewEntry(-1, animation ? animation : EmptyAnimation(), loop);
  e->m_Attached = false;
  return e;
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) const { return GetCurrentPtr(trackIndex).get(); }

TrackEntryPtr AnimationState::GetCurrentPtr(int trackIndex) const {
  if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= m_Tracks.size()) return nullptr;
  return m_Tracks[static_cast<size_t>(trackIndex)];
}

void AnimationState::Push(Kind k, const TrackEntryPtr& e, const spine::Event* ev) {
  m_Queue.push_back(Queued{k, e, ev ? *ev : spine::Event{}});
}

void AnimationState::DisposeNext(TrackEntry& entry) {
  TrackEntryPtr n = std::move(entry.m_Next);
  while (n) {
    Push(Kind::Dispose, n);
    n = std::move(n->m_Next);
  }
}

void AnimationState::Replace(int trackIndex, TrackEntryPtr next) {
  TrackEntryPtr old = Slot(trackIndex);
  if (old) Push(Kind::Interrupt, old);
  Slot(trackIndex) = next;
  Push(Kind::Start, next);
  if (old) {
    Push(Kind::End, old);
    Push(Kind::Dispose, old);
  }
}

TrackEntryPtr AnimationState::SetAnimation(int trackIndex, const std::string& animationName, bool loop) {
  Animation* a = Find(animationName);
  if (!a) return Detached(nullptr, loop);
  return SetAnimation(trackIndex, a, loop);
}

TrackEntryPtr AnimationState::SetAnimation(int trackIndex, Animation* animation, bool loop) {
  if (!animation || !ValidTrack(trackIndex)) return Detached(animation, loop);
  TrackEntryPtr cur = Slot(trackIndex);
  if (cur) DisposeNext(*cur);
  TrackEntryPtr e = NewEntry(trackIndex, animation, loop);
  Replace(trackIndex, e);
  // Inside a handler this returns at once, and the new entry's Start comes later in the pass
  // already running.
  Drain();
  return e;
}

TrackEntryPtr AnimationState::AddAnimation(int trackIndex, const std::string& animationName, bool loop, float delay) {
  Animation* a = Find(animationName);
  if (!a) return Detached(nullptr, loop);
  return AddAnimation(trackIndex, a, loop, delay);
}

TrackEntryPtr AnimationState::AddAnimation(int trackIndex, Animation* animation, bool loop, float delay) {
  if (!animation || !ValidTrack(trackIndex)) return Detached(animation, loop);
  TrackEntryPtr e = NewEntry(trackIndex, animation, loop);
  TrackEntry* last = Slot(trackIndex).get();
  if (!last) {
    // The entry becomes current and its Start is queued now; the delay only holds back its time in
    // Update.
    e->Delay = std::max(0.f, delay);
    Slot(trackIndex) = e;
    Push(Kind::Start, e);
    Drain();
    return e;
  }
  while (last->m_Next) last = last->m_Next.get();
  // Turns a relative delay into the last entry's track time. For a looping one of duration 2 at
  // track time 3, floor(3 / 2) is 1, so delay 0 becomes 2 * (1 + 1) = 4 and -0.5 becomes 3.5.
  if (delay <= 0) {
    float d = last->m_Animation->Duration;
    if (d > 0) {
      if (last->Loop)
        delay += d * (1 + std::floor((last->TrackTime + kEps) / d));
      else
        delay += std::max(d, last->TrackTime);
    } else {
      delay = last->TrackTime;
    }
  }
  e->Delay = std::max(0.f, delay);
  last->m_Next = e;
  return e;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration) {
  auto e = SetAnimation(trackIndex, EmptyAnimation(), false);
  e->MixDuration = mixDuration;
  return e;
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int trackIndex, float mixDuration, float delay) {
  auto e = AddAnimation(trackIndex, EmptyAnimation(), false, delay);
  e->MixDuration = mixDuration;
  return e;
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
  for (int i = 0; i < TrackCount(); ++i)
    if (m_Tracks[static_cast<size_t>(i)]) SetEmptyAnimation(i, mixDuration);
}

void AnimationState::ClearTrack(int trackIndex) {
  TrackEntryPtr cur = GetCurrentPtr(trackIndex);
  if (!cur) return;
  m_Tracks[static_cast<size_t>(trackIndex)] = nullptr;
  Push(Kind::End, cur);
  Push(Kind::Dispose, cur);
  DisposeNext(*cur);
  Drain();
}

void AnimationState::ClearTracks() {
  // While the flag is set, Drain inside ClearTrack does nothing, so no handler can start an
  // animation that m_Tracks.clear() would then wipe out. Restoring the old value leaves delivery
  // to the outer pass when a handler calls this.
  bool wasDraining = m_Draining;
  m_Draining = true;  // one delivery pass for every track
  for (int i = 0; i < TrackCount(); ++i) ClearTrack(i);
  m_Tracks.clear();
  m_Draining = wasDraining;
  Drain();
}

void AnimationState::Advance(const TrackEntryPtr& e, float newTime, bool handover) {
  TrackEntry& t = *e;
  const Animation& anim = *t.m_Animation;
  float from = t.TrackTime;
  t.TrackTime = newTime;
  float d = anim.Duration;
  // The range excludes lo and includes hi, so an event on the boundary between two steps fires
  // once.
  auto fire = [&](float lo, float hi) {
    for (const auto& ev : anim.Events)
      if (ev.Time > lo && ev.Time <= hi) Push(Kind::Event, e, &ev);
  };
  if (d <= 0) {
    // A zero-length animation completes on every update when looping and once otherwise. Its
    // events at 0 fire only the first time, because m_EventTime then moves from -1 to 0.
    if (t.Loop || !t.m_CompleteFired) {
      fire(t.m_EventTime, 0);
      t.m_EventTime = 0;
      t.m_CompleteFired = true;
      Push(Kind::Complete, e);
    }
    return;
  }
  if (!t.Loop) {
    float hi = std::min(newTime, d);
    // Snapping lets a step to 0.999995 of a duration of 1 fire both an event at exactly 1 and
    // Complete.
    if (newTime + kEps >= d) hi = d;
    fire(t.m_EventTime, hi);
    t.m_EventTime = std::max(t.m_EventTime, hi);
    if (hi >= d && !t.m_CompleteFired) {
      t.m_CompleteFired = true;
      Push(Kind::Complete, e);
    }
    return;
  }
  // With duration 2, a step from 1.5 to 4.5 spans cycles 0 to 2: events in (1.5, 2], Complete, the
  // whole of cycle 1, Complete, then events up to 0.5. Resetting lo to -1 lets events at 0 fire in
  // each new cycle.
  long fromCycle = static_cast<long>(std::floor((from + kEps) / d));
  long toCycle = static_cast<long>(std::floor((newTime + kEps) / d));
  // Drops the earliest cycles of a huge step: going from cycle 0 to 5000 starts at 4000 and queues
  // 1000 completions.
  if (toCycle - fromCycle > kMaxCyclesPerUpdate) fromCycle = toCycle - kMaxCyclesPerUpdate;
  float lo = t.m_EventTime;
  for (long c = fromCycle; c <= toCycle; ++c) {
    if (c < toCycle) {
      fire(lo, d);
      t.m_CompleteFired = true;
      Push(Kind::Complete, e);
      lo = -1;
    } else {
      float hi = std::max(0.f, newTime - static_cast<float>(c) * d);
      // An entry handing over exactly at a cycle's end does not begin the
      // next cycle.
      if (!handover || hi > kEps) fire(lo, hi);
      lo = std::max(lo, hi);
    }
  }
  t.m_EventTime = lo;
}

void AnimationState::Update(float delta) {
  delta *= TimeScale;
  for (size_t i = 0; i < m_Tracks.size(); ++i) {
    TrackEntryPtr e = m_Tracks[i];
    if (!e) continue;
    float d = delta;
    if (e->Delay > 0) {
      e->Delay -= d;
      if (e->Delay > 0) continue;
      // A delay of 0.3 and a step of 0.5 leave 0.2 for the entry to play.
      d = -e->Delay;
      e->Delay = 0;
    }
    // A queued entry takes over when the current one's track time reaches
    // its delay; the rest of the step goes to the new entry.
    for (int guard = 0; e && guard < 10000; ++guard) {
      float target = e->TrackTime + d * e->TimeScale;
      TrackEntryPtr next = e->m_Next;
      if (!next || target + kEps < next->Delay) {
        Advance(e, target, false);
        break;
      }
      float at = std::max(e->TrackTime, next->Delay);
      // Converts the unused track time back to the state's time. At TimeScale 2, a step of 1 from
      // track time 1 targets 3; a handover at 2 leaves (3 - 2) / 2 = 0.5.
      float left = e->TimeScale > 0 ? std::max(0.f, (target - at) / e->TimeScale) : d;
      Advance(e, at, true);
      e->m_Next = nullptr;
      // This delay was counted in the previous entry's time; left in place, it would make the next
      // Update wait again and Apply skip the entry.
      next->Delay = 0;
      Replace(static_cast<int>(i), next);
      e = next;
      d = left;
    }
  }
  Drain();
}

// Slot poses are not reset here, so slots no timeline keys keep their last pose. Empty entries are
// recorded too and make the result true.
bool AnimationState::Apply(Skeleton& skeleton) const {
  skeleton.Pose.clear();
  for (size_t i = 0; i < m_Tracks.size(); ++i) {
    const TrackEntryPtr& e = m_Tracks[i];
    if (!e || e->Delay > 0) continue;
    float t = e->AnimationTime();
    skeleton.Pose.push_back(PosedTrack{static_cast<int>(i), e->AnimationName(), t});
    // Higher tracks are applied later and win where they key the same slot.
    auto& slots = skeleton.Slots();
    for (const SlotTimeline& tl : e->Animation()->Timelines)
      if (tl.SlotIndex >= 0 && tl.SlotIndex < static_cast<int>(slots.size()))
        tl.Apply(t, slots[static_cast<size_t>(tl.SlotIndex)].Pose);
  }
  return !skeleton.Pose.empty();
}

void AnimationState::Drain() {
  if (m_Draining) return;
  m_Draining = true;
  for (size_t i = 0; i < m_Queue.size(); ++i) {
    // Copied because push_back may move the records; the copy also keeps the entry alive while its
    // handlers run. The event pointer they get is valid only during the call.
    Queued q = m_Queue[i];  // handlers may grow the queue
    TrackEntry* e = q.entry.get();
    switch (q.kind) {
      case Kind::Start: e->Start(e); Start(e); break;
      case Kind::Interrupt: e->Interrupt(e); Interrupt(e); break;
      case Kind::End: e->End(e); End(e); break;
      case Kind::Dispose: e->Dispose(e); Dispose(e); break;
      case Kind::Complete: e->Complete(e); Complete(e); break;
      case Kind::Event: e->Event(e, &q.event); Event(e, &q.event); break;
    }
  }
  m_Queue.clear();
  m_Draining = false;
}

}  // namespace engine::spine
