#pragma once
// Drag onto a target: the step waits until the player drops its draggable
// object on the target collider (or on one of the other targets), then
// snaps the object onto that target, starts its on-done actions, reports
// the success and, 0.05 s of scaled time later, ends its task.
// DragHoverObject is the same step without the initial-overlap check;
// DragRotateObject turns an object towards the pointer while it is dragged.
#include <functional>
#include <vector>

#include "engine/core/Delegate.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class Camera;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class DraggableItem;

// What DragObject and DragHoverObject share.
class DragOntoTarget : public InteractiveItem, public ConditionSource {
  ENGINE_OBJECT(DragOntoTarget, InteractiveItem)
 public:
  static constexpr float kEndDelay = 0.05f;

  engine::Ref<DraggableItem> m_DragItem;
  engine::Ref<engine::Collider2D> m_Target;
  std::vector<engine::Ref<engine::Collider2D>> m_OtherTargets;
  engine::Ref<engine::Collider2D> m_CurTarget;
  bool m_Snap = false;
  bool m_SnapOnDone = true;
  engine::Ref<engine::SpriteRenderer> m_Sprite;
  engine::Ref<engine::SpriteRenderer> m_SpriteOnDrag;
  bool m_SpriteRevertOnDrop = true;
  bool m_IsGoal = false;
  engine::Ref<engine::GameObject> ActionsOnDoneHolder;
  engine::Ref<engine::GameObject> ActionsOnStartDrag;
  // The step's own success report (hides InteractiveItem::onDone, which
  // takes the step and is invoked when the task ends).
  std::function<void()> onDone;
  std::function<void(bool)> m_OnDone;

  // Wires the step to its item's callbacks (added; other subscribers stay).
  void Start() override;
  engine::Routine IETween() override;
  void OnStartDrag(DraggableItem* item);
  void OnEndDrag(DraggableItem* item);
  void OnObjectTriggerEnter(engine::Collider2D* collider);
  void OnObjectExitEnter(engine::Collider2D* collider);
  void SetDone();
  void AssignConditionReport(std::function<void(bool)> report) override { m_OnDone = std::move(report); }

  static void Reflect(engine::TypeBuilder<DragOntoTarget>& t);

 protected:
  bool IsTarget(const engine::Collider2D* c) const;

 private:
  void Unwire();
  engine::DelegateHandle m_HStart, m_HEnd, m_HEnter, m_HExit;
};

class DragObject : public DragOntoTarget {
  ENGINE_OBJECT(DragObject, DragOntoTarget)
 public:
  bool m_CheckInitialOverlap = false;
  engine::Routine IETween() override;
  // Counts an object already lying on a target (world bounds overlap on
  // all three axes, touching included) as touching it.
  void CheckInitialOverlap();
  static void Reflect(engine::TypeBuilder<DragObject>& t);
};

class DragHoverObject : public DragOntoTarget {
  ENGINE_OBJECT(DragHoverObject, DragOntoTarget)
};

class DragRotateObject : public InteractiveItem {
  ENGINE_OBJECT(DragRotateObject, InteractiveItem)
 public:
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::GameObject> m_GO;
  float m_Offset = 0;  // degrees subtracted from the pointer angle
  bool isDoneInFirstTouch = false;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnTouch;

  void Start() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  static void Reflect(engine::TypeBuilder<DragRotateObject>& t);

 private:
  engine::Routine EndAfterTime();
  bool m_EndQueued = false;  // a second press does not end the step again
};

}  // namespace game
