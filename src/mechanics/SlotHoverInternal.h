#pragma once
// What the multi-item drag steps share about the slots under a dragged
// object: list membership, distance, and the nearest of the hovered slots.
// Included by the .cpp files of this folder only.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game::slothover {

inline float Distance(engine::Component* a, engine::Component* b) {
  return (a->transform()->position() - b->transform()->position()).magnitude();
}

template <typename T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* x) {
  return std::any_of(list.begin(), list.end(), [x](auto& r) { return r.get() == x; });
}

// Forgets `left` (and dead entries) among the hovered slots and answers the
// nearest of the others to `item`, or null when none is left.
template <typename Slot>
engine::Ref<Slot> AfterExit(std::vector<engine::Ref<Slot>>& hovered, const Slot* left, engine::Component* item) {
  std::erase_if(hovered, [left](auto& s) { return s.get() == left || !s; });
  engine::Ref<Slot> nearest;
  float best = 0;
  for (auto& s : hovered) {
    float d = Distance(s.get(), item);
    if (!nearest || d < best) {
      nearest = s;
      best = d;
    }
  }
  return nearest;
}

}  // namespace game::slothover
