#pragma once
// Scales an object (and further ones) with a hold step's progress, every
// frame: (x, y) from its scale when the follower woke to targetScale, z set
// to 0. Progress 0 is skipped.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace game {

class InteractiveItem;

class ScaleObjectByDragProgress : public engine::Script {
  ENGINE_OBJECT(ScaleObjectByDragProgress, engine::Script)
 public:
  engine::Ref<engine::GameObject> scale_obj;
  std::vector<engine::Ref<engine::GameObject>> list_scale_obj;
  engine::Ref<InteractiveItem> dragHold;  // a hold step offering HoldProgressSource
  float progress = 0;
  engine::Vector2 startScale;
  engine::Vector2 targetScale;

  void Awake() override;
  void Update() override;
  static void Reflect(engine::TypeBuilder<ScaleObjectByDragProgress>& t);
};

}  // namespace game
