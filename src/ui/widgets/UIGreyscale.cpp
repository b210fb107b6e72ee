/*
 * Draws a grey copy over the image on the same object, taking that image's current sprite, colour
 * and layout so that the two coincide.
 */
#include "ui/widgets/UIGreyscale.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/ui/Image.h"

namespace game {

void UIGreyscale::OnDraw(engine::RenderContext& ctx, const engine::UIDrawState& st) {
  auto* image = gameObject()->GetComponent<engine::Image>();
  const engine::Sprite* sprite = image && image->enabled() ? image->activeSprite() : nullptr;
  if (!sprite || m_Amount <= 0) return;
  engine::DrawOptions opt;
  // Both colours multiply, so this effect's own colour can tint or fade the copy.
  opt.tint = image->drawColor() * drawColor();
  opt.alpha = st.alpha;
  opt.clip = st.clip;
  opt.greyscale = std::clamp(m_Amount, 0.f, 1.f);
  // Without the same aspect fit the copy would stretch over the full rectangle and miss the
  // picture beneath.
  engine::Rect local = image->preserveAspect ? image->AspectRect(st.local) : st.local;
  ctx.DrawSprite(*sprite, st.matrix, local, opt);
}

void UIGreyscale::Reflect(engine::TypeBuilder<UIGreyscale>& t) { t.Field("m_Amount", &UIGreyscale::m_Amount); }

ENGINE_REGISTER(UIGreyscale)

}  // namespace game
