#pragma once
// The roll ice cream order: its flavour and the toppings it wants. One model
// per order, shared by the controller and the cups that show it.
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"

namespace game {

// The flavour; also the index into every per-flavour sprite list.
enum class RollCreamType { BlueBerry = 0, Kiwi = 1, DragonFruit = 2, Banana = 3, Watermelon = 4, Mango = 5 };
ENGINE_ENUM(RollCreamType, {RollCreamType::BlueBerry, "BlueBerry"}, {RollCreamType::Kiwi, "Kiwi"},
            {RollCreamType::DragonFruit, "DragonFruit"}, {RollCreamType::Banana, "Banana"},
            {RollCreamType::Watermelon, "Watermelon"}, {RollCreamType::Mango, "Mango"})
inline constexpr int kRollCreamTypeCount = 6;

// The ten phases of one order, in play order.
enum class RollCreamPhase {
  CreamBase = 0,
  DropIngredient = 1,
  MixCream = 2,
  PourMilk = 3,
  MixMilk = 4,
  CutCream = 5,
  RollCream = 6,
  PickCream = 7,
  PickTopping = 8,
  Done = 9
};
ENGINE_ENUM(RollCreamPhase, {RollCreamPhase::CreamBase, "CreamBase"}, {RollCreamPhase::DropIngredient, "DropIngredient"},
            {RollCreamPhase::MixCream, "MixCream"}, {RollCreamPhase::PourMilk, "PourMilk"},
            {RollCreamPhase::MixMilk, "MixMilk"}, {RollCreamPhase::CutCream, "CutCream"},
            {RollCreamPhase::RollCream, "RollCream"}, {RollCreamPhase::PickCream, "PickCream"},
            {RollCreamPhase::PickTopping, "PickTopping"}, {RollCreamPhase::Done, "Done"})

class CupCreamModel {
 public:
  RollCreamType m_CreamType = RollCreamType::Banana;
  bool m_ToppingCandy = false;
  bool m_ToppingWaffle = false;
  bool m_ToppingWaffleRoll = false;
  bool m_ToppingStrawBerry = false;
  bool m_ToppingWhippedCream = false;

  // A new order from engine::Random: a uniform flavour 0..5, then each
  // topping (candy, waffle, waffle roll, strawberry, whipped cream) wanted
  // when a uniform value in [0, 1] is below 0.5.
  static std::shared_ptr<CupCreamModel> GetNewRandomCupCreamModel();
};

// The make-cream skin of a flavour: "melon" for Watermelon, otherwise the
// flavour's name in lower case ("blueberry", "dragonfruit", ...).
std::string RollCreamSkinName(RollCreamType type);

}  // namespace game
