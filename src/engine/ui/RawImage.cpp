/*
 * Draws the chosen part of a texture over the rect and reports that part's pixel size as the
 * preferred size for layout.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Serialize.h"
#include "engine/ui/GraphicInternal.h"

namespace engine {

void RawImage::OnDraw(RenderContext& ctx, const UIDrawState& st) {
  DrawOptions opt = detail::BaseOptions(*this, st);
  // Without a usable texture a plain white one is drawn with the same options.
  if (!texture || texture->width() <= 0) {
    ctx.DrawTexture(detail::WhiteTexture(), Rect(), st.matrix, st.local, opt);
    return;
  }
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // uvRect holds fractions of the texture, the source rect pixels: x 0.5 and width 0.5 of a 256
  // wide texture give 128 and 128.
  Rect src(uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h);
  ctx.DrawTexture(*texture, src, st.matrix, st.local, opt);
}

float RawImage::preferredWidth() const { return texture ? static_cast<float>(texture->width()) * uvRect.width : 0; }
float RawImage::preferredHeight() const { return texture ? static_cast<float>(texture->height()) * uvRect.height : 0; }

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
  t.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

ENGINE_REGISTER(RawImage)

}  // namespace engine
