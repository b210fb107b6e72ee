#pragma once
// A step action that pokes other parts of the level when its step reaches
// it: it sets a skeleton's animation time scale back to 1 and stops every
// routine of a draggable item (a pending snap-back or push back).
#include "sequence/TweenEventModel.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class DraggableItem;

class CustomTween : public TweenEventModel {
  ENGINE_OBJECT(CustomTween, TweenEventModel)
 public:
  engine::Ref<engine::SkeletonAnimation> m_SkeletonAnimation;
  engine::Ref<DraggableItem> m_DraggableItem;
  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<CustomTween>& t);
};

}  // namespace game
