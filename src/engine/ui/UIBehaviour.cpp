/*
 * Finds the rect transform by checked cast and registers the type.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/Serialize.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

ENGINE_REGISTER(UIBehaviour)

}  // namespace engine
