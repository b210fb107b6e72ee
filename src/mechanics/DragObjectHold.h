#pragma once
// Hold on a target: the player keeps the dragged object on one target for a
// total time (the time adds up over several holds); the release after the
// time is reached, or a forced release then, completes the step.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "mechanics/DragStep.h"
#include "mechanics/HoldProgressSource.h"

namespace engine {
class AudioClip;
class Collider2D;
}  // namespace engine

namespace game {

class DraggableItem;

class DragObjectHold : public DragStep, public HoldProgressSource {
  ENGINE_OBJECT(DragObjectHold, DragStep)
 public:
  static constexpr float kFullProgressShare = 0.9f;  // progress reads 1 at 90 % of the time

  engine::Ref<DraggableItem> m_DragItem;
  engine::Ref<engine::Collider2D> m_Target;
  bool m_SnapOnDone = false;
  bool m_ReleaseOnDone = false;
  bool m_IsDrag = false;
  bool m_IsTrigger = false;
  bool isDone = false;
  std::shared_ptr<engine::AudioClip> m_Audio;
  engine::Ref<engine::GameObject> ActionsOnDoneHolder;
  float curTime = 0;
  float totalTime = 4;
  float percentProgress = 0;
  bool m_FirstHold = false;
  std::vector<engine::Ref<TweenEventModel>> m_TweenOnFirstHold;
  std::function<void()> m_OnDragTriggerEnter;
  std::function<void()> m_OnDragTriggerExit;
  std::function<void(bool)> OnDone;

  void Awake() override;
  // Wires the item (handlers added) and makes it draggable already now.
  void Start() override;
  void FixedUpdate() override;
  float GetProgress() override;
  float GetRealProgress() override;
  bool IsHoldActive() const override { return ACTIVE; }
  void AssignHoldCallbacks(std::function<void()> onTriggerEnter, std::function<void()> onTriggerExit) override {
    m_OnDragTriggerEnter = std::move(onTriggerEnter);
    m_OnDragTriggerExit = std::move(onTriggerExit);
  }
  void ExecuteAction();
  void OnStartDrag(DraggableItem* item);
  void OnEndDrag(DraggableItem* item);
  void OnObjectTriggerEnter(engine::Collider2D* collider);
  void OnObjectExitEnter(engine::Collider2D* collider);
  void SetDone();

  static void Reflect(engine::TypeBuilder<DragObjectHold>& t);

 private:
  void StopLoop();
};

}  // namespace game
