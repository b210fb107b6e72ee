// The world system that advances every running tween once a frame.
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

static_assert(sizeof(HotTween) == 64, "a batched tween is one cache line");
static_assert(std::is_trivially_copyable_v<HotTween>, "the pass moves records as bytes");

namespace {
const LifeBlock kNoTarget;
}  // namespace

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
  m_Cores[slot]->position = h.position;
  h.state = kCold;
  // The core may let go of its target now.
  h.life = &kNoTarget;
  h.target = &kNoTarget;
}

void TweenSystem::Refresh(size_t i) {
  HotTween& h = m_Hot[i];
  Core& c = *m_Cores[i];
  h.state = kCold;
  h.life = &kNoTarget;
  h.target = &kNoTarget;
  if (h.block == kNoBlock || !c.active || c.nested || !c.playing || c.complete || !c.started ||
      !c.delayComplete || !c.rendered || c.duration <= 0 || c.loopLimit > 0 || c.ease.type == Ease::Curve)
    return;
  HotWord* block = m_Words.data() + h.block;
  if (!c.FillHot(block)) return;
  if (c.ease.type != c.m_EaseKind) {
    c.m_EaseFn = EaseFunction(c.ease.type);
    c.m_EaseKind = c.ease.type;
  }
  const float ease[2] = {c.ease.overshoot, c.ease.period};
  std::memcpy(block[2].bytes, ease, sizeof ease);
  const int idx = c.completedLoops;
  const bool backwards = c.loopType == LoopType::Yoyo && (idx % 2) == 1;
  h.position = c.position;
  h.loopStart = idx * static_cast<double>(c.duration);
  h.loopEnd = h.loopStart + c.duration - Core::kTimeEpsilon;
  h.turn = backwards ? c.duration : 0.f;
  // Tweens without a target read and prefetch a block that never dies, so
  // that the pass needs no branch for them.
  h.life = c.targetLife ? c.targetLife.get() : &kNoTarget;
  h.target = c.target ? c.target : &kNoTarget;
  h.ease = c.m_EaseFn;
  h.duration = c.duration;
  const Core::Extras* x = c.extrasOrNull();
  h.flags = (c.ignoreTimeScale ? HotTween::kUnscaled : 0) |
            (backwards ? HotTween::kBackwards : 0) |
            (x && x->onUpdate ? HotTween::kOnUpdate : 0) |
            (!x || (!x->onStepComplete && !x->onComplete) ? HotTween::kQuietEnds : 0);
  h.state = kLive;
}

void TweenSystem::Step(size_t i, float dt) {
  Demote(static_cast<uint32_t>(i));
  // The list holds the core until the end of the phase, whatever the
  // tween's callbacks do.
  m_Cores[i]->Advance(dt);
  Refresh(i);
}

void TweenSystem::Animate() {
  const float dtScaled = Time::deltaTime * timeScale;
  const float dtUnscaled = Time::unscaledDeltaTime * timeScale;
  // Most frames move both clocks: that pass skips the per-tween check.
  if (dtScaled > 0 && dtUnscaled > 0) Pass<true>(dtScaled, dtUnscaled);
  else Pass<false>(dtScaled, dtUnscaled);
  Bury();
}

inline void TweenSystem::Set(const HotTween& h, double t) {
  // The progress, clamped (a negative time clamps to 0); written so that
  // it compiles to min and max, not branches.
  float p = static_cast<float>(t) / h.duration;
  p = p > 0.f ? p : 0.f;
  p = p < 1.f ? p : 1.f;
  const HotWord* block = m_Words.data() + h.block;
  HotCall::Kernel kernel;
  std::memcpy(&kernel, block[0].bytes, sizeof kernel);
  kernel(block, p, h);
}

// The time in the current loop at `to`: going back, turn - forward, which
// is exactly duration - forward; else 0 + forward. No branch: the sign
// flips with the flag.
inline double LoopTime(const HotTween& h, double to) {
  const double forward = to - h.loopStart;
  const uint64_t flip = static_cast<uint64_t>(h.flags & HotTween::kBackwards) << 62;
  return h.turn + std::bit_cast<double>(std::bit_cast<uint64_t>(forward) ^ flip);
}

inline void TweenSystem::Advance(size_t i, double dt) {
  const HotTween& h = m_Hot[i];
  // Inside the loop and the target alive: the value, nothing else.
  const double to = h.position + dt;
  if (!(to < h.loopEnd) || !h.life->alive) [[unlikely]] {
    EndLoop(i, to, dt);
    return;
  }
  Set(h, LoopTime(h, to));
  // The setter may have added tweens (the arrays moved) or called its own
  // tween (which took it back to its core).
  HotTween& after = m_Hot[i];
  if (after.state == kLive) [[likely]] {
    after.position = to;
    if (after.flags & HotTween::kOnUpdate) [[unlikely]]
      m_Cores[i]->Fire(Core::Event::Update);
    return;
  }
  Core& c = *m_Cores[i];
  c.position = to;
  c.rendered = true;
  if (c.active) c.Fire(Core::Event::Update);
}

void TweenSystem::EndLoop(size_t i, double to, double dt) {
  HotTween& h = m_Hot[i];
  if (!(h.flags & HotTween::kQuietEnds) || !h.life->alive) {
    Step(i, static_cast<float>(dt));
    return;
  }
  Core& c = *m_Cores[i];
  const int L = c.EffectiveLoops();
  const int next = c.completedLoops + 1;
  const double loopEnd = h.loopStart + h.duration;
  const double nextStart = next * static_cast<double>(h.duration);
  // A loop end without callbacks that goes on into the next loop, inside
  // it, stays in the pass; anything else (a dead target, the last loop, a
  // landing on the boundary, several loops in one frame) is the core's.
  if ((L >= 0 && next >= L) || !(to > loopEnd) || !(to < nextStart + h.duration - Core::kTimeEpsilon)) {
    Step(i, static_cast<float>(dt));
    return;
  }
  Set(h, (h.flags & HotTween::kBackwards) ? 0.0 : static_cast<double>(h.duration));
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
  n.position = loopEnd;
  n.loopStart = nextStart;
  n.loopEnd = nextStart + n.duration - Core::kTimeEpsilon;
  if (c.loopType == LoopType::Yoyo) {
    n.flags ^= HotTween::kBackwards;
    n.turn = (n.flags & HotTween::kBackwards) ? n.duration : 0.f;
  }
  // An incremental loop moves the base on.
  if (c.loopType == LoopType::Incremental) c.FillHot(m_Words.data() + n.block);
  // A target the first setter destroyed is not written again; the tween
  // dies at its next update.
  if (n.life->alive) {
    Set(n, LoopTime(n, to));
    if (m_Hot[i].state != kLive) {
      c.position = to;
      c.FinishUpdate();
      Refresh(i);
      return;
    }
  }
  HotTween& after = m_Hot[i];
  after.position = to;
  if (after.flags & HotTween::kOnUpdate) c.Fire(Core::Event::Update);
}

void TweenSystem::Visit(size_t i, float dtScaled, float dtUnscaled) {
  const HotTween& h = m_Hot[i];
  if (h.state == kLive) {
    const float dt = (h.flags & HotTween::kUnscaled) ? dtUnscaled : dtScaled;
    if (dt > 0) Advance(i, dt);
    return;
  }
  if (h.state == kDead) return;
  Core& c = *m_Cores[i];
  if (!c.active || c.nested) {
    m_Gone.push_back(static_cast<uint32_t>(i));
    return;
  }
  const float dt = c.ignoreTimeScale ? dtUnscaled : dtScaled;
  if (dt > 0) Step(i, dt);
}

template <bool kBothClocksMove>
void TweenSystem::Pass(float dtScaled, float dtUnscaled) {
  const double dts[2] = {dtScaled, dtUnscaled};
  // Tweens made during the pass (by callbacks or setters) first advance
  // next frame.
  const size_t count = m_Hot.size();
  for (size_t i = 0; i < count; ++i) {
    // Targets and their life blocks are on the heap: ask for them a few
    // tweens ahead so that their misses overlap.
    if (i + kPrefetch < count) [[likely]] {
      const HotTween& ahead = m_Hot[i + kPrefetch];
      if (ahead.target != &kNoTarget) {
        __builtin_prefetch(ahead.life);
        __builtin_prefetch(ahead.target, 1);
      }
    }
    const HotTween& h = m_Hot[i];
    if (h.state == kLive) [[likely]] {
      const double dt = dts[h.flags & HotTween::kUnscaled];
      if constexpr (!kBothClocksMove) {
        if (dt <= 0) continue;
      }
      Advance(i, dt);
      continue;
    }
    Visit(i, dtScaled, dtUnscaled);
  }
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
