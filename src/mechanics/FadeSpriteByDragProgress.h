#pragma once
// Fades a sprite (and further ones) with a hold step's progress, every
// frame: alpha 1 - p - offset, or p + offset with isRestore. Progress 0 is
// skipped; at 1 the follower switches its own object off.
#include <vector>

#include "engine/core/Script.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class InteractiveItem;

class FadeSpriteByDragProgress : public engine::Script {
  ENGINE_OBJECT(FadeSpriteByDragProgress, engine::Script)
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<InteractiveItem> dragHold;  // a hold step offering HoldProgressSource
  float progress = 0;
  bool isRestore = false;
  float offset = 0;
  std::vector<engine::Ref<engine::SpriteRenderer>> m_ListSprite;

  void Start() override;
  void Update() override;
  static void Reflect(engine::TypeBuilder<FadeSpriteByDragProgress>& t);
};

}  // namespace game
