#pragma once
// Two small graphics of the level book, drawn with the engine's renderer:
// UIGreyscale shows its object's image in grey (the greyscale effect of a
// locked level's icon: enabled = grey), and UIGradient fills its rect with a
// horizontal gradient (the shading at a page's fold).
#include "engine/ui/Graphic.h"

namespace game {

// Draws the image on its own object again, in greyscale, over the coloured
// one; it must come after that image on the object. Takes no pointer.
class UIGreyscale : public engine::Graphic {
  ENGINE_OBJECT(UIGreyscale, engine::Graphic)
 public:
  float m_Amount = 1;  // 0 colour .. 1 grey

  UIGreyscale() { raycastTarget = false; }
  void OnDraw(engine::RenderContext& ctx, const engine::UIDrawState& st) override;

  static void Reflect(engine::TypeBuilder<UIGreyscale>& t);
};

// A horizontal gradient from m_ColorLeft to m_ColorRight (each times the
// graphic's colour). Takes no pointer.
class UIGradient : public engine::Graphic {
  ENGINE_OBJECT(UIGradient, engine::Graphic)
 public:
  engine::Color m_ColorLeft = engine::Color::clear();
  engine::Color m_ColorRight{0, 0, 0, 0.4f};

  UIGradient() { raycastTarget = false; }
  void OnDraw(engine::RenderContext& ctx, const engine::UIDrawState& st) override;

  static void Reflect(engine::TypeBuilder<UIGradient>& t);
};

}  // namespace game
