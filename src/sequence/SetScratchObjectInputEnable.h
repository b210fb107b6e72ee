#pragma once
// A step action that level templates may carry: it ends one frame after its
// start and changes nothing.
#include "sequence/TweenEventModel.h"

namespace game {

class SetScratchObjectInputEnable : public TweenEventModel {
  ENGINE_OBJECT(SetScratchObjectInputEnable, TweenEventModel)
 public:
  static void Reflect(engine::TypeBuilder<SetScratchObjectInputEnable>& t);
};

}  // namespace game
