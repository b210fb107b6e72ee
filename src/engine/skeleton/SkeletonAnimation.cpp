/*
 * Ties a skeleton to the world renderer. Enabling registers the component with the skeleton system
 * and disabling takes it out again, while drawing maps a box of `size` around the object through
 * its transform to pixels and hands over to the host's DrawSkeleton.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>

#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace engine {

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::OnEnable() { World::Current().GetSystem<SkeletonSystem>().Add(this, this); }

void SkeletonAnimation::OnDisable() {
  // The lookup can give null, and then there is nothing to unregister from.
  if (auto* s = World::Current().FindSystem<SkeletonSystem>()) s->Remove(this);
}

Bounds SkeletonAnimation::bounds() const {
  Vector3 p = transform()->position();
  Vector3 s = transform()->lossyScale();
  // Mirrored objects have negative scale, so abs keeps the extents positive: size 3 at scale -2
  // gives 6.
  return Bounds(p, Vector3{std::abs(size.x * s.x), std::abs(size.y * s.y), 0});
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
  Matrix2D m = ctx.worldToPixels * LocalToWorld2D(transform());
  DrawOptions opt;
  // Without a built skeleton alpha is 1, so the placeholder box still shows.
  opt.alpha = Skeleton() ? Skeleton()->A : 1.f;
  DrawSkeleton(ctx, m, {-size.x / 2, -size.y / 2, size.x, size.y}, opt);
}

void SkeletonAnimation::Reflect(TypeBuilder<SkeletonAnimation>& t) {
  t.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
      .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
      .Field("AnimationName", &SkeletonAnimation::AnimationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("unscaledTime", &SkeletonAnimation::unscaledTime)
      .Field("size", &SkeletonAnimation::size);
}

ENGINE_REGISTER(SkeletonAnimation)

}  // namespace engine
