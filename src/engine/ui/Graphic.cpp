#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"

namespace engine {

Matrix2D ScreenMatrix(const Transform& t) {
  Vector3 o = t.TransformPoint({0, 0, 0});
  Vector3 ex = t.TransformPoint({1, 0, 0}) - o;
  Vector3 ey = t.TransformPoint({0, 1, 0}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

Rect TransformedBounds(const Matrix2D& m, const Rect& r) {
  Vector2 p[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.y}), m.Apply(r.max()), m.Apply({r.x, r.yMax()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool CanvasView(const Transform& t, Matrix2D& view) {
  view = Matrix2D();
  Canvas* c = t.gameObject()->GetComponentInParent<Canvas>(true);
  if (c) c = c->rootCanvas();
  if (!c || c->renderMode != RenderMode::WorldSpace) return true;
  Camera* cam = c->worldCamera ? c->worldCamera.get() : Camera::main();
  if (!cam) return false;
  Vector3 o = cam->WorldToScreenPoint({0, 0, 0});
  Vector3 ex = cam->WorldToScreenPoint({1, 0, 0}) - o, ey = cam->WorldToScreenPoint({0, 1, 0}) - o;
  view = Matrix2D{ex.x, ex.y, ey.x, ey.y, o.x, o.y};
  return true;
}

bool ScreenToLocal(const RectTransform& rt, Vector2 screen, Vector2& local) {
  Matrix2D view;
  if (!CanvasView(rt, view)) return false;
  Matrix2D m = view * ScreenMatrix(rt);
  if (std::fabs(m.Determinant()) < 1e-12f) return false;
  local = m.Inverse().Apply(screen);
  return true;
}

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

namespace {
// A small white texture: the source of plain coloured rects.
const Texture2D& WhiteTexture() {
  static Texture2D tex(4, 4, Color32(255, 255, 255, 255));
  return tex;
}

ImageFill::Method ToFill(FillMethod m) {
  switch (m) {
    case FillMethod::Horizontal: return ImageFill::Method::Horizontal;
    case FillMethod::Vertical: return ImageFill::Method::Vertical;
    case FillMethod::Radial90: return ImageFill::Method::Radial90;
    case FillMethod::Radial180: return ImageFill::Method::Radial180;
    case FillMethod::Radial360: return ImageFill::Method::Radial360;
  }
  return ImageFill::Method::None;
}

DrawOptions BaseOptions(const Graphic& g, const UIDrawState& st) {
  DrawOptions opt;
  opt.tint = g.drawColor();
  opt.alpha = st.alpha;
  opt.clip = st.clip;
  return opt;
}
}  // namespace

const Sprite* Image::activeSprite() const { return sprite.get(); }

Rect Image::AspectRect(const Rect& r) const {
  const Sprite* sp = activeSprite();
  if (!sp || sp->rect.width <= 0 || sp->rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = sp->rect.width / sp->rect.height;
  float rectRatio = r.width / r.height;
  Rect out = r;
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
  DrawOptions opt = BaseOptions(*this, st);
  const Sprite* sp = activeSprite();
  Rect local = st.local;
  if (preserveAspect && (type == ImageType::Simple || type == ImageType::Filled)) local = AspectRect(local);
  if (type == ImageType::Filled) {
    opt.fill.method = ToFill(fillMethod);
    opt.fill.amount = Mathf::Clamp01(fillAmount);
    opt.fill.origin = fillOrigin;
    opt.fill.clockwise = fillClockwise;
    if (opt.fill.amount <= 0) return;
  }
  if (!sp) {
    ctx.DrawTexture(WhiteTexture(), Rect(), st.matrix, local, opt);
    return;
  }
  float unitsPerPixel = 1.f / (pixelsPerUnit() * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f));
  bool hasBorder = sp->border.x > 0 || sp->border.y > 0 || sp->border.z > 0 || sp->border.w > 0;
  switch (type) {
    case ImageType::Sliced:
      if (hasBorder) {
        ctx.DrawSpriteSliced(*sp, st.matrix, local, unitsPerPixel, opt);
        return;
      }
      break;
    case ImageType::Tiled:
      ctx.DrawSpriteTiled(*sp, st.matrix, local, unitsPerPixel, opt);
      return;
    default:
      break;
  }
  ctx.DrawSprite(*sp, st.matrix, local, opt);
}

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
  rt->anchorMax = rt->anchorMin;
  rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

float Image::preferredWidth() const {
  const Sprite* sp = activeSprite();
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

void RawImage::OnDraw(RenderContext& ctx, const UIDrawState& st) {
  DrawOptions opt = BaseOptions(*this, st);
  if (!texture || texture->width() <= 0) {
    ctx.DrawTexture(WhiteTexture(), Rect(), st.matrix, st.local, opt);
    return;
  }
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  Rect src(uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h);
  ctx.DrawTexture(*texture, src, st.matrix, st.local, opt);
}

float RawImage::preferredWidth() const { return texture ? static_cast<float>(texture->width()) * uvRect.width : 0; }
float RawImage::preferredHeight() const { return texture ? static_cast<float>(texture->height()) * uvRect.height : 0; }

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
  t.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

void Mask::Reflect(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }
void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

ENGINE_REGISTER(Graphic)
ENGINE_REGISTER(Image)
ENGINE_REGISTER(RawImage)
ENGINE_REGISTER(Mask)
ENGINE_REGISTER(RectMask2D)

}  // namespace engine
