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

// Names a tween for messages by its id and target.
std::string Describe(const Core& c) {
  std::string s = c.IsSequence() ? "sequence" : "tween";
  if (c.hasStringId) s += " id \"" + c.extrasOrNull()->stringId + "\"";
  if (c.hasIntId) s += " id " + std::to_string(c.extrasOrNull()->intId);
  if (c.target) {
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

}  // namespace

class SequenceCore : public Core {
 public:
  SequenceCore() { ease.type = Ease::Linear; }
  std::vector<Entry> entries;
  double lastInsert = 0;
  double lastT = -1;  // timeline position last applied; -1 before the start
  int nextOrder = 0;
  bool sorted = false;

  bool IsSequence() const override { return true; }
  bool SupportsRelative() const override { return false; }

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
      if (it->lastLocal != 0 || it->lastReached || c->complete || c->shiftRuns != shift) {
        c->shiftRuns = shift;
        c->Render(0, false, -1);
      }
      it->lastLocal = 0;
      it->lastReached = false;
    }
    lastT = -1;
  }

  void Apply(double t, int loopIndex, bool atEnd, bool callbacks) override {
    const double shift = Increments(loopIndex);
    double n = t;
    if (duration > 0 && ease.type != Ease::Linear)
      n = Eased(static_cast<float>(t)) * static_cast<double>(duration);
    else if (duration <= 0)
      n = atEnd ? 0 : -1;
    double p = lastT;
    bool forward = n >= p;
    auto visit = [&](Entry& e) -> bool {
      if (!e.tween) {
        bool hit = forward ? (p < e.start && e.start <= n) : (n <= e.start && e.start < p);
        if (hit && callbacks) Fire(e.callback);
        return active;
      }
      Core& c = *e.tween;
      double raw = n - e.start - c.delay;
      bool reached = raw >= 0;
      if (!c.started) {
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
      double x = std::min(std::max(raw, 0.0), c.TotalDuration());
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

int Core::EffectiveLoops() const {
  if (loopLimit > 0) return loopLimit;
  if (loops < 0) return nested ? 1 : -1;
  return std::max(1, loops);
}

double Core::RunChanges() const {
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
  if (l < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * l;
}

void Core::ApplyLoop(double loopTime, int loopIndex, bool atEnd, bool callbacks) {
  bool backwards = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
  double t = backwards ? duration - loopTime : loopTime;
  if (t < 0) t = 0;
  Apply(t, loopIndex, backwards ? !atEnd : atEnd, callbacks);
}

void Core::MarkComplete(bool callbacks) {
  complete = true;
  playing = false;
  if (callbacks || !nested) Fire(Event::Complete);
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
    if (duration <= 0) {
      completedLoops = 0;
      position = 0;
      if (IsSequence()) ResetTimeline(0);
      ApplyLoop(0, 0, false, callbacks);
      return;
    }
    int idx = static_cast<int>(std::floor(to / duration));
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
    completedLoops = idx + 1;
    position = loopEnd;
    if (!active) break;
    if (callbacks) Fire(Event::StepComplete);
    if (L >= 0 && completedLoops >= L) {
      if (active) MarkComplete(callbacks);
      break;
    }
    if (!active) break;
    if (IsSequence() && loopType != LoopType::Yoyo) ResetTimeline(completedLoops);
    if (to <= loopEnd) {
      // Exactly on the boundary: show the start of the next loop.
      ApplyLoop(0, completedLoops, false, callbacks);
      break;
    }
  }
}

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
  Render(position + dt, true, 1);
  rendered = true;
  if (!active) return;
  Fire(Event::Update);
  if (complete && autoKill && active) Kill(false);
}

void Core::KillQuietly() {
  if (!active) return;
  active = false;
  playing = false;
  Fire(Event::Kill);
}

void Core::Kill(bool completeFirst) {
  if (!active) return;
  if (completeFirst && !complete) {
    bool keepAuto = autoKill;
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
  if (play && !wasPlaying && started) Fire(Event::Play);
}

void TweenSystem::Animate() {
  float dtScaled = Time::deltaTime * timeScale;
  float dtUnscaled = Time::unscaledDeltaTime * timeScale;
  size_t count = m_Tweens.size();
  // Killed and nested tweens leave the list; it is walked again only when
  // this pass met one (others met later go in a later frame).
  bool gone = false;
  for (size_t i = 0; i < count; ++i) {
    // Tweens, their targets and the targets' life blocks are scattered on
    // the heap: ask for the ones a few tweens ahead, so that their cache
    // misses overlap instead of stalling one tween after another.
    if (i + kPrefetchTargets < count) {
      const Core* ahead = m_Tweens[i + kPrefetchTargets].get();
      __builtin_prefetch(ahead->target);
      __builtin_prefetch(ahead->targetLife.get());
    }
    if (i + kPrefetchTweens < count) {
      const char* ahead = reinterpret_cast<const char*>(m_Tweens[i + kPrefetchTweens].get());
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead + 128);
    }
    Core* c = m_Tweens[i].get();
    if (!c->active || c->nested) {
      gone = true;
      continue;
    }
    float dt = c->ignoreTimeScale ? dtUnscaled : dtScaled;
    if (dt <= 0) continue;
    c->Advance(dt);
    gone = gone || !c->active;
  }
  if (!gone) return;
  m_Tweens.erase(std::remove_if(m_Tweens.begin(), m_Tweens.end(),
                                [](const std::shared_ptr<Core>& c) { return !c->active || c->nested; }),
                 m_Tweens.end());
}

Tween Register(std::shared_ptr<Core> core) {
  World::Current().GetSystem<TweenSystem>().Add(core);
  return Tween(std::move(core));
}

std::shared_ptr<Core> NewSequenceCore() { return std::make_shared<SequenceCore>(); }

}  // namespace detail

using detail::Core;
using detail::SequenceCore;

namespace {
bool Controllable(const std::shared_ptr<Core>& c, const char* what) {
  if (!c || !c->active) return false;
  if (c->nested) {
    Debug::LogError(std::string("Tween.") + what + ": the tween belongs to a sequence; control the sequence instead");
    return false;
  }
  return true;
}
}  // namespace

// --- settings

Tween& Tween::SetEase(Ease ease) {
  if (m_Core) {
    m_Core->ease.type = ease;
    m_Core->ease.overshoot = kDefaultOvershoot;
    m_Core->ease.period = 0;
  }
  return *this;
}
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
  if (m_Core) {
    m_Core->ease.type = ease;
    m_Core->ease.overshoot = overshootOrAmplitude;
    m_Core->ease.period = 0;
  }
  return *this;
}
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  if (m_Core) {
    m_Core->ease.type = ease;
    m_Core->ease.overshoot = amplitude;
    m_Core->ease.period = period;
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (m_Core) {
    m_Core->ease.type = Ease::Curve;
    m_Core->extras().curve = curve;
  }
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (!m_Core) return *this;
  if (loops < 0 && m_Core->nested)
    Debug::LogWarning("Tween.SetLoops: the " + detail::Describe(*m_Core) +
                      " belongs to a sequence, where endless loops are not allowed; it plays once");
  m_Core->loops = loops < 0 ? -1 : std::max(1, loops);
  m_Core->loopType = type;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (!m_Core) return *this;
  if (m_Core->started) {
    Debug::LogError("Tween.SetDelay: the tween has already started");
    return *this;
  }
  m_Core->delay = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (!m_Core) return *this;
  if (!m_Core->SupportsRelative()) {
    Debug::LogError("Tween.SetRelative: this kind of tween has no end value to make relative");
    return *this;
  }
  if (m_Core->started) {
    Debug::LogError("Tween.SetRelative: the tween has already started");
    return *this;
  }
  m_Core->relative = relative;
  return *this;
}
Tween& Tween::From(bool relative) {
  if (!m_Core || !m_Core->active) return *this;
  if (!m_Core->SupportsRelative()) {
    Debug::LogError("Tween.From: this kind of tween has no end value to play from");
    return *this;
  }
  if (m_Core->started) {
    Debug::LogError("Tween.From: the tween has already started");
    return *this;
  }
  if (!m_Core->TargetsAlive()) return *this;
  m_Core->ApplyFrom(relative);
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (m_Core) m_Core->ignoreTimeScale = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetId(const std::string& id) {
  if (m_Core) {
    m_Core->extras().stringId = id;
    m_Core->hasStringId = true;
  }
  return *this;
}
Tween& Tween::SetId(int64_t id) {
  if (m_Core) {
    m_Core->extras().intId = id;
    m_Core->hasIntId = true;
  }
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (m_Core) {
    m_Core->target = target;
    m_Core->targetLife = target ? target->Life() : nullptr;
  }
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  if (m_Core) {
    m_Core->target = target;
    m_Core->targetLife.reset();
  }
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (m_Core) m_Core->autoKill = autoKill;
  return *this;
}
Tween& Tween::OnStart(Callback cb) { if (m_Core) m_Core->extras().onStart = std::move(cb); return *this; }
Tween& Tween::OnPlay(Callback cb) { if (m_Core) m_Core->extras().onPlay = std::move(cb); return *this; }
Tween& Tween::OnUpdate(Callback cb) { if (m_Core) m_Core->extras().onUpdate = std::move(cb); return *this; }
Tween& Tween::OnStepComplete(Callback cb) { if (m_Core) m_Core->extras().onStepComplete = std::move(cb); return *this; }
Tween& Tween::OnComplete(Callback cb) { if (m_Core) m_Core->extras().onComplete = std::move(cb); return *this; }
Tween& Tween::OnKill(Callback cb) { if (m_Core) m_Core->extras().onKill = std::move(cb); return *this; }

// --- control

void Tween::Kill(bool complete) {
  if (Controllable(m_Core, "Kill")) m_Core->Kill(complete);
}
void Tween::Complete(bool withCallbacks) {
  if (Controllable(m_Core, "Complete")) m_Core->ForceComplete(withCallbacks);
}
void Tween::Pause() {
  if (Controllable(m_Core, "Pause")) m_Core->playing = false;
}
void Tween::Play() {
  if (!Controllable(m_Core, "Play") || m_Core->playing || m_Core->complete) return;
  m_Core->playing = true;
  if (m_Core->started) m_Core->Fire(Core::Event::Play);
}
void Tween::TogglePause() {
  if (!m_Core || !m_Core->active) return;
  if (m_Core->playing) Pause();
  else Play();
}
void Tween::Restart(bool includeDelay) {
  if (Controllable(m_Core, "Restart")) m_Core->Restart(includeDelay, true);
}
void Tween::Rewind(bool includeDelay) {
  if (Controllable(m_Core, "Rewind")) m_Core->Restart(includeDelay, false);
}
void Tween::Goto(float seconds, bool andPlay) {
  if (!Controllable(m_Core, "Goto")) return;
  auto keep = m_Core;
  if (!m_Core->EnsureStarted()) {
    m_Core->KillQuietly();
    return;
  }
  m_Core->Render(seconds, false);
  m_Core->rendered = true;
  if (m_Core->complete) {
    if (m_Core->active && m_Core->autoKill) m_Core->Kill(false);
    return;
  }
  m_Core->playing = andPlay;
}

bool Tween::IsActive() const { return m_Core && m_Core->active; }
bool Tween::IsPlaying() const { return IsActive() && m_Core->playing && !m_Core->complete; }
bool Tween::IsComplete() const { return m_Core && m_Core->complete; }
float Tween::Elapsed(bool includeLoops) const {
  if (!m_Core) return 0;
  if (includeLoops) return static_cast<float>(m_Core->position);
  if (m_Core->complete) return m_Core->duration;
  return static_cast<float>(m_Core->position - m_Core->completedLoops * static_cast<double>(m_Core->duration));
}
float Tween::Duration(bool includeLoops) const {
  if (!m_Core) return 0;
  return includeLoops ? static_cast<float>(m_Core->TotalDuration()) : m_Core->duration;
}
int Tween::CompletedLoops() const { return m_Core ? m_Core->completedLoops : 0; }
float Tween::Delay() const { return m_Core ? m_Core->delay : 0; }

// --- sequences

namespace {
SequenceCore* Seq(const std::shared_ptr<Core>& c) { return static_cast<SequenceCore*>(c.get()); }
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  if (m_Core && Seq(m_Core)->Adopt(t, "Append")) Seq(m_Core)->Add(m_Core->duration, t.core(), nullptr);
  return *this;
}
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
  Seq(m_Core)->Shift(detail::SequenceCore::Span(*t.core()));
  Seq(m_Core)->Add(0, t.core(), nullptr);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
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
