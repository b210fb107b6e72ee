#pragma once
// A step action that starts other actions, in list order.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class StartTweenEventModel : public TweenEventModel {
  ENGINE_OBJECT(StartTweenEventModel, TweenEventModel)
 public:
  std::vector<engine::Ref<TweenEventModel>> m_TweenEventModels;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<StartTweenEventModel>& t);
};

}  // namespace game
