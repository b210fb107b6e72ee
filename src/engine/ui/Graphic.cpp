/*
 * Finds a graphic's canvas by a new search on each call, so reparenting leaves no stale pointer,
 * and reflects its colour and raycast flag.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Serialize.h"

namespace engine {

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

ENGINE_REGISTER(Graphic)

}  // namespace engine
