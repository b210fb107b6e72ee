#pragma once
// Sets the alpha of one or more sprites from a scratch card's erased share
// each physics step: rising as the cover goes, or falling with FADE_DOWN
// (the other way round in restore mode). When the card completes the
// alpha goes to its end value once and the follower stops.
#include <vector>

#include "engine/core/Script.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class ScratchCard;

class FadeSpriteByScratchProgress : public engine::Script {
  ENGINE_OBJECT(FadeSpriteByScratchProgress, engine::Script)
 public:
  bool ACTIVE = true;
  engine::Ref<ScratchCard> m_ScratchCard;  // the own object's card when unset
  engine::Ref<engine::SpriteRenderer> m_Sprite;
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListSprite;
  bool FADE_DOWN = false;

  void Awake() override;
  void FixedUpdate() override;
  // A 0 s alpha tween to `target` on every followed sprite.
  void DoFadeSprite(float target);

  static void Reflect(engine::TypeBuilder<FadeSpriteByScratchProgress>& t);
};

}  // namespace game
