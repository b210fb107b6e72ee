// The world system that advances every running tween once a frame.
#include <cstring>
#include <utility>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

static_assert(sizeof(HotTween) == 64, "a batched tween is one cache line");
static_assert(std::is_trivially_copyable_v<HotTween>, "the pass moves records as bytes");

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
  h.words = core->HotWords();
  h.block = static_cast<uint32_t>(m_Words.size());
  m_Words.resize(m_Words.size() + h.words);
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
}

void TweenSystem::Refresh(size_t i) {
  HotTween& h = m_Hot[i];
  Core& c = *m_Cores[i];
  h.state = kCold;
  if (h.words == 0 || !c.active || c.nested || !c.playing || c.complete || !c.started ||
      !c.delayComplete || !c.rendered || c.duration <= 0 || c.loopLimit > 0 || c.ease.type == Ease::Curve)
    return;
  if (!c.FillHot(m_Words.data() + h.block)) return;
  if (c.ease.type != c.m_EaseKind) {
    c.m_EaseFn = EaseFunction(c.ease.type);
    c.m_EaseKind = c.ease.type;
  }
  const int idx = c.completedLoops;
  h.position = c.position;
  h.loopStart = idx * static_cast<double>(c.duration);
  h.loopEnd = h.loopStart + c.duration - Core::kTimeEpsilon;
  h.life = c.targetLife.get();
  h.ease = c.m_EaseFn;
  h.duration = c.duration;
  h.overshoot = c.ease.overshoot;
  h.period = c.ease.period;
  h.unscaled = c.ignoreTimeScale;
  h.backwards = c.loopType == LoopType::Yoyo && (idx % 2) == 1;
  const Core::Extras* x = c.extrasOrNull();
  h.onUpdate = x && x->onUpdate;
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
  const double dScaled = dtScaled, dUnscaled = dtUnscaled;
  // Tweens made during the pass (by callbacks or setters) first advance
  // next frame.
  const size_t count = m_Hot.size();
  for (size_t i = 0; i < count; ++i) {
    // Life blocks are on the heap, next to their objects: ask for them a
    // few tweens ahead so that their misses overlap.
    if (i + kPrefetch < count) __builtin_prefetch(m_Hot[i + kPrefetch].life);
    HotTween& h = m_Hot[i];
    if (h.state != kLive) [[unlikely]] {
      if (h.state == kDead) continue;
      Core& c = *m_Cores[i];
      if (!c.active || c.nested) {
        m_Gone.push_back(static_cast<uint32_t>(i));
        continue;
      }
      const float dt = c.ignoreTimeScale ? dtUnscaled : dtScaled;
      if (dt > 0) Step(i, dt);
      continue;
    }
    const double dt = h.unscaled ? dUnscaled : dScaled;
    if (dt <= 0) [[unlikely]]
      continue;
    // Inside the loop and the target alive: the value, nothing else. A loop
    // end or a dead target takes the general path.
    const double to = h.position + dt;
    if (!(to < h.loopEnd) || (h.life && !h.life->alive)) [[unlikely]] {
      Step(i, static_cast<float>(dt));
      continue;
    }
    double t = h.backwards ? h.duration - (to - h.loopStart) : to - h.loopStart;
    if (t < 0) t = 0;
    float p = static_cast<float>(t) / h.duration;
    if (p <= 0) p = 0;
    if (p >= 1) p = 1;
    const float k = h.ease(p, h.overshoot, h.period, h.duration);
    const HotWord* block = m_Words.data() + h.block;
    HotCall::Kernel kernel;
    std::memcpy(&kernel, block[0].bytes, sizeof kernel);
    kernel(block, k);
    // The setter may have added tweens (the arrays moved) or called its own
    // tween (which took it back to its core).
    HotTween& after = m_Hot[i];
    if (after.state == kLive) [[likely]] {
      after.position = to;
      if (after.onUpdate) m_Cores[i]->Fire(Core::Event::Update);
      continue;
    }
    Core& c = *m_Cores[i];
    c.position = to;
    c.rendered = true;
    if (c.active) c.Fire(Core::Event::Update);
  }
  Bury();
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
      const uint32_t at = static_cast<uint32_t>(words.size());
      words.insert(words.end(), m_Words.begin() + h.block, m_Words.begin() + h.block + h.words);
      h.block = at;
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
