/*
 * Supplies what sprite and plain-colour drawing start from: one white texture built on first use,
 * and options filled from the graphic.
 */
#include "engine/ui/GraphicInternal.h"

namespace engine::detail {

const Texture2D& WhiteTexture() {
  static Texture2D tex(4, 4, Color32(255, 255, 255, 255));
  return tex;
}

DrawOptions BaseOptions(const Graphic& g, const UIDrawState& st) {
  DrawOptions opt;
  opt.tint = g.drawColor();
  opt.alpha = st.alpha;
  opt.clip = st.clip;
  return opt;
}

}  // namespace engine::detail
