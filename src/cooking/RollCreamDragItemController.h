#pragma once
// Keeps the drag items of each roll ice cream phase and switches on those
// of the current phase: the fruit of the order's flavour, the phase's own
// list, or the toppings the order wants. A drop of an item that is not in
// use asks the controller for the customer's sad reaction.
#include <optional>
#include <vector>

#include "cooking/CupCreamModel.h"
#include "engine/core/Script.h"

namespace game {

class RollCreamController;
class RollCreamDragItem;

class RollCreamDragItemController : public engine::Script {
  ENGINE_OBJECT(RollCreamDragItemController, engine::Script)
 public:
  using ItemList = std::vector<engine::Ref<RollCreamDragItem>>;
  static constexpr size_t kToppingCount = 5;  // candy, waffle, waffle roll, strawberry, whipped cream

  engine::Ref<RollCreamController> m_RollCreamController;
  // The active items (a copy of the phase's list), or none.
  std::optional<ItemList> m_ListActiveDragItem;
  ItemList m_ListDragPhaseDropIngredient;  // by flavour
  ItemList m_ListDragPhaseMixCream;
  ItemList m_ListDragPhasePourMilk;
  ItemList m_ListDragPhaseMixMilk;
  ItemList m_ListDragPhaseCutCream;
  ItemList m_ListDragPhaseRollCream;
  ItemList m_ListDragPhasePickCream;
  ItemList m_ListDragPhasePickTopping;  // the five toppings

  // Every carried object of the phase lists reports its drops here.
  void Awake() override;
  // Unloads the active items, then activates the items of `phase` for the
  // controller's current order.
  void LoadActiveAction(RollCreamPhase phase);
  // Every active item inactive and not in use; the active list emptied.
  void RemoveActiveAction();
  // Asks for the sad reaction when `isShow`.
  void CheckShowSadEmojiOnEndDrag(bool isShow);
  void DoAction(int) {}
  // The number of active items.
  size_t ActiveCount() const { return m_ListActiveDragItem ? m_ListActiveDragItem->size() : 0; }

  static void Reflect(engine::TypeBuilder<RollCreamDragItemController>& t);
};

}  // namespace game
