/*
 * Shows a skeleton as a canvas graphic: the base class handles its own enabling and disabling
 * around the registration with the skeleton system, and drawing passes the interface's matrix,
 * box, clip and fade on to the host.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace engine {

void SkeletonGraphic::Awake() {
  Graphic::Awake();
  Initialize(false);
}

void SkeletonGraphic::OnEnable() {
  Graphic::OnEnable();
  World::Current().GetSystem<SkeletonSystem>().Add(this, this);
}

void SkeletonGraphic::OnDisable() {
  if (auto* s = World::Current().FindSystem<SkeletonSystem>()) s->Remove(this);
  Graphic::OnDisable();
}

void SkeletonGraphic::OnDraw(RenderContext& ctx, const UIDrawState& st) {
  DrawOptions opt;
  Color c = drawColor();
  // Tint alpha stays 1 because the colour's alpha goes into opt.alpha; keeping both would fade
  // twice.
  opt.tint = Color(c.r, c.g, c.b, 1);
  opt.alpha = st.alpha * c.a * (Skeleton() ? Skeleton()->A : 1.f);
  opt.clip = st.clip;
  DrawSkeleton(ctx, st.matrix, st.local, opt);
}

// Colour and raycastTarget come from Graphic.
void SkeletonGraphic::Reflect(TypeBuilder<SkeletonGraphic>& t) {
  // Two fields are saved under names other than their members', so renaming either string breaks
  // existing data.
  t.Field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
      .Field("initialSkinName", &SkeletonGraphic::initialSkinName)
      .Field("startingAnimation", &SkeletonGraphic::AnimationName)
      .Field("startingLoop", &SkeletonGraphic::loop)
      .Field("timeScale", &SkeletonGraphic::timeScale)
      .Field("unscaledTime", &SkeletonGraphic::unscaledTime);
}

ENGINE_REGISTER(SkeletonGraphic)

}  // namespace engine
