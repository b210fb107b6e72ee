#pragma once
// A step object that is itself dragged freely and runs actions whenever its
// hit collider touches something; released partly off screen it eases back
// inside. It never ends by itself.
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "mechanics/DragStep.h"

namespace engine {
class Camera;
class Collider2D;
class Renderer;
}  // namespace engine

namespace game {

class Collider2DController;
class DraggableItemWithoutSequence;

class DragObjectExecuteDragMultiItem : public DragStep {
  ENGINE_OBJECT(DragObjectExecuteDragMultiItem, DragStep)
 public:
  engine::Ref<Collider2DController> m_DragHitCollider;
  std::vector<engine::Ref<DraggableItemWithoutSequence>> m_ListDragMultiItem;
  std::vector<engine::Ref<engine::GameObject>> m_ActionsHolder;  // holder i belongs to object i
  std::vector<engine::Ref<TweenEventModel>> m_CurrentItemTweens;
  std::vector<engine::Ref<TweenEventModel>> m_DefaultTweenOnTrigger;
  std::vector<engine::Ref<TweenEventModel>> m_TweenOnStartDrag, m_TweenOnEndDrag;
  engine::Vector3 mousePosition;
  float rightPadding = 0, leftPadding = 0, topPadding = 0, bottomPadding = 0;
  bool useRendererBounds = true;
  float returnDuration = 0.5f;
  engine::AnimationCurve returnCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float m_BottomBannerHeight = 168;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Renderer> objectRenderer;
  engine::Ref<engine::Collider2D> objectCollider2D;
  bool isReturning = false;

  void Awake() override;
  void Start() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void M_OnTriggerEnter(engine::Collider2D* collider);
  void M_OnTriggerExit(engine::Collider2D*) {}
  void RunTweenOnTrigger() { StartActions(m_CurrentItemTweens); }
  void ReturnToScreenWithAnimation();

  static void Reflect(engine::TypeBuilder<DragObjectExecuteDragMultiItem>& t);

 private:
  engine::Routine AnimateReturn(engine::Vector3 target);
};

}  // namespace game
