#pragma once
// A step action that sets the ACTIVE flag of other actions.
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class SetActiveTweenEventModel : public TweenEventModel {
  ENGINE_OBJECT(SetActiveTweenEventModel, TweenEventModel)
 public:
  std::vector<engine::Ref<TweenEventModel>> m_TweenEventModels;
  bool m_Active = false;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetActiveTweenEventModel>& t);
};

}  // namespace game
