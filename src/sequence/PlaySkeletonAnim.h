#pragma once
// A component that level templates may carry; it does nothing.
#include "engine/core/Script.h"

namespace game {

class PlaySkeletonAnim : public engine::Script {
  ENGINE_OBJECT(PlaySkeletonAnim, engine::Script)
 public:
  static void Reflect(engine::TypeBuilder<PlaySkeletonAnim>& t);
};

}  // namespace game
