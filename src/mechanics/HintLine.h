#pragma once
// A holder of a line smoother that level templates may carry; it does
// nothing.
#include "engine/core/Script.h"

namespace game {

class LineRendererSmoother;

class HintLine : public engine::Script {
  ENGINE_OBJECT(HintLine, engine::Script)
 public:
  engine::Ref<LineRendererSmoother> m_LineRendererSmoother;

  static void Reflect(engine::TypeBuilder<HintLine>& t);
};

}  // namespace game
