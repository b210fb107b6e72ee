#pragma once
// Skeleton components: SkeletonAnimation (world space, a Renderer) and
// SkeletonGraphic (an interface Graphic, drawn by its canvas). Both hold a
// skeleton and its animation state, start the template's animation when
// they wake, and advance in the world's animate phase by scaled time times
// `timeScale` (unscaled time when `unscaledTime` is set, so interface
// skeletons run while the game is paused). A skeleton whose data has shapes
// draws them, slot by slot, fitted into the component's box; one without
// draws as a labelled placeholder: a rounded box with the skeleton's name,
// the animation playing on each track and the skin.
//
//   auto* sa = go->AddComponent<engine::SkeletonAnimation>();
//   sa->skeletonDataAsset = Resources::Load<spine::SkeletonData>("Spine/Customer");
//   sa->Initialize(false);
//   sa->AnimationState()->SetAnimation(0, "happy", false)->Complete.Add(...);
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// What both skeleton components share.
class SkeletonHost {
 public:
  virtual ~SkeletonHost() = default;

  std::shared_ptr<spine::SkeletonData> skeletonDataAsset;
  std::string initialSkinName;  // applied when initialised; empty: none
  std::string AnimationName;    // started on track 0 when initialised; empty: none
  bool loop = false;            // whether AnimationName loops
  float timeScale = 1;
  bool unscaledTime = false;

  // Never null once the component woke (an empty skeleton without data).
  spine::Skeleton* Skeleton() const { return m_Skeleton.get(); }
  // The animation state of the skeleton; never null once the component woke.
  spine::AnimationState* AnimationState() const { return m_State.get(); }
  // Initialised from skeleton data.
  bool valid() const { return m_Skeleton && m_Built; }

  // Builds the skeleton and state from skeletonDataAsset (again, when
  // `overwrite` or the data changed).
  void Initialize(bool overwrite);
  // Advances the state by `delta` seconds (times timeScale) and applies it;
  // Update(0) shows a freshly set animation at once.
  void Update(float delta);
  // Clears every track and returns the skeleton to the setup pose.
  void ClearState();

  // The placeholder's caption: name, "track: animation" lines, skin.
  std::string PlaceholderLabel() const;

 protected:
  // The skeleton over `local` mapped by `m` to target pixels: its shapes,
  // or the placeholder; `opt` carries the fade (tint, alpha) and the clip.
  void DrawSkeleton(RenderContext& ctx, const Matrix2D& m, const Rect& local, const DrawOptions& opt) const;
  // The box over `local` mapped by `m` to target pixels; `opt` carries the
  // fade (tint, alpha) and the clip, which the caption honours too.
  void DrawPlaceholder(RenderContext& ctx, const Matrix2D& m, const Rect& local, const DrawOptions& opt) const;
  // Each visible slot's shape in slot order, the design area fitted (aspect
  // kept) and centred in `local`.
  void DrawShapes(RenderContext& ctx, const Matrix2D& m, const Rect& local, const DrawOptions& opt) const;
  virtual std::string OwnerName() const = 0;

 private:
  std::unique_ptr<spine::Skeleton> m_Skeleton;
  std::unique_ptr<spine::AnimationState> m_State;
  spine::SkeletonData* m_Built = nullptr;
};

}  // namespace engine
