#pragma once
// A marker that level templates may carry on sliding-puzzle objects; it has
// no fields and does nothing.
#include "engine/core/Script.h"

namespace game {

class SlidePuzzleItem : public engine::Script {
  ENGINE_OBJECT(SlidePuzzleItem, engine::Script)
 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace game
