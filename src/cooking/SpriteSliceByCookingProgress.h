#pragma once
// Grows or shrinks a sliced or tiled sprite along one axis with a cooking
// progress: while ACTIVE, each physics step the sprite's size along the axis
// is the progress times its length when the component woke (a renderer
// without a size of its own takes its sprite's size then).
// SpriteSliceByProgress is a template component with no behaviour.
#include "engine/core/EnumNames.h"
#include "engine/core/Script.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class CookingProgress;

enum class SliceAxis { Horizon = 0, Vertical = 1 };
ENGINE_ENUM(SliceAxis, {SliceAxis::Horizon, "Horizon"}, {SliceAxis::Vertical, "Vertical"})

class SpriteSliceByCookingProgress : public engine::Script {
  ENGINE_OBJECT(SpriteSliceByCookingProgress, engine::Script)
 public:
  bool ACTIVE = false;  // nothing happens until the template or an action sets it
  engine::Ref<CookingProgress> m_Progress;
  engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
  float m_StartSliceLength = 0;  // world units, recorded at wake
  SliceAxis m_SliceAxis = SliceAxis::Horizon;

  void Awake() override;
  void FixedUpdate() override;

  static void Reflect(engine::TypeBuilder<SpriteSliceByCookingProgress>& t);
};

class SpriteSliceByProgress : public engine::Script {
  ENGINE_OBJECT(SpriteSliceByProgress, engine::Script)
};

}  // namespace game
