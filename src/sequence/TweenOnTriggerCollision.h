#pragma once
// Starts its enter (or exit) holder's actions when a chosen collider enters
// (or leaves) its own trigger; each side fires once by default.
#include <vector>

#include "engine/core/Script.h"
#include "engine/physics/Collider2D.h"
#include "sequence/TweenEventModel.h"

namespace game {

class TweenOnTriggerCollision : public engine::Script {
  ENGINE_OBJECT(TweenOnTriggerCollision, engine::Script)
 public:
  engine::Ref<engine::Collider2D> m_TargetCollider;
  bool m_OneTimeEnter = true;
  bool m_CanTriggerEnter = true;
  bool m_OneTimeExit = true;
  bool m_CanTriggerExit = true;
  engine::Ref<engine::GameObject> m_TweenEnterHolder;
  engine::Ref<engine::GameObject> m_TweenExitHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenEnter;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenExit;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  static void Reflect(engine::TypeBuilder<TweenOnTriggerCollision>& t);
};

}  // namespace game
