#include "mechanics/CustomTween.h"

#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "sequence/DraggableItem.h"

namespace game {

void CustomTween::PlayAction() {
  if (m_SkeletonAnimation) m_SkeletonAnimation->timeScale = 1;
  if (m_DraggableItem) m_DraggableItem->StopAllCoroutines();
}

void CustomTween::Reflect(engine::TypeBuilder<CustomTween>& t) {
  t.Field("m_SkeletonAnimation", &CustomTween::m_SkeletonAnimation)
      .Field("m_DraggableItem", &CustomTween::m_DraggableItem);
}

ENGINE_REGISTER(CustomTween)

}  // namespace game
