#pragma once
// A sprite on the interface: simple, sliced (9-slice), tiled or filled
// (horizontal, vertical, radial), optionally keeping the sprite's aspect.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  ENGINE_OBJECT(Image, Graphic)
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;

  // The sprite drawn: the one set, or the placeholder shown for a sprite
  // that failed to load (null: a plain coloured rect).
  const Sprite* activeSprite() const;
  // Sprite pixels per canvas unit: the sprite's pixels per unit over the
  // canvas's reference pixels per unit (sliced and tiled images also
  // multiply by pixelsPerUnitMultiplier).
  float pixelsPerUnit() const;
  // Resizes the rect to the sprite's pixel size (canvas units).
  void SetNativeSize();
  // The part of `r` the sprite covers when preserveAspect.
  Rect AspectRect(const Rect& r) const;

  void OnDraw(RenderContext& ctx, const UIDrawState& st) override;
  float preferredWidth() const override;
  float preferredHeight() const override;

  static void Reflect(TypeBuilder<Image>& t);
};

}  // namespace engine
