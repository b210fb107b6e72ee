#pragma once
// An interactive step filled by stirring: while the player holds the stir
// tool, each physics step turns the rotate object a fraction of the signed
// angle from the tool to the pointer (capped and floored per step); the
// degrees turned fill the progress. Once m_ProgressAngle degrees are reached
// the emoji action plays, and the step ends (done actions, progress 1) at
// the next release of the tool, or at once with m_ReleaseOnDone. The step
// ends only once: a press and release after its end do nothing.
//
// StirTool sits on the tool's collider: a press reports m_OnStartDrag, a
// release m_OnEndDrag; it keeps the tool upright while its parent turns.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class AudioClip;
}

namespace game {

class CookingProgress;

class StirTool : public engine::Script {
  ENGINE_OBJECT(StirTool, engine::Script)
 public:
  engine::Delegate<> m_OnStartDrag;
  engine::Delegate<> m_OnEndDrag;

  void OnMouseDown() override { DoMouseDown(); }
  void OnMouseUp() override { DoMouseUp(); }
  // A press and a release for callers other than the pointer.
  void DoMouseDown() { m_OnStartDrag.Invoke(); }
  void DoMouseUp() { m_OnEndDrag.Invoke(); }
  // World rotation (0, 0, 0) every physics step.
  void FixedUpdate() override;

  static void Reflect(engine::TypeBuilder<StirTool>& t);
};

class StirObject : public InteractiveItem {
  ENGINE_OBJECT(StirObject, InteractiveItem)
 public:
  bool m_IsStiring = false;
  bool m_IsDoneProgress = false;
  bool m_ReleaseOnDone = false;
  engine::Ref<StirTool> m_StirTool;
  engine::Ref<engine::GameObject> m_RotateObj;
  std::shared_ptr<engine::AudioClip> m_SoundStir;   // looped while stirring (optional)
  engine::Ref<CookingProgress> m_CookingProgress;   // required
  engine::Ref<engine::GameObject> m_TweenOnDoneHolder;  // required
  engine::Ref<TweenEventModel> m_EmojiDone;         // optional
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenonDone;  // filled at wake
  float m_ProgressAngle = 1800;  // degrees in total
  float m_RotateLerpSpeed = 0.05f;
  float m_RotateMaxSpeed = 90;   // degrees per step, before the lerp factor
  float m_RotateMinSpeed = 0;
  float angleProgress = 0;       // degrees turned so far
  float angleOffset = 0;         // the last signed angle from tool to pointer

  // Subscribes to the tool and collects the done list.
  void Awake() override;
  void OnDestroy() override;
  // Shows the tool; the step then waits.
  engine::Routine IETween() override;
  void StartStir();
  void EndStir();
  void FixedUpdate() override;
  // Ends the step when the angle has been reached.
  void CheckProgress();
  // Progress 1, the done list, the end report; once only.
  void DoEndStir();

  static void Reflect(engine::TypeBuilder<StirObject>& t);

 private:
  void AddAngle(float degrees);
  bool m_Ended = false;
  engine::DelegateHandle m_HStart, m_HEnd;
};

}  // namespace game
