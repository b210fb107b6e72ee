#pragma once
// A step action that makes a sprite renderer show another picture (an unset
// picture leaves it showing nothing).
#include <memory>

#include "engine/render/SpriteRenderer.h"
#include "sequence/TweenEventModel.h"

namespace game {

class ChangeSprite : public TweenEventModel {
  ENGINE_OBJECT(ChangeSprite, TweenEventModel)
 public:
  engine::Ref<engine::SpriteRenderer> old_Sprite;
  std::shared_ptr<engine::Sprite> new_Sprite;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<ChangeSprite>& t);
};

}  // namespace game
