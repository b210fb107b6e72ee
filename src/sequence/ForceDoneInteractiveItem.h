#pragma once
// A step action that ends an interactive step as if the player had done it.
#include "sequence/TweenEventModel.h"

namespace game {

class ForceDoneInteractiveItem : public TweenEventModel {
  ENGINE_OBJECT(ForceDoneInteractiveItem, TweenEventModel)
 public:
  engine::Ref<InteractiveItem> m_Item;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<ForceDoneInteractiveItem>& t);
};

}  // namespace game
