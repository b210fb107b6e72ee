#pragma once
// Advances every enabled Animator and Animation in the animate phase.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

class AnimatorSystem : public WorldSystem {
 public:
  // Adds an Animator or Animation (once); they do it when enabled or played.
  void Add(Behaviour* b);
  // Removes one; destroyed ones drop out by themselves.
  void Remove(Behaviour* b);
  void Animate() override;

 private:
  std::vector<Ref<Behaviour>> m_Items;
};

}  // namespace engine
