#pragma once
// A collectable of the collect step: collected, it plays its actions and is
// destroyed 2 x m_CollectTime later.
#include <vector>

#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"

namespace game {

class CollectObjectItem : public engine::Script {
  ENGINE_OBJECT(CollectObjectItem, engine::Script)
 public:
  float m_CollectTime = 0.5f;
  std::vector<engine::Ref<TweenEventModel>> m_OnCollectedTweens;

  void OnCollected();
  static void Reflect(engine::TypeBuilder<CollectObjectItem>& t);
};

}  // namespace game
