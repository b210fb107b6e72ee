#pragma once
// The object a pluck step asks the player to pull. It never moves: while
// pressed it faces the finger, stretches its local x scale as the finger
// goes farther than it was at the press (no upper limit), and adds up the
// turning it makes (zValue, over its whole life). After a release it can
// turn back to its rest rotation. Press feedback as the draggable item's.
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "sequence/DraggableItem.h"
#include "sequence/TouchFeedback.h"

namespace game {

class InteractiveItem;

class PluckItem : public engine::Script, public TouchFeedback {
  ENGINE_OBJECT(PluckItem, engine::Script)
 public:
  bool INFINITY_ACTIVE = false;
  bool ACTIVE = true;  // the pointer hooks act only while set
  bool snapDrag = false;
  float m_WaitTimeToSnapBaseRot = 0;
  bool snapToBaseRot = false;
  engine::Vector3 originalScale{1, 1, 1};
  float startDistance = 0;
  float maxScale = 2;
  float maxDistance = 3;  // the stretch at which the x scale reaches maxScale
  float zValue = 0;       // degrees turned during drags since the item started
  float distanceStretch = 0;
  engine::Quaternion startRot;
  engine::Vector3 mousePosition;  // never written: stays zero
  engine::Ref<InteractiveItem> m_TweenOwner;
  engine::Ref<Collider2DController> m_DragCollider;
  engine::Delegate<PluckItem*> m_OnStartDrag;
  engine::Delegate<PluckItem*> m_OnEndDrag;
  engine::Delegate<PluckItem*> m_OnUpdatePosition;
  engine::Delegate<PluckItem*> m_EndDrag;
  engine::Delegate<engine::Collider2D*> m_OnTriggerEnter;
  engine::Delegate<engine::Collider2D*> m_OnTriggerExit;
  engine::Vector3 m_OnDragOffset;  // screen units added to the pointer
  bool m_IsRotatingToSnapAngle = false;
  bool m_DoRotationOnEndDrag = false;
  float m_RotationOnEndDrag = 0;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override { DoMouseUp(); }
  virtual void OnItemTriggerEnter(engine::Collider2D* other);
  virtual void OnItemTriggerExit(engine::Collider2D* other);
  // progress / stayTime: 0 for any positive stayTime.
  virtual float GetProgress(float stayTime) const { return progress / stayTime; }
  // The next release does nothing.
  virtual void ReleaseItem() { IS_DRAGGING = false; }

  void DoMouseUp();
  // Ends a press that is still held without a release: its feedback stops
  // and the next drag frames and release do nothing.
  void EndHeldPress();
  void CheckRotateToSnapAngle() { CheckReturnToBase(snapToBaseRot, m_WaitTimeToSnapBaseRot); }
  void StartRotateToSnapAngle() { StartReturnToBase(); }
  void StopRotateToSnapAngle() { StopReturnToBase(); }

  engine::Vector3 OriginalScale() const { return originalScale; }
  float ZValue() const { return zValue; }
  float DistanceStretch() const { return distanceStretch; }
  engine::Quaternion StartRot() const { return startRot; }

  static void Reflect(engine::TypeBuilder<PluckItem>& t);

 protected:
  engine::Script& FeedbackOwner() override { return *this; }
  engine::tween::Tween MakeReturnTween() override;
  void SetReturning(bool returning) override { m_IsRotatingToSnapAngle = returning; }

 private:
  engine::Vector3 TouchPoint() const;
  void Face(engine::Vector3 p);
};

}  // namespace game
