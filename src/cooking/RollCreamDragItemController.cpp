/*
 * Decides which drag items respond in each phase of an order. LoadActiveAction switches off the
 * previous set, builds a new one from the phase and the controller's current order, and calls
 * DoActive on its items, which also marks their carried objects as in use. That mark comes back at
 * drop time: the callback installed in Awake receives true for an object that is not in use and
 * passes the request to the controller.
 */
#include "cooking/RollCreamDragItemController.h"

#include "cooking/RollCreamController.h"
#include "cooking/RollCreamDragItem.h"
#include "cooking/RollCreamDraggableItem.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

void RollCreamDragItemController::Awake() {
  engine::Ref<RollCreamDragItemController> self = this;
  // All eight phase lists are covered, not just the active one, because the drops that matter here
  // come from items outside the current phase.
  for (auto* list : {&m_ListDragPhaseDropIngredient, &m_ListDragPhaseMixCream, &m_ListDragPhasePourMilk,
                     &m_ListDragPhaseMixMilk, &m_ListDragPhaseCutCream, &m_ListDragPhaseRollCream,
                     &m_ListDragPhasePickCream, &m_ListDragPhasePickTopping}) {
    for (auto& item : *list)
      if (item && item->m_DragItem)
        item->m_DragItem->_showSadEmojiOnEndDrag = [self](bool isShow) {
          if (self) self->CheckShowSadEmojiOnEndDrag(isShow);
        };
  }
  // A wrong count is logged and the game goes on; LoadActiveAction checks the list size before it
  // reads a topping.
  if (m_ListDragPhasePickTopping.size() != kToppingCount)
    SimpleLog::LogError("RollCreamDragItemController on '" + GetName() + "': m_ListDragPhasePickTopping holds " +
                        std::to_string(m_ListDragPhasePickTopping.size()) +
                        " items, not 5; the missing toppings cannot be added");
}

void RollCreamDragItemController::RemoveActiveAction() {
  if (!m_ListActiveDragItem || m_ListActiveDragItem->empty()) return;
  for (auto& item : *m_ListActiveDragItem)
    if (item) item->DoInactive();
  // Emptying the list affects a copy, so the phase lists keep their items for the next order.
  m_ListActiveDragItem = ItemList{};
}

void RollCreamDragItemController::LoadActiveAction(RollCreamPhase phase) {
  // The old set must go first: an item present in both the old and the new list would otherwise be
  // switched on and then off again.
  RemoveActiveAction();
  const CupCreamModel* order = m_RollCreamController ? m_RollCreamController->m_CurrentCreamModel.get() : nullptr;
  switch (phase) {
    case RollCreamPhase::DropIngredient: {
      m_ListActiveDragItem = ItemList{};
      const ItemList& fruit = m_ListDragPhaseDropIngredient;
      size_t f = order ? static_cast<size_t>(order->m_CreamType) : 0;
      // The flavour is used as an index into the fruit list, and one without an entry falls back
      // to the first fruit. With four fruits, flavour 2 picks fruit[2], while flavour 5 picks
      // fruit[0]. A missing order also gives index 0.
      if (f >= fruit.size()) f = 0;
      if (!fruit.empty()) m_ListActiveDragItem->push_back(fruit[f]);
      break;
    }
    case RollCreamPhase::MixCream: m_ListActiveDragItem = m_ListDragPhaseMixCream; break;
    case RollCreamPhase::PourMilk: m_ListActiveDragItem = m_ListDragPhasePourMilk; break;
    case RollCreamPhase::MixMilk: m_ListActiveDragItem = m_ListDragPhaseMixMilk; break;
    case RollCreamPhase::CutCream: m_ListActiveDragItem = m_ListDragPhaseCutCream; break;
    case RollCreamPhase::RollCream: m_ListActiveDragItem = m_ListDragPhaseRollCream; break;
    case RollCreamPhase::PickCream: m_ListActiveDragItem = m_ListDragPhasePickCream; break;
    case RollCreamPhase::PickTopping: {
      m_ListActiveDragItem = ItemList{};
      if (!order) break;
      // The flags must stand in the same order as m_ListDragPhasePickTopping, since position is
      // the sole link between them. An order with waffle and strawberry sets entries 1 and 3, so
      // toppings[1] and toppings[3] become active.
      const bool wanted[kToppingCount] = {order->m_ToppingCandy, order->m_ToppingWaffle, order->m_ToppingWaffleRoll,
                                          order->m_ToppingStrawBerry, order->m_ToppingWhippedCream};
      const ItemList& toppings = m_ListDragPhasePickTopping;
      for (size_t i = 0; i < kToppingCount; ++i)
        if (wanted[i] && i < toppings.size()) m_ListActiveDragItem->push_back(toppings[i]);
      break;
    }
    case RollCreamPhase::CreamBase:
    // These phases have nothing to drag, so there is no list at all and ActiveCount gives 0.
    case RollCreamPhase::Done: m_ListActiveDragItem.reset(); break;
  }
  if (!m_ListActiveDragItem) return;
  for (auto& item : *m_ListActiveDragItem)
    if (item) item->DoActive();
}

void RollCreamDragItemController::CheckShowSadEmojiOnEndDrag(bool isShow) {
  // An in-use item that misses its target passes false, so it causes no sad reaction here.
  if (isShow && m_RollCreamController) m_RollCreamController->ShowEmojiFail();
}

void RollCreamDragItemController::Reflect(engine::TypeBuilder<RollCreamDragItemController>& t) {
  t.Field("m_RollCreamController", &RollCreamDragItemController::m_RollCreamController);
  t.Field("m_ListDragPhaseDropIngredient", &RollCreamDragItemController::m_ListDragPhaseDropIngredient);
  t.Field("m_ListDragPhaseMixCream", &RollCreamDragItemController::m_ListDragPhaseMixCream);
  t.Field("m_ListDragPhasePourMilk", &RollCreamDragItemController::m_ListDragPhasePourMilk);
  t.Field("m_ListDragPhaseMixMilk", &RollCreamDragItemController::m_ListDragPhaseMixMilk);
  t.Field("m_ListDragPhaseCutCream", &RollCreamDragItemController::m_ListDragPhaseCutCream);
  t.Field("m_ListDragPhaseRollCream", &RollCreamDragItemController::m_ListDragPhaseRollCream);
  t.Field("m_ListDragPhasePickCream", &RollCreamDragItemController::m_ListDragPhasePickCream);
  t.Field("m_ListDragPhasePickTopping", &RollCreamDragItemController::m_ListDragPhasePickTopping);
}

ENGINE_REGISTER(RollCreamDragItemController)

}  // namespace game
