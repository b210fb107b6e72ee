#pragma once
// The shading at a page's fold in the level book: a horizontal gradient
// drawn with the engine's renderer.
#include "engine/ui/Graphic.h"

namespace game {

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
