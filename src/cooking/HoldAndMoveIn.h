#pragma once
// An interactive step filled by moving an item inside a zone: while the
// player drags the item inside the zone collider at m_DragThreshold units
// per second or faster, each physics step adds its length to the time moved.
// After m_ProgressTime seconds of movement (summed across entries) the
// progress is complete and the done actions start; the step ends on the next
// release of the item, or at once with m_ForceDoneByProgress. The item moves
// once per drawn frame, so its speed is measured once per frame: the further
// physics steps of a slow frame keep that speed.
#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class Collider2D;
}

namespace game {

class CookingProgress;
class DraggableItem;

class HoldAndMoveIn : public InteractiveItem {
  ENGINE_OBJECT(HoldAndMoveIn, InteractiveItem)
 public:
  engine::Ref<DraggableItem> m_Dragitem;
  engine::Ref<CookingProgress> m_CookingProgress;  // found or added on this object at wake when unset
  engine::Ref<engine::Collider2D> m_DragCollider;  // the zone
  bool m_ForceDoneByProgress = false;
  bool m_InDragZone = false;
  float m_ProgressTime = 2;      // seconds of movement needed
  float m_CurrentProgress = 0;   // seconds moved so far
  float m_DragThreshold = 1;     // world units per second that count as moving
  engine::Vector2 m_LastPos;
  float m_DragVelocity = 0;      // last measured speed, units per second
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDoneProgress;

  // Subscribes to the item's contacts and drags (added; other subscribers
  // stay) and finds or adds the progress.
  void Awake() override;
  void OnDestroy() override;
  // Waits one frame and plays the base action; the step then waits.
  engine::Routine IETween() override;
  void FixedUpdate() override;
  void OnDragTriggerEnter(engine::Collider2D* c);
  void OnDragTriggerExit(engine::Collider2D* c);
  void OnStartDrag(DraggableItem* item);
  // Ends the step when it runs, is shown and its progress is complete.
  void OnEndDrag(DraggableItem* item);
  // Reports the end once; later calls do nothing.
  void OnEndInterativeTask() override;

  static void Reflect(engine::TypeBuilder<HoldAndMoveIn>& t);

 private:
  void AddProgress(float seconds);
  bool m_Ended = false;
  int64_t m_MeasuredFrame = -1;  // the frame of the last speed measure
  double m_MeasuredAt = 0;       // its physics time
  engine::DelegateHandle m_HEnter, m_HExit, m_HStart, m_HEnd;
};

}  // namespace game
