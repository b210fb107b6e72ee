// The world system that advances every running tween once a frame.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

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

}  // namespace engine::tween::detail
