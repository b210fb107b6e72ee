#pragma once
// One drag of the roll ice cream game: the object the player carries, the
// collider it must be dropped on, and the template-bound event (a
// controller operation) that a drop on that collider runs, once per drag,
// while the item is active in the current phase.
#include <functional>

#include "engine/core/Delegate.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Events.h"
#include "engine/core/Script.h"

namespace engine {
class Collider2D;
}

namespace game {

class RollCreamDraggableItem;

enum class RollCreamActionType {
  Ingredient_BlueBerry = 0,
  Ingredient_Kiwi = 1,
  Ingredient_DragonFruit = 2,
  Ingredient_Banana = 3,
  Ingredient_Watermelon = 4,
  Ingredient_Mango = 5,
  IcecreamKnife_Mix = 6,
  IcecreamKnife_Blend = 7,
  IcecreamKnife_Cut = 8,
  IcecreamKnife_Roll = 9,
  Milk = 10,
  PickCream = 11,
  ToppingCandy = 12,
  ToppingWaffle = 13,
  ToppingWaffleRoll = 14,
  ToppingStrawBerry = 15,
  ToppingCream = 16
};
ENGINE_ENUM(RollCreamActionType, {RollCreamActionType::Ingredient_BlueBerry, "Ingredient_BlueBerry"},
            {RollCreamActionType::Ingredient_Kiwi, "Ingredient_Kiwi"},
            {RollCreamActionType::Ingredient_DragonFruit, "Ingredient_DragonFruit"},
            {RollCreamActionType::Ingredient_Banana, "Ingredient_Banana"},
            {RollCreamActionType::Ingredient_Watermelon, "Ingredient_Watermelon"},
            {RollCreamActionType::Ingredient_Mango, "Ingredient_Mango"},
            {RollCreamActionType::IcecreamKnife_Mix, "IcecreamKnife_Mix"},
            {RollCreamActionType::IcecreamKnife_Blend, "IcecreamKnife_Blend"},
            {RollCreamActionType::IcecreamKnife_Cut, "IcecreamKnife_Cut"},
            {RollCreamActionType::IcecreamKnife_Roll, "IcecreamKnife_Roll"}, {RollCreamActionType::Milk, "Milk"},
            {RollCreamActionType::PickCream, "PickCream"}, {RollCreamActionType::ToppingCandy, "ToppingCandy"},
            {RollCreamActionType::ToppingWaffle, "ToppingWaffle"},
            {RollCreamActionType::ToppingWaffleRoll, "ToppingWaffleRoll"},
            {RollCreamActionType::ToppingStrawBerry, "ToppingStrawBerry"},
            {RollCreamActionType::ToppingCream, "ToppingCream"})

class RollCreamDragItem : public engine::Script {
  ENGINE_OBJECT(RollCreamDragItem, engine::Script)
 public:
  bool ACTIVE = false;  // active in the current phase
  RollCreamActionType m_ActionType = RollCreamActionType::Ingredient_BlueBerry;
  engine::Ref<RollCreamDraggableItem> m_DragItem;  // the carried object
  engine::Ref<engine::Collider2D> m_Collider;      // the drop target
  bool m_DisableItemOnAction = false;              // hide the carried object after its action
  std::function<void(RollCreamActionType)> onDoAction;
  engine::EventList m_Event;  // the controller operation of the item's phase
  bool m_Holding = false;         // the carried object touches the target
  bool m_OnDoingAction = false;   // the action ran in this drag

  // Subscribes to the carried object's contacts and drags.
  void Awake() override;
  void OnDestroy() override;
  // Runs the action once per drag while ACTIVE: the carried object's FX
  // shrink, onDoAction, m_Event, then the object is hidden when asked.
  void DoAction();
  void DoActive();
  void DoInactive();
  void OnItemTriggerEnter(engine::Collider2D* other);
  void OnItemTriggerExit(engine::Collider2D* other);
  void OnItemStartDrag(RollCreamDraggableItem* item);
  void OnItemEndDrag(RollCreamDraggableItem* item);

  static void Reflect(engine::TypeBuilder<RollCreamDragItem>& t);

 private:
  engine::DelegateHandle m_HEnter, m_HExit, m_HStart, m_HEnd;
};

}  // namespace game
