#pragma once
// A step action that turns the floating animation of food objects on (the
// component enabled and its animation started) or off (disabled and stopped).
#include <vector>

#include "sequence/AnimFoodFloating.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetEnableAnimFoodFloating : public TweenEventModel {
  ENGINE_OBJECT(SetEnableAnimFoodFloating, TweenEventModel)
 public:
  std::vector<engine::Ref<AnimFoodFloating>> animFoodFloating;
  bool m_Enable = true;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetEnableAnimFoodFloating>& t);
};

}  // namespace game
