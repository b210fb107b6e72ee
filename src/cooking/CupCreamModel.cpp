/*
 * Rolls a random ice cream order and gives the skin name for a flavour.
 */
#include "cooking/CupCreamModel.h"

#include <cctype>

#include "engine/core/Random.h"

namespace game {

std::shared_ptr<CupCreamModel> CupCreamModel::GetNewRandomCupCreamModel() {
  auto m = std::make_shared<CupCreamModel>();
  // The upper bound 6 is itself left out, so the cast gives a named flavour, 0 to 5.
  m->m_CreamType = static_cast<RollCreamType>(engine::Random::Range(0, kRollCreamTypeCount));
  m->m_ToppingCandy = engine::Random::value() < 0.5f;
  m->m_ToppingWaffle = engine::Random::value() < 0.5f;
  m->m_ToppingWaffleRoll = engine::Random::value() < 0.5f;
  m->m_ToppingStrawBerry = engine::Random::value() < 0.5f;
  m->m_ToppingWhippedCream = engine::Random::value() < 0.5f;
  return m;
}

std::string RollCreamSkinName(RollCreamType type) {
  // The one skin whose name is not the lower-cased flavour name.
  if (type == RollCreamType::Watermelon) return "melon";
  std::string s = engine::EnumName(type, "banana");
  // The unsigned char cast matters: std::tolower is undefined for negative values other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace game
