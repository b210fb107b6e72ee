/*
 * Sets ACTIVE on each listed action and then starts it.
 */
#include "sequence/StartTweenEventModel.h"

#include "engine/core/Serialize.h"

namespace game {

void StartTweenEventModel::PlayAction() {
  // The copy keeps the loop valid if a started action changes m_TweenEventModels.
  auto list = m_TweenEventModels;
  for (auto& a : list)
    if (a) {
      a->ACTIVE = true;
      a->StartTween();
    }
}

void StartTweenEventModel::Reflect(engine::TypeBuilder<StartTweenEventModel>& t) {
  t.Field("m_TweenEventModels", &StartTweenEventModel::m_TweenEventModels);
}

ENGINE_REGISTER(StartTweenEventModel)

}  // namespace game
