#pragma once
// The greyscale effect of an interface image (a locked level's icon, a star
// not earned): while enabled it draws the image on its own object again, in
// grey, over the coloured one. It must come after that image on the object
// and takes no pointer.
#include "engine/ui/Graphic.h"

namespace game {

class UIGreyscale : public engine::Graphic {
  ENGINE_OBJECT(UIGreyscale, engine::Graphic)
 public:
  float m_Amount = 1;  // 0 colour .. 1 grey

  UIGreyscale() { raycastTarget = false; }
  // The image shows grey: the effect is active, enabled and not zero.
  bool IsGrey() const { return isActiveAndEnabled() && m_Amount > 0; }
  void OnDraw(engine::RenderContext& ctx, const engine::UIDrawState& st) override;

  static void Reflect(engine::TypeBuilder<UIGreyscale>& t);
};

}  // namespace game
