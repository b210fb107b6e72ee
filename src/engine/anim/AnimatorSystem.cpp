/*
 * Keeps a list of animators and legacy animations and updates each enabled one per frame, with
 * scaled or unscaled time as it asks. The references go null when their object is destroyed, and
 * such entries are swept out after the updates.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {


void AnimatorSystem::Add(Behaviour* b) {
  for (auto& r : m_Items)
    if (r.get() == b) return;
  m_Items.emplace_back(b);
}

void AnimatorSystem::Remove(Behaviour* b) {
  m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(), [&](const Ref<Behaviour>& r) { return !r || r.get() == b; }),
                m_Items.end());
}

void AnimatorSystem::Animate() {
  // Works on a copy, since a clip can switch objects on or off, and the OnEnable and OnDisable
  // that follow edit the list.
  auto items = m_Items;
  for (auto& r : items) {
    Behaviour* b = r.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    if (auto* a = dynamic_cast<Animator*>(b))
      a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    else if (auto* l = dynamic_cast<Animation*>(b))
      l->Update(l->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(), [](const Ref<Behaviour>& r) { return !r; }),
                m_Items.end());
}

}  // namespace engine
