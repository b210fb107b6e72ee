/*
 * Moves the object with the mouse, plays actions on touches and brings the object back into view
 * after release. OnMouseDown stores the pointer's screen offset in mousePosition and OnMouseDrag
 * subtracts it. OnMouseUp calls ReturnToScreenWithAnimation, which works out a target from the
 * bounds and margins and hands it to AnimateReturn. Touches take a separate path, through the
 * callback that Start puts on m_DragHitCollider to M_OnTriggerEnter.
 */
#include "mechanics/DragObjectExecuteDragMultiItem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "mechanics/DraggableItemWithoutSequence.h"
#include "sequence/DraggableItem.h"
#include "sequence/KeepOnScreen.h"

namespace game {

using engine::Vector3;

void DragObjectExecuteDragMultiItem::Awake() {
  mainCamera = engine::Camera::main();
  objectRenderer = GetComponent<engine::Renderer>();
  objectCollider2D = GetComponent<engine::Collider2D>();
  // Without a renderer the flag is cleared, so KeptBounds is not asked to use one that is null.
  if (!objectRenderer) useRendererBounds = false;
}

void DragObjectExecuteDragMultiItem::Start() {
  if (!m_DragHitCollider) return;
  engine::Ref<DragObjectExecuteDragMultiItem> self = this;
  m_DragHitCollider->m_OnTriggerEnter = [self](engine::Collider2D* c) {
    if (self) self->M_OnTriggerEnter(c);
  };
  m_DragHitCollider->m_OnTriggerExit = [self](engine::Collider2D* c) {
    if (self) self->M_OnTriggerExit(c);
  };
}

void DragObjectExecuteDragMultiItem::OnMouseDown() {
  engine::Camera* cam = mainCamera ? mainCamera.get() : engine::Camera::main();
  // Screen offset from the object to the pointer: pressing at x 300 with the object at 280 stores
  // 20, so moving the pointer to 350 puts the object at 330 instead of right under the pointer.
  // The z part carries the object's depth through to OnMouseDrag.
  if (cam) mousePosition = engine::Input::mousePosition() - cam->WorldToScreenPoint(transform()->position());
  StartActions(m_TweenOnStartDrag);
}

void DragObjectExecuteDragMultiItem::OnMouseDrag() {
  engine::Camera* cam = mainCamera ? mainCamera.get() : engine::Camera::main();
  if (!cam) return;
  transform()->SetPosition(cam->ScreenToWorldPoint(engine::Input::mousePosition() - mousePosition));
}

void DragObjectExecuteDragMultiItem::OnMouseUp() {
  StartActions(m_TweenOnEndDrag);
  ReturnToScreenWithAnimation();
}

void DragObjectExecuteDragMultiItem::M_OnTriggerEnter(engine::Collider2D* collider) {
  StartActions(m_DefaultTweenOnTrigger);
  // A touch by a listed object (its collider on it or below it) runs that
  // object's own actions.
  m_CurrentItemTweens.clear();
  if (collider) {
    auto* toucher = collider->GetComponentInParent<DraggableItemWithoutSequence>();
    // Stops at the end of the shorter list, so an object with no matching holder has no actions of
    // its own. The first match wins if an object is listed twice.
    for (size_t i = 0; toucher && i < m_ListDragMultiItem.size() && i < m_ActionsHolder.size(); ++i) {
      if (m_ListDragMultiItem[i].get() != toucher) continue;
      auto a = HolderActions(m_ActionsHolder[i].get());
      m_CurrentItemTweens.assign(a.begin(), a.end());
      break;
    }
  }
  RunTweenOnTrigger();
}

void DragObjectExecuteDragMultiItem::ReturnToScreenWithAnimation() {
  // Blocks a second return while one is running. As ACTIVE must be true to get past here,
  // AnimateReturn can simply set it back to true at its end.
  if (isReturning || !ACTIVE) return;
  std::optional<engine::Bounds> b = KeptBounds(useRendererBounds, objectRenderer.get(), objectCollider2D.get());
  if (!b) return;
  engine::Camera* cam = mainCamera ? mainCamera.get() : engine::Camera::main();
  if (!cam) return;
  ScreenMargins margins{leftPadding, rightPadding, topPadding, bottomPadding, m_BottomBannerHeight};
  std::optional<Vector3> target = OnScreenTarget(*cam, *b, transform()->position(), margins);
  if (!target) return;
  StartCoroutine(AnimateReturn(*target));
}

engine::Routine DragObjectExecuteDragMultiItem::AnimateReturn(Vector3 target) {
  isReturning = true;
  ACTIVE = false;  // no second push meanwhile
  Vector3 from = transform()->position();
  float elapsed = 0;
  // A duration of 0 or less skips the loop and jumps to the target. Otherwise 0.25 s into a 0.5 s
  // return reads the curve at 0.5. The result is clamped, so a curve that overshoots cannot carry
  // the object past the target.
  while (returnDuration > 0) {
    elapsed += engine::Time::deltaTime;
    if (elapsed >= returnDuration) break;
    float f = std::clamp(returnCurve.Evaluate(std::clamp(elapsed / returnDuration, 0.f, 1.f)), 0.f, 1.f);
    transform()->SetPosition(from + (target - from) * f);
    co_await engine::NextFrame{};
  }
  // The loop breaks before it applies the final position, so the exact target is set here.
  transform()->SetPosition(target);
  isReturning = false;
  ACTIVE = true;
}

void DragObjectExecuteDragMultiItem::Reflect(engine::TypeBuilder<DragObjectExecuteDragMultiItem>& t) {
  t.Field("m_DragHitCollider", &DragObjectExecuteDragMultiItem::m_DragHitCollider)
      .Field("m_ListDragMultiItem", &DragObjectExecuteDragMultiItem::m_ListDragMultiItem)
      .Field("m_ActionsHolder", &DragObjectExecuteDragMultiItem::m_ActionsHolder)
      .Field("m_DefaultTweenOnTrigger", &DragObjectExecuteDragMultiItem::m_DefaultTweenOnTrigger)
      .Field("m_TweenOnStartDrag", &DragObjectExecuteDragMultiItem::m_TweenOnStartDrag)
      .Field("m_TweenOnEndDrag", &DragObjectExecuteDragMultiItem::m_TweenOnEndDrag)
      .Field("rightPadding", &DragObjectExecuteDragMultiItem::rightPadding)
      .Field("leftPadding", &DragObjectExecuteDragMultiItem::leftPadding)
      .Field("topPadding", &DragObjectExecuteDragMultiItem::topPadding)
      .Field("bottomPadding", &DragObjectExecuteDragMultiItem::bottomPadding)
      .Field("useRendererBounds", &DragObjectExecuteDragMultiItem::useRendererBounds)
      .Field("returnDuration", &DragObjectExecuteDragMultiItem::returnDuration)
      .Field("returnCurve", &DragObjectExecuteDragMultiItem::returnCurve)
      .Field("m_BottomBannerHeight", &DragObjectExecuteDragMultiItem::m_BottomBannerHeight);
}

ENGINE_REGISTER(DragObjectExecuteDragMultiItem)

}  // namespace game
