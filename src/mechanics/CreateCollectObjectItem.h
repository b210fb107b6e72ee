#pragma once
// A step action that spawns a collectable from a template, adds it to a
// collect step and collects it at once when it already lies on the target.
#include <memory>
#include <vector>

#include "sequence/TweenEventModel.h"

namespace engine {
class Prefab;
}

namespace game {

class CollectObject;

class CreateCollectObjectItem : public TweenEventModel {
  ENGINE_OBJECT(CreateCollectObjectItem, TweenEventModel)
 public:
  engine::Ref<CollectObject> collectObject;
  std::shared_ptr<engine::Prefab> collectObjectItemPrefab;
  engine::Ref<engine::GameObject> parent;
  engine::Ref<engine::Transform> spawnPosition;
  engine::Ref<engine::GameObject> onCreate;
  std::vector<engine::Ref<TweenEventModel>> onCreateTweens;

  void PlayAction() override;
  static void Reflect(engine::TypeBuilder<CreateCollectObjectItem>& t);
};

}  // namespace game
