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
  void Add(SkeletonHost* host, Behaviour* owner);
  void Remove(SkeletonHost* host);
  void Animate() override;
  size_t Count() const { return m_Items.size(); }

 private:
  struct Item {
    SkeletonHost* host;
    Ref<Behaviour> owner;
  };
  std::vector<Item> m_Items;
};

}  // namespace engine
