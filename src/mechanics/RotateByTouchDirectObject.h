#pragma once
// The dial step: at each release of its dial it reads the dial's world z
// angle (0..360) and looks for a goal whose inclusive range holds it:
// m_Target first, then m_OtherTargets in order. On a hit the dial can snap
// to the goal's correctAngle, the on-done actions start, the success is
// reported and the task ends 0.05 s of scaled time later; on a miss the
// rest look comes back and the step waits. A second success is ignored.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Delegate.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class RotateByTouchDirectItem;

// One accepted range of dial angles (degrees, 0..360 as read back).
struct RotateGoal {
  float minAngle = 0;
  float maxAngle = 0;
  float correctAngle = 0;  // where the dial snaps on success
  bool Holds(float angle) const { return minAngle <= angle && angle <= maxAngle; }
  static void Reflect(engine::TypeBuilder<RotateGoal>& t);
};

class RotateByTouchDirectObject : public InteractiveItem {
  ENGINE_OBJECT(RotateByTouchDirectObject, InteractiveItem)
 public:
  static constexpr float kEndDelay = 0.05f;

  engine::Ref<RotateByTouchDirectItem> m_RotateItem;
  RotateGoal m_Target;
  std::vector<RotateGoal> m_OtherTargets;
  std::optional<RotateGoal> m_CurTarget;  // the goal reached
  bool m_Snap = false;
  bool m_SnapOnDone = true;
  engine::Ref<engine::SpriteRenderer> m_Sprite;
  engine::Ref<engine::SpriteRenderer> m_SpriteOnDrag;
  bool m_SpriteRevertOnDrop = true;
  engine::Ref<engine::GameObject> ActionsOnDoneHolder;
  engine::Ref<engine::GameObject> ActionsOnStartDrag;
  std::function<void()> onDone;
  std::function<void(bool)> m_OnDone;

  // Wires the step to its dial (added; other subscribers stay).
  void Start() override;
  engine::Routine IETween() override;
  void OnStartDrag(RotateByTouchDirectItem* item);
  // The release test.
  void OnEndDrag(RotateByTouchDirectItem* item);
  void SetDone();

  static void Reflect(engine::TypeBuilder<RotateByTouchDirectObject>& t);

 private:
  engine::DelegateHandle m_HStart, m_HEnd;
  bool m_Succeeded = false;
};

}  // namespace game
