#pragma once
// The milk mixer of the roll ice cream game: while armed and the mixing
// tool is inside the stirring zone, the mixing animation (the make-cream
// skeleton) runs only while the tool moves at m_DragThreshold world units
// per second or faster, with its loop sound; otherwise it stands still.
//
// The speed is measured once a frame, at its first physics step, over the
// physics time since the last measurement: the tool moves in frame steps,
// so a second physics step in the same frame would see it standing still.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace engine {
class AudioClip;
class Collider2D;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class RollCreamDraggableItem;

class RollCreamMixMilk : public engine::Script {
  ENGINE_OBJECT(RollCreamMixMilk, engine::Script)
 public:
  bool ACTIVE = false;
  engine::Ref<engine::Collider2D> m_DragCollider;         // the stirring zone
  engine::Ref<RollCreamDraggableItem> m_Dragitem;         // the mixing tool
  engine::Ref<engine::SkeletonAnimation> m_AnimMixMilk;   // its time scale is driven
  std::shared_ptr<engine::AudioClip> m_SoundMixMilk;      // looped while stirring
  bool m_InDragZone = false;
  float m_DragThreshold = 1;  // world units per second
  engine::Vector2 m_LastPos;
  float m_DragVelocity = 0;

  void Awake() override;
  void OnDestroy() override;
  void StartActive();
  // The phase is over: disarmed, animation at full speed, loop stopped.
  void OnDonePhase();
  void DoProgress();
  void StopProgress();
  void FixedUpdate() override;
  void CheckDraggingInZone();

  static void Reflect(engine::TypeBuilder<RollCreamMixMilk>& t);

 private:
  void OnToolTriggerEnter(engine::Collider2D* other);
  void OnToolTriggerExit(engine::Collider2D* other);
  void OnToolEndDrag();
  engine::Vector2 ToolPos() const;
  int64_t m_MeasuredFrame = -1;
  int m_StepsSinceMeasure = 0;
  engine::DelegateHandle m_HEnter, m_HExit, m_HStart, m_HEnd;
};

}  // namespace game
