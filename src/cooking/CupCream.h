#pragma once
// A cup of the roll ice cream game: slots for the rolled pieces (shown in
// list order) and five topping objects. It shows an order (its model): the
// working cup fills up as the player adds pieces and toppings; the order
// cup and the shelf cups show the finished order at once.
#include <functional>
#include <memory>
#include <vector>

#include "cooking/CupCreamModel.h"
#include "engine/core/Script.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class CupCream : public engine::Script {
  ENGINE_OBJECT(CupCream, engine::Script)
 public:
  static constexpr float kSlideTime = 1.f;   // scaled seconds, each way
  static constexpr float kSlideOutX = -10.f;  // local x of the cup while out

  std::shared_ptr<CupCreamModel> m_Model;
  engine::Ref<engine::GameObject> m_Cup;  // slides out at the hand-over
  int m_CurrentRollCount = 0;
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListRollCream;  // piece slots
  std::vector<std::shared_ptr<engine::Sprite>> m_ListRollCreamSprite;  // by flavour
  engine::Ref<engine::GameObject> m_ToppingCandy;
  engine::Ref<engine::GameObject> m_ToppingWaffle;
  engine::Ref<engine::GameObject> m_ToppingWaffleRoll;
  engine::Ref<engine::GameObject> m_ToppingStrawBerry;
  engine::Ref<engine::GameObject> m_ToppingWhippedCream;

  // Keeps the model and gives every slot the model's flavour sprite.
  void ApplyCupCreamModel(std::shared_ptr<CupCreamModel> model);
  // Every slot takes the flavour's sprite (a flavour without one in the
  // list is logged and changes nothing); shows or hides nothing.
  void ApplyCreamType(RollCreamType type);
  // Hides every slot and topping; no pieces counted.
  void ClearCup();
  void ClearRollCream();
  void ClearTopping();
  // Shows the next slot (nothing when every slot is shown).
  void AddRollCream();
  bool IsFullRoll() const;
  // Every slot shown.
  void ShowFullRollCream();
  // The order wants the topping and it is not shown yet.
  bool CanAddToppingCandy() const;
  bool CanAddToppingWaffle() const;
  bool CanAddToppingWaffleRoll() const;
  bool CanAddToppingStrawBerry() const;
  bool CanAddToppingWhippedCream() const;
  void AddToppingCandy();
  void AddToppingWaffle();
  void AddToppingWaffleRoll();
  void AddToppingStrawBerry();
  void AddToppingWhippedCream();
  // The finished order: flavour, every slot, the wanted toppings (nothing
  // without a model).
  void ShowDoneCream();
  // The cup slides to local x -10 in 1 s, is cleared, slides back to 0 in
  // 1 s (scaled), then `callback` runs.
  void MoveOutAndClear(std::function<void()> callback);

  static void Reflect(engine::TypeBuilder<CupCream>& t);
};

}  // namespace game
