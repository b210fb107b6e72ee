#pragma once
// A dial the player turns by touch: while pressed it points its local x
// axis at the finger. The angle is atan2 in 0..360, plus an optional
// offset (not wrapped), optionally folded above 180 to negative values, and
// optionally clamped to minRotation..maxRotation (the clamp sees the folded
// angle). Read back from the rotation the angle always lies in 0..360, so
// a goal for a dial clamped to -45 is written as 315. After a release it
// can turn back to its rest rotation. Press feedback as the draggable item's.
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "sequence/DraggableItem.h"
#include "sequence/TouchFeedback.h"

namespace game {

class InteractiveItem;

class RotateByTouchDirectItem : public engine::Script, public TouchFeedback {
  ENGINE_OBJECT(RotateByTouchDirectItem, engine::Script)
 public:
  bool INFINITY_ACTIVE = false;
  bool ACTIVE = true;
  bool snapDrag = false;
  float m_WaitTimeToSnapBaseRot = 0;
  bool snapToBaseRot = false;
  engine::Quaternion startRot;
  engine::Vector3 mousePosition;  // never written: stays zero
  engine::Ref<InteractiveItem> m_TweenOwner;
  engine::Ref<Collider2DController> m_DragCollider;
  engine::Delegate<RotateByTouchDirectItem*> m_OnStartDrag;
  engine::Delegate<RotateByTouchDirectItem*> m_OnEndDrag;
  engine::Delegate<RotateByTouchDirectItem*> m_OnUpdatePosition;
  engine::Delegate<RotateByTouchDirectItem*> m_EndDrag;
  engine::Delegate<engine::Collider2D*> m_OnTriggerEnter;
  engine::Delegate<engine::Collider2D*> m_OnTriggerExit;
  engine::Vector3 m_OnDragOffset;
  bool m_IsRotatingToSnapAngle = false;
  bool m_RotationThreshold = false;
  float maxRotation = 360;
  float minRotation = 0;
  bool m_DoRotationOnEndDrag = false;
  float m_RotationOnEndDrag = 0;
  bool m_LimitBy180 = false;
  bool m_DoOffsetRotation = false;
  float m_OffsetRotation = 0;
  float m_BottomBannerHeight = 168;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override { DoMouseUp(); }
  virtual void OnItemTriggerEnter(engine::Collider2D* other);
  virtual void OnItemTriggerExit(engine::Collider2D* other);
  virtual float GetProgress(float stayTime) const { return progress / stayTime; }
  virtual void ReleaseItem() { IS_DRAGGING = false; }

  void DoMouseUp();
  // The dial's angle for a finger direction of `facing` degrees (0..360):
  // offset, fold and clamp as set. Not wrapped.
  float DialAngle(float facing) const;
  void CheckRotateToSnapAngle() { CheckReturnToBase(snapToBaseRot, m_WaitTimeToSnapBaseRot); }
  void StartRotateToSnapAngle() { StartReturnToBase(); }
  void StopRotateToSnapAngle() { StopReturnToBase(); }

  static void Reflect(engine::TypeBuilder<RotateByTouchDirectItem>& t);

 protected:
  engine::Script& FeedbackOwner() override { return *this; }
  engine::tween::Tween MakeReturnTween() override;
  void SetReturning(bool returning) override { m_IsRotatingToSnapAngle = returning; }

 private:
  void TurnToFinger();
};

}  // namespace game
