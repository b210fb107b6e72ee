#pragma once
// Drawn interface elements: colour, raycast target and the tint that
// selectables animate. Image, RawImage and Text derive from it.
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBehaviour.h"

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

  // The nearest canvas above it, inactive ones included (null outside a canvas).
  Canvas* canvas() const;
  // Colour multiplied in at draw time by selectable transitions.
  Color tint() const { return m_Tint; }
  // Set by the selectable transition that targets this graphic.
  void SetTint(Color c) { m_Tint = c; }
  // Alpha multiplier a toggle uses to show or hide its check mark.
  float crossFadeAlpha() const { return m_CrossFadeAlpha; }
  // Set by a toggle for its check mark (1 shown, 0 hidden).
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
  // Height the layout asks of this graphic (canvas units; -1 none).
  virtual float preferredHeight() const { return -1; }

  static void Reflect(TypeBuilder<Graphic>& t);

 private:
  Color m_Tint = Color::white();
  float m_CrossFadeAlpha = 1;
};

}  // namespace engine
