#include "engine/ui/Graphic.h"

#include "engine/core/Serialize.h"
#include "engine/ui/GraphicInternal.h"

namespace engine {

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

namespace detail {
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
}  // namespace detail

ENGINE_REGISTER(Graphic)

}  // namespace engine
