#pragma once
// The per-world skeleton system.
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

class SkeletonHost;

// Advances every enabled skeleton component in the animate phase.
class SkeletonSystem : public WorldSystem {
 public:
  // Adds a skeleton component (once); `owner` is the component whose enabled state it follows.
  void Add(SkeletonHost* host, Behaviour* owner);
  // Removes a skeleton component.
  void Remove(SkeletonHost* host);
  void Animate() override;
  // Skeleton components registered.
  size_t count() const { return m_Items.size(); }

 private:
  struct Item {
    SkeletonHost* host;
    Ref<Behaviour> owner;
  };
  std::vector<Item> m_Items;
};

}  // namespace engine
