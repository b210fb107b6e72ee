// The world system that advances every running tween once a frame.
#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

static_assert(sizeof(HotTween) == 64, "a batched tween is one cache line");
static_assert(std::is_trivially_copyable_v<HotTween>, "the pass moves records as bytes");

namespace {
constexpr double kNever = -std::numeric_limits<double>::infinity();
}  // namespace

const LifeBlock TweenSystem::kNoTarget;

HotKinds::Entry HotKinds::s_Entries[HotKinds::kMax];

uint16_t HotKinds::Add(HotCall::Kernel set, HotCall::Run run) {
  // Kinds register from the first batching of each, on whichever thread
  // runs it: the index is taken atomically, and the entry is written before
  // any tween carries it.
  static std::atomic<uint32_t> next{1};
  const uint32_t kind = next.fetch_add(1, std::memory_order_relaxed);
  if (kind >= kMax) {
    if (kind == kMax)
      Debug::LogError("Tweens: more than " + std::to_string(kMax - 1) +
                      " kinds of batched tween; tweens of the others advance on their own path");
    return 0;
  }
  s_Entries[kind] = {set, run};
  return static_cast<uint16_t>(kind);
}

void Core::Sync() {
  if (m_System) m_System->Demote(m_Slot);
}

TweenSystem::~TweenSystem() {
  // Handles outlive the world: leave every tween whole and on its own.
  for (size_t i = 0; i < m_Cores.size(); ++i) {
    Core* c = m_Cores[i].get();
    if (!c) continue;
    Demote(static_cast<uint32_t>(i));
    c->m_System = nullptr;
  }
}

void TweenSystem::Add(std::shared_ptr<Core> core) {
  HotTween h{};
  h.state = kCold;
  h.nextEvent = kNever;
  h.sign = 1;
  h.block = kNoBlock;
  h.life = &kNoTarget;
  h.target = &kNoTarget;
  if (uint16_t words = core->HotWords()) {
    h.block = static_cast<uint32_t>(m_Words.size());
    m_Words.resize(m_Words.size() + words);
  }
  core->m_System = this;
  core->m_Slot = static_cast<uint32_t>(m_Hot.size());
  m_Hot.push_back(h);
  m_Cores.push_back(std::move(core));
}

void TweenSystem::Demote(uint32_t slot) {
  HotTween& h = m_Hot[slot];
  if (h.state != kLive) return;
  Core& c = *m_Cores[slot];
  const int k = h.flags & HotTween::kUnscaled;
  const double loopStart = c.completedLoops * static_cast<double>(h.duration);
  const double begin = LoopBegin(h);
  if (slot == m_Cursor) {
    // Its setter runs: it stands where the frame began (or where the pass
    // put it), and the frame goes on to m_Handed.
    m_Handed = loopStart + (m_Clock[k] - begin);
    c.position = m_CursorAt == m_CursorAt ? m_CursorAt : loopStart + (m_Was[k] - begin);
  } else {
    c.position = loopStart + ((slot < m_Cursor ? m_Clock[k] : m_Was[k]) - begin);
  }
  h.state = kCold;
  h.nextEvent = kNever;
  // The core may let go of its target now.
  h.life = &kNoTarget;
  h.target = &kNoTarget;
}

void TweenSystem::Refresh(size_t i) {
  HotTween& h = m_Hot[i];
  Core& c = *m_Cores[i];
  h.state = kCold;
  h.nextEvent = kNever;
  h.life = &kNoTarget;
  h.target = &kNoTarget;
  if (h.block == kNoBlock || !c.active || c.nested || !c.playing || c.complete || !c.started ||
      !c.delayComplete || !c.rendered || c.duration <= 0 || c.loopLimit > 0 || c.ease.type == Ease::Curve)
    return;
  const uint16_t kind = c.FillHot(h, m_Words.data());
  if (!kind) return;
  const int idx = c.completedLoops;
  const bool backwards = c.loopType == LoopType::Yoyo && (idx % 2) == 1;
  const int k = c.ignoreTimeScale ? 1 : 0;
  // The core has had this frame: its clock is the system's less the time
  // played in the loop.
  const double begin = m_Clock[k] - (c.position - idx * static_cast<double>(c.duration));
  h.kind = kind;
  h.anchor = backwards ? begin + c.duration : begin;
  h.sign = backwards ? -1.f : 1.f;
  h.nextEvent = begin + c.duration - Core::kTimeEpsilon;
  // Tweens without a target read and prefetch a block that never dies, so
  // that the pass needs no branch for them.
  h.life = c.targetLife ? c.targetLife.get() : &kNoTarget;
  h.target = c.target ? c.target : &kNoTarget;
  h.duration = c.duration;
  const Core::Extras* x = c.extrasOrNull();
  h.flags = (k ? HotTween::kUnscaled : 0) | (x && x->onUpdate ? HotTween::kOnUpdate : 0) |
            (!x || (!x->onStepComplete && !x->onComplete) ? HotTween::kQuietEnds : 0);
  h.state = kLive;
}

void TweenSystem::Step(size_t i, float dt) {
  // The list holds the core until the end of the phase, whatever the
  // tween's callbacks do.
  Core* c = m_Cores[i].get();
  Demote(static_cast<uint32_t>(i));
  c->Advance(dt);
  Refresh(i);
}

void TweenSystem::Animate() {
  m_Dt[0] = Time::deltaTime * timeScale;
  m_Dt[1] = Time::unscaledDeltaTime * timeScale;
  for (int k = 0; k < 2; ++k) {
    m_Was[k] = m_Clock[k];
    if (m_Dt[k] > 0) m_Clock[k] += m_Dt[k];
    m_Run[k] = m_Dt[k] > 0 ? m_Clock[k] : std::numeric_limits<double>::infinity();
  }
  Pass();
  Bury();
}

inline void TweenSystem::Set(const HotTween& h, float t) {
  HotKinds::Of(h.kind).set(m_Words.data(), h, Progress(h, t));
}


void TweenSystem::AfterSet(size_t i) {
  Core& c = *m_Cores[i];
  const bool handed = m_Hot[i].state != kLive;
  // This tween has had its frame.
  m_Cursor = i + 1;
  if (handed) {
    // The setter called its own tween: the core ends the frame.
    c.position = m_Handed;
    c.rendered = true;
    if (c.active) c.Fire(Core::Event::Update);
    return;
  }
  c.Fire(Core::Event::Update);
}

void TweenSystem::EndLoop(size_t i, float dt) {
  // Tweens made together end their loops together: ask for the loop
  // counts of the tweens a few ahead, so that their misses overlap.
  if (i + kPrefetch < m_Cores.size()) [[likely]] {
    if (const Core* ahead = m_Cores[i + kPrefetch].get()) {
      __builtin_prefetch(&ahead->nested, 1);
      __builtin_prefetch(&ahead->loops, 1);
    }
  }
  HotTween& h = m_Hot[i];
  if (!(h.flags & HotTween::kQuietEnds) || !h.life->alive) {
    Step(i, dt);
    return;
  }
  Core& c = *m_Cores[i];
  const int L = c.EffectiveLoops();
  const int next = c.completedLoops + 1;
  const double clock = m_Clock[h.flags & HotTween::kUnscaled];
  const double begin = LoopBegin(h);
  const double loopStart = c.completedLoops * static_cast<double>(h.duration);
  const double to = loopStart + (clock - begin);
  const double loopEnd = loopStart + h.duration;
  const double nextStart = next * static_cast<double>(h.duration);
  // A loop end without callbacks that goes on into the next loop, inside
  // it, stays in the pass; anything else (a dead target, the last loop, a
  // landing on the boundary, several loops in one frame) is the core's.
  if ((L >= 0 && next >= L) || !(to > loopEnd) || !(to < nextStart + h.duration - Core::kTimeEpsilon)) {
    Step(i, dt);
    return;
  }
  Set(h, h.sign < 0 ? 0.f : h.duration);
  if (m_Hot[i].state != kLive) {
    // The setter called its own tween: the core finishes the frame.
    c.ResumeAfterLoopEnd(to, next - 1, L);
    Refresh(i);
    return;
  }
  // The loop counted, as the core would have it while the next loop's
  // value is set.
  c.completedLoops = next;
  HotTween& n = m_Hot[i];
  const double nextBegin = begin + n.duration;
  if (c.loopType == LoopType::Yoyo) n.sign = -n.sign;
  n.anchor = n.sign < 0 ? nextBegin + n.duration : nextBegin;
  n.nextEvent = nextBegin + n.duration - Core::kTimeEpsilon;
  // An incremental loop moves the base on.
  if (c.loopType == LoopType::Incremental) c.FillHot(n, m_Words.data());
  // A target the first setter destroyed is not written again; the tween
  // dies at its next update.
  if (n.life->alive) {
    m_CursorAt = loopEnd;
    Set(n, LoopTime(n, clock));
    m_CursorAt = std::numeric_limits<double>::quiet_NaN();
    if (m_Hot[i].state != kLive) {
      c.position = to;
      c.FinishUpdate();
      Refresh(i);
      return;
    }
  }
  if (m_Hot[i].flags & HotTween::kOnUpdate) {
    m_Cursor = i + 1;
    c.Fire(Core::Event::Update);
  }
}

void TweenSystem::Visit(size_t i) {
  const HotTween& h = m_Hot[i];
  if (h.state == kLive) {
    const float dt = m_Dt[h.flags & HotTween::kUnscaled];
    if (dt > 0) EndLoop(i, dt);
    return;
  }
  if (h.state == kDead) return;
  Core& c = *m_Cores[i];
  if (!c.active || c.nested) {
    m_Gone.push_back(static_cast<uint32_t>(i));
    return;
  }
  const float dt = m_Dt[c.ignoreTimeScale ? 1 : 0];
  if (!(dt > 0)) return;
  // Never batched (sequences, shapes): the core's own frame, nothing more.
  if (h.block == kNoBlock) c.Advance(dt);
  else Step(i, dt);
}

void TweenSystem::Pass() {
  // Tweens made during the pass (by callbacks or setters) first advance
  // next frame.
  const size_t count = m_Hot.size();
  m_Cursor = 0;
  size_t i = 0;
  while (i < count) {
    const HotTween& h = m_Hot[i];
    if (h.state == kLive) {
      const size_t next = HotKinds::Of(h.kind).run(*this, i, count, h.kind);
      if (next != i) {
        i = next;
        continue;
      }
    }
    m_Cursor = i;
    Visit(i);
    ++i;
  }
  m_Cursor = kAllMoved;
}

void TweenSystem::Bury() {
  if (m_Gone.empty()) return;
  // Cores let go only after every slot is updated: their destructors may
  // run anything.
  std::vector<std::shared_ptr<Core>> released;
  for (uint32_t slot : m_Gone) {
    if (slot >= m_Cores.size() || !m_Cores[slot]) continue;
    Core& c = *m_Cores[slot];
    if (c.active && !c.nested) continue;
    c.m_System = nullptr;
    m_Hot[slot].state = kDead;
    m_Hot[slot].nextEvent = kNever;
    m_Hot[slot].life = &kNoTarget;
    m_Hot[slot].target = &kNoTarget;
    released.push_back(std::move(m_Cores[slot]));
    ++m_Dead;
  }
  m_Gone.clear();
  // Packing moves every later tween: done once a quarter of the slots are
  // empty, so that a death costs a few moves, not a pass.
  if (m_Dead > 0 && m_Dead * 4 >= m_Hot.size()) {
    std::vector<HotTween> hot;
    std::vector<std::shared_ptr<Core>> cores;
    std::vector<HotWord> words;
    hot.reserve(m_Hot.size() - m_Dead);
    cores.reserve(m_Hot.size() - m_Dead);
    words.reserve(m_Words.size());
    for (size_t i = 0; i < m_Hot.size(); ++i) {
      if (!m_Cores[i]) continue;
      HotTween h = m_Hot[i];
      if (h.block != kNoBlock) {
        const uint32_t at = static_cast<uint32_t>(words.size());
        const uint16_t n = m_Cores[i]->HotWords();
        words.insert(words.end(), m_Words.begin() + h.block, m_Words.begin() + h.block + n);
        h.block = at;
      }
      m_Cores[i]->m_Slot = static_cast<uint32_t>(hot.size());
      hot.push_back(h);
      cores.push_back(std::move(m_Cores[i]));
    }
    m_Hot = std::move(hot);
    m_Cores = std::move(cores);
    m_Words = std::move(words);
    m_Dead = 0;
  }
  released.clear();
}

Tween Register(std::shared_ptr<Core> core) {
  World::Current().GetSystem<TweenSystem>().Add(core);
  return Tween(std::move(core));
}

}  // namespace engine::tween::detail
