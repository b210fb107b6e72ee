#pragma once
// One piece of a pry step. Each pry (counted by the step) plays its
// one-shot and particle, puts it back to its rest position, gives a weak
// pulse and shakes it; at pryRequiredTime pries it reports that it is done.
// It never follows the finger; its touch area is its drag collider.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "sequence/DraggableItem.h"
#include "sequence/TouchFeedback.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class InteractiveItem;

class PryItem : public engine::Script, public TouchFeedback {
  ENGINE_OBJECT(PryItem, engine::Script)
 public:
  static constexpr float kShakeTime = 0.5f;
  static constexpr float kShakeStrength = 0.1f;

  bool INFINITY_ACTIVE = false;
  bool ACTIVE = true;  // pries count only while set
  engine::Vector3 mousePosition;
  engine::Ref<InteractiveItem> m_TweenOwner;
  engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;
  engine::Ref<Collider2DController> m_DragCollider;
  std::function<void(engine::Collider2D*, PryItem*)> m_OnTriggerEnter;
  std::function<void(engine::Collider2D*, PryItem*)> m_OnTriggerExit;
  std::function<void(PryItem*)> m_OnPryDone;
  int pryTime = 0;  // pries so far
  int pryRequiredTime = 5;
  engine::Vector2 originalPos;

  void Awake() override;
  void Start() override;
  void OnDisable() override { StopScratchSoundFX(); }
  virtual void OnItemTriggerEnter(engine::Collider2D* other);
  virtual void OnItemTriggerExit(engine::Collider2D* other);
  // One pry (called by the step).
  void OnPryItem();
  int PryTime() const { return pryTime; }

  static void Reflect(engine::TypeBuilder<PryItem>& t);

 protected:
  engine::Script& FeedbackOwner() override { return *this; }
  // A piece has no return to a rest pose after a release.
  engine::tween::Tween MakeReturnTween() override { return {}; }
  void SetReturning(bool) override {}
};

}  // namespace game
