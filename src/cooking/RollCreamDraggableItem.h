#pragma once
// The drag component of the roll ice cream game (fruit, spatula, milk jug,
// rolled pieces, toppings): a press while ACTIVE picks the item up (the
// grabbed point stays under the pointer), it is drawn raised and its FX
// objects grow in while carried, and after a drop it goes back to where it
// was first picked up (with snapToBasePos, after m_WaitTimeToSnapBasePos
// scaled seconds, in 0.7 s). Its drag collider's trigger contacts are
// forwarded; a drop tells the sad callback whether the item was not in use
// (ON_USED, set by the drag-item controller for the current phase).
#include <functional>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "sequence/TouchFeedback.h"

namespace engine {
class Camera;
class Collider2D;
}  // namespace engine

namespace game {

class Collider2DController;

class RollCreamDraggableItem : public engine::Script, public TouchFeedback {
  ENGINE_OBJECT(RollCreamDraggableItem, engine::Script)
 public:
  static constexpr float kSnapBackTime = 0.7f;

  bool ACTIVE = true;            // reacts to the pointer
  bool snapToBasePos = false;    // returns to its base position after a drop
  bool ON_USED = false;          // in use in the current phase
  engine::Vector3 mousePosition;  // pointer minus the item's screen point, at the press
  engine::Ref<Collider2DController> m_DragCollider;
  engine::Delegate<RollCreamDraggableItem*> m_OnStartDrag;
  engine::Delegate<RollCreamDraggableItem*> m_OnEndDrag;
  engine::Delegate<RollCreamDraggableItem*> m_OnUpdatePosition;
  engine::Delegate<engine::Collider2D*> m_OnTriggerEnter;
  engine::Delegate<engine::Collider2D*> m_OnTriggerExit;
  // Told at every drop whether the dropped item was not in use.
  std::function<void(bool)> _showSadEmojiOnEndDrag;
  engine::Vector3 m_OnDragOffset;  // screen units added to the pointer while dragging
  bool m_RotateOnDrag = false;
  float m_StartAngle = 0;   // the rotating object's local z at wake, 0..360
  float m_RotateAngle = 0;  // its local z while carried
  float m_RotateTime = 0;   // scaled seconds
  engine::Ref<engine::GameObject> m_RotateOnDragObject;
  float m_WaitTimeToSnapBasePos = 0;
  bool m_IsMovingToSnapPos = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // The press (also called by a roll station to pick the spatula up again).
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  virtual void M_OnTriggerEnter2D(engine::Collider2D* other);
  virtual void M_OnTriggerExit2D(engine::Collider2D* other);
  // The next release does nothing.
  virtual void ReleaseItem() { IS_DRAGGING = false; }
  bool IsDragging() const { return IS_DRAGGING; }
  // After a first press: at the base position at once, no return running.
  void ForceSetToSnapPos();
  void CheckMoveToSnapPos();
  void StartMoveToSnapPos();
  void StopMoveToSnapPos();
  void DoResizeOnEndDrag() { DoResizeonEndDrag(); }
  // The item's position in screen coordinates (main camera).
  engine::Vector3 GetMousePos() const;

  static void Reflect(engine::TypeBuilder<RollCreamDraggableItem>& t);

 private:
  engine::Script& FeedbackOwner() override { return *this; }
  engine::tween::Tween MakeReturnTween() override;
  void SetReturning(bool returning) override { m_IsMovingToSnapPos = returning; }
  void RotateTo(float z);
};

}  // namespace game
