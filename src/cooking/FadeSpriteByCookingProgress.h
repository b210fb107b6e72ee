#pragma once
// Fades a set of sprites with a cooking progress: each physics step every
// sprite becomes white with the alpha between m_StartAlpha (progress 0) and
// m_EndAlpha (progress 1); the sprites' own tints are overwritten.
#include <vector>

#include "engine/core/Script.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class CookingProgress;

class FadeSpriteByCookingProgress : public engine::Script {
  ENGINE_OBJECT(FadeSpriteByCookingProgress, engine::Script)
 public:
  engine::Ref<CookingProgress> m_Progress;  // required
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListSpriteRenderer;
  float m_StartAlpha = 0;
  float m_EndAlpha = 1;

  // Reports a template without its progress (once).
  void Start() override;
  void FixedUpdate() override;

  static void Reflect(engine::TypeBuilder<FadeSpriteByCookingProgress>& t);
};

}  // namespace game
