#pragma once
// A floating button the player can drag; on release it docks to the nearest
// edge of its parent over 0.25 s of unscaled time. A tap (not a drag) raises
// m_OnClick. Positions are anchored positions with the parent's centre as
// origin.
#include <functional>

#include "engine/core/Script.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/core/RectTransform.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class DragableUI : public engine::Script,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IPointerClickHandler {
  ENGINE_OBJECT(DragableUI, engine::Script)
 public:
  std::function<void()> m_OnClick;
  engine::Ref<engine::RectTransform> popupTransform, canvasTR;
  engine::Vector2 halfSize;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool isPopupBeingDragged = false;
  engine::Vector2 normalizedPosition;
  engine::Coroutine moveToPosCoroutine;

  // Where a button of half size `half` at `pos` in a parent of `size` docks:
  // to the nearer side pair's nearer edge (top or bottom on a tie between the
  // pairs; right or top on a tie inside a pair), clamped inside the parent.
  static engine::Vector2 DockPosition(engine::Vector2 size, engine::Vector2 pos, engine::Vector2 half);

  void Awake() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  // Docks from the current place, or at once from the last docked place.
  void UpdatePosition(bool immediately);

  static void Reflect(engine::TypeBuilder<DragableUI>& t);

 private:
  engine::Routine MoveToPos(engine::Vector2 target);
};

}  // namespace game
