// Sequences: a timeline of nested tweens and callbacks, played by one
// core, and the Sequence handle that builds it.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {
namespace detail {
namespace {

// A callback or a nested tween at a time of a sequence's timeline.
struct Entry {
  double start = 0;
  std::shared_ptr<Core> tween;  // null for a callback
  Tween::Callback callback;
  int order = 0;  // insertion order breaks start-time ties
  // Where the sequence last put the tween: its clamped local time, and
  // whether the timeline had reached its start (tells the start from the
  // end of a zero-length tween).
  bool applied = false;
  double lastLocal = 0;
  bool lastReached = false;
};

}  // namespace

// The core behind a Sequence handle. While building, Adopt checks a tween and Add places it,
// growing duration; Startup then collects target lives and sorts the entries. Each Apply moves the
// timeline from lastT to the new position, visits the entries in the direction of travel, starts
// children when first reached and renders them at their clamped local time. ResetTimeline rewinds
// the children to the start of a loop.
class SequenceCore : public Core {
 public:
  // Linear lets Apply use t directly as the timeline position; another ease remaps it first.
  SequenceCore() { ease.type = Ease::Linear; }
  std::vector<Entry> entries;
  double lastInsert = 0;
  double lastT = -1;  // timeline position last applied; -1 before the start
  int nextOrder = 0;
  bool sorted = false;

  bool IsSequence() const override { return true; }
  bool SupportsRelative() const override { return false; }

  // Time a child occupies: its delay plus its loops, with at least one counted. Delay 0.5,
  // duration 2 and 3 loops give 6.5.
  static double Span(const Core& c) {
    int l = c.EffectiveLoops();
    return c.delay + static_cast<double>(c.duration) * std::max(1, l);
  }

  // Life blocks of every target inside, each once (children of one
  // sequence usually share their target); checked every update.
  std::vector<std::shared_ptr<LifeBlock>> lives;
  bool livesCollected = false;

  void CollectLives(std::vector<std::shared_ptr<LifeBlock>>& out) const {
    for (const Entry& e : entries) {
      if (!e.tween) continue;
      const Core& c = *e.tween;
      if (c.targetLife && std::find(out.begin(), out.end(), c.targetLife) == out.end()) out.push_back(c.targetLife);
      if (c.IsSequence()) static_cast<const SequenceCore&>(c).CollectLives(out);
    }
  }

  bool Startup() override {
    if (!livesCollected) {
      CollectLives(lives);
      livesCollected = true;
    }
    // Sorting waits until here because edits are refused once started, so the order cannot go
    // stale.
    if (!sorted) {
      std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.start < b.start || (a.start == b.start && a.order < b.order);
      });
      sorted = true;
    }
    return true;
  }

  bool TargetsAlive() const override {
    if (!OwnTargetAlive()) return false;
    if (livesCollected) {
      for (const auto& l : lives)
        if (!l->alive) return false;
      return true;
    }
    // Before the list exists the children are asked directly, nested sequences recursively.
    for (const Entry& e : entries)
      if (e.tween && !e.tween->TargetsAlive()) return false;
    return true;
  }

  void ResetTimeline(int loopIndex) override {
    // Back to the start of the loop in reverse order, so that the earliest
    // tween of a property leaves its start value. An incremental loop moves
    // every nested tween on by its whole run once more.
    double shift = Increments(loopIndex);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      Core* c = it->tween.get();
      if (!c || !c->started || !it->applied) continue;
      // A child already at its start with the same shift is left alone; otherwise it is rendered
      // at 0 without callbacks.
      if (it->lastLocal != 0 || it->lastReached || c->complete || c->shiftRuns != shift) {
        c->shiftRuns = shift;
        c->Render(0, false, -1);
      }
      it->lastLocal = 0;
      it->lastReached = false;
    }
    // Below 0, so callbacks at 0 fire again in the next loop.
    lastT = -1;
  }

  void Apply(double t, int loopIndex, bool atEnd, bool callbacks) override {
    const double shift = Increments(loopIndex);
    // n is the timeline position, eased if needed. A sequence of zero length stays at -1 and jumps
    // to 0 at its end, so its callbacks at 0 fire just then.
    double n = t;
    if (duration > 0 && ease.type != Ease::Linear)
      n = Eased(static_cast<float>(t)) * static_cast<double>(duration);
    else if (duration <= 0)
      n = atEnd ? 0 : -1;
    double p = lastT;
    bool forward = n >= p;
    auto visit = [&](Entry& e) -> bool {
      if (!e.tween) {
        // The position left behind is excluded and the one reached is included, so consecutive
        // steps in one direction fire a callback once. Moving from 1.0 to 1.5 fires one at 1.5 but
        // not at 1.0; moving back fires the one at 1.0.
        bool hit = forward ? (p < e.start && e.start <= n) : (n <= e.start && e.start < p);
        if (hit && callbacks) Fire(e.callback);
        // A callback may kill the sequence; false ends the walk.
        return active;
      }
      Core& c = *e.tween;
      double raw = n - e.start - c.delay;
      bool reached = raw >= 0;
      if (!c.started) {
        // A child that has not started has nothing to undo, so backward steps skip it.
        if (!forward || !reached) return true;
        if (!c.Startup()) {
          KillQuietly();
          return false;
        }
        c.started = true;
        c.delayComplete = true;
        c.Fire(Event::Start);
        if (!active) return false;
      }
      // Past the end the child stays at its final time: start 1, no delay, total 2 and n = 4 give
      // raw 3 and x 2.
      double x = std::min(std::max(raw, 0.0), c.TotalDuration());
      // Nothing moved, so finished or waiting children cost no render. The shift is compared too,
      // as an incremental loop changes the value at the same local time.
      if (e.applied && x == e.lastLocal && reached == e.lastReached && c.shiftRuns == shift) return true;
      if (!c.TargetsAlive()) {  // destroyed during this update
        KillQuietly();
        return false;
      }
      bool ahead = !e.applied || x > e.lastLocal || (x == e.lastLocal && reached);
      e.applied = true;
      e.lastLocal = x;
      e.lastReached = reached;
      c.shiftRuns = shift;
      c.Render(x, callbacks, ahead ? 1 : -1);
      c.rendered = true;
      if (active) c.Fire(Event::Update);
      return active;
    };
    if (forward) {
      for (size_t i = 0; i < entries.size(); ++i)
        if (!visit(entries[i])) return;
    } else {
      // Backward steps run in reverse order, so where tweens share a property the earliest one
      // writes last.
      for (size_t i = entries.size(); i-- > 0;)
        if (!visit(entries[i])) return;
    }
    lastT = n;
  }

  bool CanEdit(const char* what) const {
    if (started || rendered) {
      Debug::LogError(std::string("Sequence.") + what + ": the sequence has already started; build it before its first update");
      return false;
    }
    return true;
  }

  bool Adopt(const Tween& t, const char* what) {
    if (!CanEdit(what)) return false;
    Core* c = t.core().get();
    if (!c || !c->active) {
      Debug::LogError(std::string("Sequence.") + what + ": the tween is empty or was killed");
      return false;
    }
    if (c == this) {
      Debug::LogError(std::string("Sequence.") + what + ": a sequence cannot contain itself");
      return false;
    }
    if (c->nested) {
      Debug::LogError(std::string("Sequence.") + what + ": the tween already belongs to a sequence");
      return false;
    }
    if (c->started || c->rendered) {
      Debug::LogError(std::string("Sequence.") + what + ": the tween has already started");
      return false;
    }
    if (c->loops < 0)
      Debug::LogWarning(std::string("Sequence.") + what + ": the " + Describe(*c) +
                        " has endless loops, which are not allowed inside a sequence; it plays once");
    c->Sync();
    // Marks the tween as owned, so a second Adopt, by this or another sequence, is refused.
    c->nested = true;
    return true;
  }

  void Add(double at, std::shared_ptr<Core> tween, Tween::Callback cb) {
    Entry e;
    e.start = at;
    e.tween = std::move(tween);
    e.callback = std::move(cb);
    e.order = nextOrder++;
    double end = at + (e.tween ? Span(*e.tween) : 0.0);
    // Only an entry that ends later extends the sequence: a 1 s tween at 1.5 takes a 2 s sequence
    // to 2.5.
    duration = static_cast<float>(std::max<double>(duration, end));
    lastInsert = at;
    entries.push_back(std::move(e));
  }

  void Shift(double by) {
    for (Entry& e : entries) e.start += by;
    lastInsert += by;
    duration = static_cast<float>(duration + by);
  }
};

std::shared_ptr<Core> NewSequenceCore() { return std::make_shared<SequenceCore>(); }

}  // namespace detail

using detail::Core;
using detail::SequenceCore;

namespace {
// The cast relies on a Sequence handle holding a SequenceCore.
SequenceCore* Seq(const std::shared_ptr<Core>& c) { return static_cast<SequenceCore*>(c.get()); }
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  if (m_Core && Seq(m_Core)->Adopt(t, "Append")) Seq(m_Core)->Add(m_Core->duration, t.core(), nullptr);
  return *this;
}
// Starts together with the entry added last, be it a tween or a callback.
Sequence& Sequence::Join(const Tween& t) {
  if (m_Core && Seq(m_Core)->Adopt(t, "Join")) Seq(m_Core)->Add(Seq(m_Core)->lastInsert, t.core(), nullptr);
  return *this;
}
Sequence& Sequence::Insert(float atPosition, const Tween& t) {
  if (m_Core && Seq(m_Core)->Adopt(t, "Insert")) Seq(m_Core)->Add(std::max(0.f, atPosition), t.core(), nullptr);
  return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
  if (!m_Core || !Seq(m_Core)->Adopt(t, "Prepend")) return *this;
  // Shifting first makes room for the tween's full span and leaves the new entry itself at 0.
  // lastInsert becomes 0, so a following Join runs beside the prepended tween.
  Seq(m_Core)->Shift(detail::SequenceCore::Span(*t.core()));
  Seq(m_Core)->Add(0, t.core(), nullptr);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // Only the end moves; lastInsert stays, so a later Join still aligns with the last entry.
  // Negative intervals count as 0.
  if (m_Core && Seq(m_Core)->CanEdit("AppendInterval")) m_Core->duration += std::max(0.f, seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (m_Core && Seq(m_Core)->CanEdit("PrependInterval")) Seq(m_Core)->Shift(std::max(0.f, seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(Callback cb) {
  if (m_Core && Seq(m_Core)->CanEdit("AppendCallback")) Seq(m_Core)->Add(m_Core->duration, nullptr, std::move(cb));
  return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, Callback cb) {
  if (m_Core && Seq(m_Core)->CanEdit("InsertCallback"))
    Seq(m_Core)->Add(std::max(0.f, atPosition), nullptr, std::move(cb));
  return *this;
}
Sequence& Sequence::JoinCallback(Callback cb) {
  if (m_Core && Seq(m_Core)->CanEdit("JoinCallback")) Seq(m_Core)->Add(Seq(m_Core)->lastInsert, nullptr, std::move(cb));
  return *this;
}
}  // namespace engine::tween
