#pragma once
// A step action that sets how a sprite shows against sprite masks.
#include "engine/render/SpriteRenderer.h"
#include "sequence/TweenEventModel.h"

namespace game {

class SetMaskInteraction : public TweenEventModel {
  ENGINE_OBJECT(SetMaskInteraction, TweenEventModel)
 public:
  engine::Ref<engine::SpriteRenderer> m_Sprite;
  engine::SpriteMaskInteraction m_TargetInteraction = engine::SpriteMaskInteraction::None;

  void PlayAction() override;

  static void Reflect(engine::TypeBuilder<SetMaskInteraction>& t);
};

}  // namespace game
