/*
 * Keeps a list of skeleton hosts with their owning components and, on each Animate call, updates
 * those whose owner is alive and enabled, passing scaled or unscaled frame time as the host asks.
 */
#include "engine/skeleton/SkeletonSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonHost.h"

namespace engine {

void SkeletonSystem::Add(SkeletonHost* host, Behaviour* owner) {
  for (auto& i : m_Items)
    if (i.host == host) return;
  m_Items.push_back(Item{host, owner});
}

void SkeletonSystem::Remove(SkeletonHost* host) {
  m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(), [&](const Item& i) { return i.host == host; }),
                m_Items.end());
}

void SkeletonSystem::Animate() {
  // Handlers may enable, disable or destroy skeletons: walk a copy.
  auto items = m_Items;
  for (auto& i : items) {
    Behaviour* b = i.owner.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    // An earlier handler may have removed this host, so the live list is checked again before the
    // pointer is used.
    bool still = std::any_of(m_Items.begin(), m_Items.end(), [&](const Item& x) { return x.host == i.host; });
    if (!still) continue;
    i.host->Update(i.host->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(), [](const Item& i) { return !i.owner; }), m_Items.end());
}

}  // namespace engine
