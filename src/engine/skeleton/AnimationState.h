#pragma once
// The animation state of a skeleton: numbered tracks, each playing one
// entry with a queue of entries to follow it.
//
// Time. Update(delta) scales delta by the state's TimeScale, then each
// entry's by its own TimeScale. An entry waits its Delay before its time
// runs. A queued entry's Delay counts in the previous entry's track time:
// AddAnimation with delay <= 0 makes it follow the previous entry's end (the
// end of the loop cycle being played, for a looping one), plus the delay.
// There is no blending: MixDuration is kept but the switch is immediate.
//
// Callbacks. Each fires on the entry first, then on the state. They are
// queued while the state works and delivered before the call returns
// (SetAnimation, AddAnimation on an empty track, ClearTrack(s), Update), so
// a handler may set or clear animations; what it queues is delivered in the
// same pass. Orders:
//   SetAnimation on a busy track: Dispose(each queued entry),
//       Interrupt(old), Start(new), End(old), Dispose(old)
//   a queued entry taking over:  Interrupt(old), Start(new), End(old), Dispose(old)
//   ClearTrack:                  End(current), Dispose(current), Dispose(each queued)
//   within one entry's update:   Event(s) in time order, Complete at the end of
//       each loop cycle (once, at the end, for a non-looping entry), then the
//       next cycle's events
// An event at time t fires when the entry's animation time passes t
// (an event at 0 fires on the entry's first update, even of zero time).
// Setting TrackTime jumps without firing the events in between.
//
// Unknown animation names are reported once per skeleton data and name; the
// call changes nothing and returns a detached entry that never plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::spine {

class AnimationState;

class TrackEntry {
 public:
  // The animation the entry plays (the shared empty animation for an empty entry).
  spine::Animation* Animation() const { return m_Animation; }
  // Its animation's name ("<empty>" for an empty entry).
  const std::string& AnimationName() const { return m_Animation->Name(); }
  // Its animation's length in seconds.
  float AnimationDuration() const { return m_Animation->Duration; }
  // The track it plays on (-1 for a detached entry).
  int TrackIndex() const { return m_TrackIndex; }
  // Plays the empty animation (SetEmptyAnimation, AddEmptyAnimation).
  bool IsEmptyAnimation() const;
  // False for the entry an unknown name returns.
  bool IsAttached() const { return m_Attached; }

  bool Loop = false;
  float Delay = 0;
  float TrackTime = 0;  // seconds of the entry's own (scaled) time
  float TimeScale = 1;
  float MixDuration = 0;

  // Time in the animation: TrackTime wrapped for a loop, clamped otherwise.
  float AnimationTime() const;
  // The animation has reached its end at least once.
  bool IsComplete() const;
  // The entry queued to follow this one, or null.
  TrackEntry* Next() const { return m_Next.get(); }

  Delegate<TrackEntry*> Start, Interrupt, End, Dispose, Complete;
  Delegate<TrackEntry*, spine::Event*> Event;

 private:
  friend class AnimationState;
  spine::Animation* m_Animation = nullptr;
  int m_TrackIndex = 0;
  bool m_Attached = true;
  bool m_CompleteFired = false;
  float m_EventTime = -1;  // animation time up to which events have fired
  std::shared_ptr<TrackEntry> m_Next;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<SkeletonData> data);

  // The skeleton data animations are looked up in (an empty one when made without data).
  SkeletonData* Data() const { return m_Data.get(); }
  float TimeScale = 1;

  // Plays the animation on the track at once, replacing the current entry
  // and discarding the queue.
  TrackEntryPtr SetAnimation(int trackIndex, const std::string& animationName, bool loop);
  // The same for an animation of the data (or the empty animation); a null one returns a detached entry.
  TrackEntryPtr SetAnimation(int trackIndex, spine::Animation* animation, bool loop);
  // Queues after the track's last entry (plays at once, after `delay`, when
  // the track is empty).
  TrackEntryPtr AddAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
  // The same for an animation of the data; a null one returns a detached entry.
  TrackEntryPtr AddAnimation(int trackIndex, spine::Animation* animation, bool loop, float delay);
  // An empty animation (no events, zero length) in place of the current one.
  TrackEntryPtr SetEmptyAnimation(int trackIndex, float mixDuration);
  // Queues an empty animation after the track's last entry, as AddAnimation does.
  TrackEntryPtr AddEmptyAnimation(int trackIndex, float mixDuration, float delay);
  // Puts an empty animation on every track that plays.
  void SetEmptyAnimations(float mixDuration);
  // Ends the track's entry and drops its queue (End, Dispose calls); nothing on an empty track.
  void ClearTrack(int trackIndex);
  // Clears every track, delivering the calls in one pass.
  void ClearTracks();

  // The entry playing on the track (null when none or out of range).
  TrackEntry* GetCurrent(int trackIndex) const;
  // The same, as a shared handle.
  TrackEntryPtr GetCurrentPtr(int trackIndex) const;
  // Track slots in use: the highest index set plus one (0 after ClearTracks).
  int TrackCount() const { return static_cast<int>(m_Tracks.size()); }

  // Advances every track by `delta` seconds times TimeScale and delivers the calls.
  void Update(float delta);
  // Writes the current animations and times to the skeleton's pose; false
  // when no track plays.
  bool Apply(Skeleton& skeleton) const;

  Delegate<TrackEntry*> Start, Interrupt, End, Dispose, Complete;
  Delegate<TrackEntry*, spine::Event*> Event;

  // The shared zero-length animation of empty entries.
  static spine::Animation* EmptyAnimation();

 private:
  enum class Kind { Start, Interrupt, End, Dispose, Complete, Event };
  struct Queued {
    Kind kind;
    TrackEntryPtr entry;
    spine::Event event;
  };
  TrackEntryPtr NewEntry(int trackIndex, spine::Animation* animation, bool loop) const;
  TrackEntryPtr Detached(spine::Animation* animation, bool loop) const;
  spine::Animation* Find(const std::string& name) const;
  bool ValidTrack(int trackIndex) const;
  TrackEntryPtr& Slot(int trackIndex);
  void DisposeNext(TrackEntry& entry);
  void Replace(int trackIndex, TrackEntryPtr next);
  // Advances `e` to track time `newTime`, queuing events and completions;
  // `handover` when the next entry takes over at that time.
  void Advance(const TrackEntryPtr& e, float newTime, bool handover);
  void Push(Kind k, const TrackEntryPtr& e, const spine::Event* ev = nullptr);
  void Drain();

  std::shared_ptr<SkeletonData> m_Data;
  std::vector<TrackEntryPtr> m_Tracks;
  std::vector<Queued> m_Queue;
  bool m_Draining = false;
};

}  // namespace engine::spine
