#pragma once
// A step action that enables (draws) or disables sprite renderers.
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetEnableSprite : public TweenEventModel {
  ENGINE_OBJECT(SetEnableSprite, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListSprite;
  bool active = false;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetEnableSprite>& t);
};

}  // namespace game
