#pragma once
// The sprinkle step action (see PlayAnimPour.h for the whole motion).
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class DraggableItem;

class PlayAnimSprinkle : public TweenEventModel {
  ENGINE_OBJECT(PlayAnimSprinkle, TweenEventModel)
 public:
  static constexpr float kShakeUp = 0.3f;
  static constexpr float kShakeDown = 0.2f;

  engine::Ref<DraggableItem> draggableItem;
  engine::Ref<engine::GameObject> spriteHolder;
  engine::Ref<engine::GameObject> sprinkleEffect;
  engine::Ref<engine::GameObject> sprinkleObject;
  engine::Ref<engine::GameObject> sprinkleTargetPosition;
  float rotateAngle = 0;
  float returnRotateAngle = 0;
  engine::Ref<engine::GameObject> onSprinkleTweenObject;
  std::vector<engine::Ref<TweenEventModel>> onSprinkleTweens;

  void PlayAction() override;
  // The shake at the target; `sprinkleDuration` is d.
  virtual void Sprinkling(float sprinkleDuration);

  static void Reflect(engine::TypeBuilder<PlayAnimSprinkle>& t);

 private:
  // The return, `delay` scaled seconds from now.
  void ReturnAfter(float delay);
};

}  // namespace game
