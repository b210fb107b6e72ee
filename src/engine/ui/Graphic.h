#pragma once
// Drawn interface elements: Graphic (colour, raycast target, the tint that
// selectables animate), Image (sprite: simple, sliced, tiled, filled),
// RawImage (a texture), and the masks that clip their children.
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Where and how a graphic draws this frame: its local rect mapped to screen
// pixels, the canvas-group alpha, and the mask clip (screen pixels).
struct UIDrawState {
  Matrix2D matrix;
  Rect local;
  float alpha = 1;
  std::optional<Rect> clip;
  float scale = 1;  // screen pixels per local unit (text rasterising)
};

class Graphic : public UIBehaviour {
  ENGINE_OBJECT(Graphic, UIBehaviour)
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  Canvas* canvas() const;
  // Colour multiplied in at draw time by selectable transitions.
  Color tint() const { return m_Tint; }
  void SetTint(Color c) { m_Tint = c; }
  // Alpha multiplier a toggle uses to show or hide its check mark.
  float crossFadeAlpha() const { return m_CrossFadeAlpha; }
  void SetCrossFadeAlpha(float a) { m_CrossFadeAlpha = a; }
  // The colour drawn: color * tint, alpha times the cross-fade alpha.
  Color drawColor() const {
    Color c = color * m_Tint;
    c.a *= m_CrossFadeAlpha;
    return c;
  }

  // Draws the graphic; `st` gives its placement.
  virtual void OnDraw(RenderContext& /*ctx*/, const UIDrawState& /*st*/) {}
  // Hit test in the graphic's local rect (after the rect test passed).
  virtual bool HitLocal(Vector2 /*local*/) const { return true; }
  // Sizes the layout asks of this graphic (canvas units; -1 none).
  virtual float preferredWidth() const { return -1; }
  virtual float preferredHeight() const { return -1; }

  static void Reflect(TypeBuilder<Graphic>& t);

 private:
  Color m_Tint = Color::white();
  float m_CrossFadeAlpha = 1;
};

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

class RawImage : public Graphic {
  ENGINE_OBJECT(RawImage, Graphic)
 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};

  void OnDraw(RenderContext& ctx, const UIDrawState& st) override;
  float preferredWidth() const override;
  float preferredHeight() const override;

  static void Reflect(TypeBuilder<RawImage>& t);
};

// Clips its children to its rect; draws its own graphic when showMaskGraphic.
// Masks clip to the rectangle (the screen-aligned bounds of the rect),
// whatever the sprite's shape.
class Mask : public UIBehaviour {
  ENGINE_OBJECT(Mask, UIBehaviour)
 public:
  bool showMaskGraphic = true;
  static void Reflect(TypeBuilder<Mask>& t);
};

class RectMask2D : public UIBehaviour {
  ENGINE_OBJECT(RectMask2D, UIBehaviour)
 public:
  static void Reflect(TypeBuilder<RectMask2D>& t);
};

// Local rect of a rect transform mapped to screen pixels.
Matrix2D ScreenMatrix(const Transform& t);
// The screen-aligned bounds of `local` mapped by `m`.
Rect TransformedBounds(const Matrix2D& m, const Rect& local);
// Maps world points to screen pixels for the canvas above `t`: identity
// for screen-space canvases, the camera's view for a world-space one (false
// when it has no camera).
bool CanvasView(const Transform& t, Matrix2D& view);
// A screen point in the rect transform's local space (false when the
// transform is degenerate).
bool ScreenToLocal(const RectTransform& rt, Vector2 screen, Vector2& local);

}  // namespace engine
