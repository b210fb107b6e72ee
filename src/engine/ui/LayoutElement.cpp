/*
 * Registers the component and its seven fields by name. The values are read by layout::GetSizes,
 * where a negative size, the default, leaves the computed one in place while zero overrides it.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Serialize.h"

namespace engine {

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
  t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

ENGINE_REGISTER(LayoutElement)

}  // namespace engine
