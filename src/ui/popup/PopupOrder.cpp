/*
 * Turns a named layer plus an offset into a canvas's sorting order. This happens at Start and at
 * explicit UpdateOrder calls, so a later change of either value has no effect until UpdateOrder
 * runs again.
 */
#include "ui/popup/PopupOrder.h"

#include "engine/core/Serialize.h"

namespace game {

ENGINE_ENUM(PopupOrder, {PopupOrder::FullScreen, "FullScreen"}, {PopupOrder::UIHeader, "UIHeader"},
            {PopupOrder::Transparent, "Transparent"}, {PopupOrder::TransparentInfo, "TransparentInfo"},
            {PopupOrder::TransparentInfo2, "TransparentInfo2"}, {PopupOrder::TransparentInfo3, "TransparentInfo3"},
            {PopupOrder::Noti, "Noti"}, {PopupOrder::Loading, "Loading"},
            {PopupOrder::TransparentInfo4, "TransparentInfo4"})

void PopupOrderController::UpdateOrder() {
  // An assigned canvas wins; otherwise the one found here is kept for later calls.
  if (!m_Canvas) m_Canvas = GetComponent<engine::Canvas>();
  // TransparentInfo (450) with offset 5 gives 455; an offset of 50 would reach TransparentInfo2
  // (500).
  if (m_Canvas) m_Canvas->sortingOrder = static_cast<int>(m_PopupOrder) + m_Offset;
}

void PopupOrderController::Reflect(engine::TypeBuilder<PopupOrderController>& t) {
  t.Field("m_PopupOrder", &PopupOrderController::m_PopupOrder)
      .Field("m_Offset", &PopupOrderController::m_Offset)
      .Field("m_Canvas", &PopupOrderController::m_Canvas)
      .Field("m_IsDontRequirePopupBG", &PopupOrderController::m_IsDontRequirePopupBG)
      .Method("UpdateOrder", &PopupOrderController::UpdateOrder);
}

ENGINE_REGISTER(PopupOrderController)

}  // namespace game
