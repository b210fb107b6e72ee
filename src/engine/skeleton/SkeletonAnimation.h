#pragma once
// A skeleton in the world: a Renderer drawing into the box of `size` world
// units centred on its object (its shapes, or the placeholder).
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonHost.h"

namespace engine {

class SkeletonAnimation : public Renderer, public SkeletonHost {
  ENGINE_OBJECT(SkeletonAnimation, Renderer)
 public:
  Vector2 size{1, 1};  // drawing box, world units, centred on the object

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  Bounds bounds() const override;
  void Draw(RenderContext& ctx) override;

  static void Reflect(TypeBuilder<SkeletonAnimation>& t);

 protected:
  std::string OwnerName() const override { return GetName(); }
};

}  // namespace engine
