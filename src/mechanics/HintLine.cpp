/*
 * Registers a script type whose one serialized field is a reference to a line smoother.
 */
#include "mechanics/HintLine.h"

#include "engine/core/Serialize.h"
#include "mechanics/LineRendererSmoother.h"

namespace game {

void HintLine::Reflect(engine::TypeBuilder<HintLine>& t) {
  t.Field("m_LineRendererSmoother", &HintLine::m_LineRendererSmoother);
}

ENGINE_REGISTER(HintLine)

}  // namespace game
