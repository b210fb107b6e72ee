#pragma once
// Shrinks a sprite's drawn size by a fixed amount every frame once the hold
// it follows has begun, until one side reaches 0.
#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class DragObjectHold;

class CutSpriteByDragProgress : public engine::Script {
  ENGINE_OBJECT(CutSpriteByDragProgress, engine::Script)
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<DragObjectHold> dragHold;
  float progress = 0;
  engine::Vector2 cutAmount;  // width and height removed per frame

  void Update() override;
  static void Reflect(engine::TypeBuilder<CutSpriteByDragProgress>& t);
};

}  // namespace game
