/*
 * Paints a left-to-right colour gradient as a row of flat vertical quads, since each FillQuad here
 * takes a single colour; how many quads are used follows the graphic's width on screen.
 */
#include "ui/home/UiShading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/ui/Image.h"

namespace game {

void UIGradient::OnDraw(engine::RenderContext& ctx, const engine::UIDrawState& st) {
  if (st.local.width <= 0 || st.local.height <= 0) return;
  // One band per screen pixel across, at most 64.
  float pixels = std::fabs(st.matrix.a) * st.local.width;
  int bands = std::clamp(static_cast<int>(std::ceil(pixels)), 1, 64);
  engine::DrawOptions opt;
  opt.alpha = st.alpha;
  opt.clip = st.clip;
  engine::Color tint = drawColor();
  float w = st.local.width / bands;
  for (int i = 0; i < bands; ++i) {
    // Sampled at the band's middle: with 4 bands u is 0.125, 0.375, 0.625 and 0.875, so neither
    // end colour is drawn quite pure.
    float u = (i + 0.5f) / bands;
    engine::Color c = engine::Color::Lerp(m_ColorLeft, m_ColorRight, u) * tint;
    if (c.a <= 0) continue;
    ctx.FillQuad(st.matrix, engine::Rect{st.local.x + i * w, st.local.y, w, st.local.height}, c, opt);
  }
}

void UIGradient::Reflect(engine::TypeBuilder<UIGradient>& t) {
  t.Field("m_ColorLeft", &UIGradient::m_ColorLeft).Field("m_ColorRight", &UIGradient::m_ColorRight);
}

ENGINE_REGISTER(UIGradient)

}  // namespace game
