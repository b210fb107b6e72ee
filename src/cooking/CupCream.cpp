/*
 * Shows an ice cream order on a cup by switching scene objects on and off. The model says which
 * flavour and toppings are wanted, while m_CurrentRollCount says how many piece slots are filled.
 * Pieces and toppings can be added one by one, or ShowDoneCream shows the whole order at once.
 * MoveOutAndClear empties the cup while it is slid away, ready for the next order.
 */
#include "cooking/CupCream.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

namespace tw = engine::tween;

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
// Asks for activeInHierarchy, so a topping under an inactive parent counts as not shown even when
// it is switched on itself.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
}  // namespace

// A null model is stored too: the sprites stay as they are, and the CanAdd checks then answer
// false.
void CupCream::ApplyCupCreamModel(std::shared_ptr<CupCreamModel> model) {
  m_Model = std::move(model);
  if (m_Model) ApplyCreamType(m_Model->m_CreamType);
}

void CupCream::ApplyCreamType(RollCreamType type) {
  // The flavour is the list index, so Mango (5) needs at least six sprites. A negative value turns
  // into a very large size_t and is caught by the same test.
  auto i = static_cast<size_t>(type);
  if (i >= m_ListRollCreamSprite.size()) {
    SimpleLog::LogError("CupCream on '" + GetName() + "': m_ListRollCreamSprite has no sprite for flavour " +
                        engine::EnumName(type, "?"));
    return;
  }
  for (auto& slot : m_ListRollCream)
    if (slot) slot->sprite = m_ListRollCreamSprite[i];
}

void CupCream::ClearCup() {
  ClearRollCream();
  ClearTopping();
}

void CupCream::ClearRollCream() {
  for (auto& slot : m_ListRollCream)
    if (slot) slot->gameObject()->SetActive(false);
  // Reset together with the slots, because AddRollCream uses the count as the index of the next
  // slot to show.
  m_CurrentRollCount = 0;
}

void CupCream::ClearTopping() {
  SetShown(m_ToppingCandy, false);
  SetShown(m_ToppingWaffle, false);
  SetShown(m_ToppingWaffleRoll, false);
  SetShown(m_ToppingStrawBerry, false);
  SetShown(m_ToppingWhippedCream, false);
}

// The count is also the next index: with three slots and a count of 2, slot 2 is shown, the count
// becomes 3 and further calls do nothing. An empty list entry shows nothing but is still counted,
// so the cup can become full.
void CupCream::AddRollCream() {
  if (m_CurrentRollCount >= static_cast<int>(m_ListRollCream.size())) return;
  if (auto& slot = m_ListRollCream[static_cast<size_t>(m_CurrentRollCount)]) slot->gameObject()->SetActive(true);
  ++m_CurrentRollCount;
}

// A cup without any slots is full from the start (0 >= 0).
bool CupCream::IsFullRoll() const { return m_CurrentRollCount >= static_cast<int>(m_ListRollCream.size()); }

void CupCream::ShowFullRollCream() {
  for (auto& slot : m_ListRollCream)
    if (slot) slot->gameObject()->SetActive(true);
  m_CurrentRollCount = static_cast<int>(m_ListRollCream.size());
}

bool CupCream::CanAddToppingCandy() const { return m_Model && m_Model->m_ToppingCandy && !Shown(m_ToppingCandy); }
bool CupCream::CanAddToppingWaffle() const { return m_Model && m_Model->m_ToppingWaffle && !Shown(m_ToppingWaffle); }
bool CupCream::CanAddToppingWaffleRoll() const {
  return m_Model && m_Model->m_ToppingWaffleRoll && !Shown(m_ToppingWaffleRoll);
}
bool CupCream::CanAddToppingStrawBerry() const {
  return m_Model && m_Model->m_ToppingStrawBerry && !Shown(m_ToppingStrawBerry);
}
bool CupCream::CanAddToppingWhippedCream() const {
  return m_Model && m_Model->m_ToppingWhippedCream && !Shown(m_ToppingWhippedCream);
}

void CupCream::AddToppingCandy() { SetShown(m_ToppingCandy, true); }
void CupCream::AddToppingWaffle() { SetShown(m_ToppingWaffle, true); }
void CupCream::AddToppingWaffleRoll() { SetShown(m_ToppingWaffleRoll, true); }
void CupCream::AddToppingStrawBerry() { SetShown(m_ToppingStrawBerry, true); }
void CupCream::AddToppingWhippedCream() { SetShown(m_ToppingWhippedCream, true); }

void CupCream::ShowDoneCream() {
  if (!m_Model) return;
  ApplyCreamType(m_Model->m_CreamType);
  ShowFullRollCream();
  // The order's flags are passed straight on, so a topping that is not wanted gets hidden if an
  // earlier order left it showing.
  SetShown(m_ToppingCandy, m_Model->m_ToppingCandy);
  SetShown(m_ToppingStrawBerry, m_Model->m_ToppingStrawBerry);
  SetShown(m_ToppingWaffle, m_Model->m_ToppingWaffle);
  SetShown(m_ToppingWaffleRoll, m_Model->m_ToppingWaffleRoll);
  SetShown(m_ToppingWhippedCream, m_Model->m_ToppingWhippedCream);
}

void CupCream::MoveOutAndClear(std::function<void()> callback) {
  // The tween callbacks hold this reference and test it, because the component may be gone before
  // the slides end; the completion is then dropped.
  engine::Ref<CupCream> self = this;
  if (!m_Cup) {
    SimpleLog::LogError("CupCream on '" + GetName() + "': field m_Cup is not set; the cup is cleared in place");
    ClearCup();
    // Without a cup object there is no slide, so the callback runs before this method returns.
    if (callback) callback();
    return;
  }
  engine::Transform* cup = m_Cup->transform();
  // The clearing sits between the two slides, so the pieces and toppings vanish while the cup is
  // at x -10 and it comes back empty. The callback follows after both slides, 2 s in all.
  tw::Tweens::Sequence()
      .Append(tw::DOLocalMoveX(cup, kSlideOutX, kSlideTime))
      .AppendCallback([self] {
        if (self) self->ClearCup();
      })
      .Append(tw::DOLocalMoveX(cup, 0, kSlideTime))
      .OnComplete([self, callback] {
        if (self && callback) callback();
      });
}

// The model and the piece count are not listed: they are state of the running game, set by code.
void CupCream::Reflect(engine::TypeBuilder<CupCream>& t) {
  t.Field("m_Cup", &CupCream::m_Cup)
      .Field("m_ListRollCream", &CupCream::m_ListRollCream)
      .Field("m_ListRollCreamSprite", &CupCream::m_ListRollCreamSprite)
      .Field("m_ToppingCandy", &CupCream::m_ToppingCandy)
      .Field("m_ToppingWaffle", &CupCream::m_ToppingWaffle)
      .Field("m_ToppingWaffleRoll", &CupCream::m_ToppingWaffleRoll)
      .Field("m_ToppingStrawBerry", &CupCream::m_ToppingStrawBerry)
      .Field("m_ToppingWhippedCream", &CupCream::m_ToppingWhippedCream)
      .Method("ClearCup", &CupCream::ClearCup)
      .Method("ShowDoneCream", &CupCream::ShowDoneCream);
}

ENGINE_REGISTER(CupCream)

}  // namespace game
