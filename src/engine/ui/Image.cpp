/*
 * Draws a sprite, or a plain rect when there is none, in the way the image type asks. OnDraw
 * narrows the rect for the aspect, adds the fill options and then picks the matching draw call of
 * the render context. pixelsPerUnit ties sprite pixels to canvas units and feeds the border and
 * tile scale as well as the preferred sizes, which SetNativeSize applies.
 */
#include "engine/ui/Image.h"

#include "engine/core/Serialize.h"
#include "engine/ui/GraphicInternal.h"

namespace engine {

namespace {
ImageFill::Method ToFill(FillMethod m) {
  switch (m) {
    case FillMethod::Horizontal: return ImageFill::Method::Horizontal;
    case FillMethod::Vertical: return ImageFill::Method::Vertical;
    case FillMethod::Radial90: return ImageFill::Method::Radial90;
    case FillMethod::Radial180: return ImageFill::Method::Radial180;
    case FillMethod::Radial360: return ImageFill::Method::Radial360;
  }
  // Reached only by a value outside the enumerators.
  return ImageFill::Method::None;
}
}  // namespace

const Sprite* Image::activeSprite() const { return sprite.get(); }

Rect Image::AspectRect(const Rect& r) const {
  const Sprite* sp = activeSprite();
  // Without a sprite, or with an empty side, there is no usable ratio and the rect is returned as
  // it came.
  if (!sp || sp->rect.width <= 0 || sp->rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = sp->rect.width / sp->rect.height;
  float rectRatio = r.width / r.height;
  Rect out = r;
  // A sprite wider in shape than the rect keeps the full width and is centred vertically: 200x100
  // in a 100x100 rect gives height 50 and y + 25.
  if (spriteRatio > rectRatio) {
    out.height = r.width / spriteRatio;
    out.y = r.y + (r.height - out.height) * 0.5f;
  } else {
    out.width = r.height * spriteRatio;
    out.x = r.x + (r.width - out.width) * 0.5f;
  }
  return out;
}

void Image::OnDraw(RenderContext& ctx, const UIDrawState& st) {
  DrawOptions opt = detail::BaseOptions(*this, st);
  const Sprite* sp = activeSprite();
  Rect local = st.local;
  if (preserveAspect && (type == ImageType::Simple || type == ImageType::Filled)) local = AspectRect(local);
  if (type == ImageType::Filled) {
    opt.fill.method = ToFill(fillMethod);
    opt.fill.amount = Mathf::Clamp01(fillAmount);
    opt.fill.origin = fillOrigin;
    opt.fill.clockwise = fillClockwise;
    // An empty fill draws nothing, with or without a sprite.
    if (opt.fill.amount <= 0) return;
  }
  if (!sp) {
    ctx.DrawTexture(detail::WhiteTexture(), Rect(), st.matrix, local, opt);
    return;
  }
  // A multiplier of zero or less counts as 1; a pixelsPerUnit() of 2 then gives 0.5 units per
  // sprite pixel.
  float unitsPerPixel = 1.f / (pixelsPerUnit() * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f));
  bool hasBorder = sp->border.x > 0 || sp->border.y > 0 || sp->border.z > 0 || sp->border.w > 0;
  switch (type) {
    case ImageType::Sliced:
      if (hasBorder) {
        ctx.DrawSpriteSliced(*sp, st.matrix, local, unitsPerPixel, opt);
        return;
      }
      // With no border there is nothing to slice, so it is drawn like a simple sprite.
      break;
    case ImageType::Tiled:
      ctx.DrawSpriteTiled(*sp, st.matrix, local, unitsPerPixel, opt);
      return;
    default:
      break;
  }
  ctx.DrawSprite(*sp, st.matrix, local, opt);
}

// A sprite at 200 pixels per unit on a canvas with a reference of 100 gives 2. Without a canvas,
// or without a positive sprite value, 100 is assumed.
float Image::pixelsPerUnit() const {
  const Sprite* sp = activeSprite();
  float spritePpu = sp && sp->pixelsPerUnit > 0 ? sp->pixelsPerUnit : 100.f;
  Canvas* c = canvas();
  float reference = c ? c->referencePixelsPerUnit() : 100.f;
  return spritePpu / reference;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !activeSprite()) return;
  // Joined anchors make the size delta the size itself, independent of the parent's.
  rt->anchorMax = rt->anchorMin;
  rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

float Image::preferredWidth() const {
  const Sprite* sp = activeSprite();
  // Zero adds nothing where GetSizes takes the maximum of the preferred sizes.
  if (!sp) return 0;
  return sp->rect.width / pixelsPerUnit();
}
float Image::preferredHeight() const {
  const Sprite* sp = activeSprite();
  if (!sp) return 0;
  return sp->rect.height / pixelsPerUnit();
}

ENGINE_ENUM(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Tiled, "Tiled"},
            {ImageType::Filled, "Filled"})
ENGINE_ENUM(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
            {FillMethod::Radial90, "Radial90"}, {FillMethod::Radial180, "Radial180"},
            {FillMethod::Radial360, "Radial360"})

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component in templates
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

ENGINE_REGISTER(Image)

}  // namespace engine
