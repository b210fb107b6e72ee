#pragma once
// Advances every enabled Animator and Animation in the animate phase.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

class AnimatorSystem : public WorldSystem {
 public:
  void Add(Behaviour* b);
  void Remove(Behaviour* b);
  void Animate() override;

 private:
  std::vector<Ref<Behaviour>> m_Items;
};

}  // namespace engine
