#pragma once
// A step action that level templates may carry: it ends one frame after its
// start and changes nothing.
#include "engine/render/SpriteRenderer.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetSpriteLayer : public TweenEventModel {
  ENGINE_OBJECT(SetSpriteLayer, TweenEventModel)
 public:
  engine::Ref<engine::SpriteRenderer> m_Sprite;

  static void Reflect(engine::TypeBuilder<SetSpriteLayer>& t);
};

}  // namespace game
