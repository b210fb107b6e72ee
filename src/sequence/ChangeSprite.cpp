/*
 * Applies the new picture when the action is played; without a target renderer the action does
 * nothing.
 */
#include "sequence/ChangeSprite.h"

#include "engine/core/Serialize.h"

namespace game {

void ChangeSprite::PlayAction() {
  if (old_Sprite) old_Sprite->sprite = new_Sprite;
}

void ChangeSprite::Reflect(engine::TypeBuilder<ChangeSprite>& t) {
  t.Field("old_Sprite", &ChangeSprite::old_Sprite).Field("new_Sprite", &ChangeSprite::new_Sprite);
}

ENGINE_REGISTER(ChangeSprite)

}  // namespace game
