/*
 * Writes only the ACTIVE flag of the listed actions; unlike StartTweenEventModel it doesn't call
 * StartTween on them. Null entries are skipped.
 */
#include "sequence/SetActiveTweenEventModel.h"

#include "engine/core/Serialize.h"

namespace game {

void SetActiveTweenEventModel::PlayAction() {
  for (auto& a : m_TweenEventModels)
    if (a) a->ACTIVE = m_Active;
}

void SetActiveTweenEventModel::Reflect(engine::TypeBuilder<SetActiveTweenEventModel>& t) {
  t.Field("m_TweenEventModels", &SetActiveTweenEventModel::m_TweenEventModels)
      .Field("m_Active", &SetActiveTweenEventModel::m_Active);
}

ENGINE_REGISTER(SetActiveTweenEventModel)

}  // namespace game
