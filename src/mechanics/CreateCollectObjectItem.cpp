/*
 * Spawns an object from the template, places it, registers it with the collect step and then plays
 * the creation tweens. The order matters: the drop test looks at where the item lies and accepts
 * listed items alone, so placing and adding both come before it. A missing field or a template
 * without the collectable component is logged and ends the action early, without tweens.
 */
#include "mechanics/CreateCollectObjectItem.h"

#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/CollectObject.h"
#include "mechanics/CollectObjectItem.h"
#include "sequence/DraggableItem.h"

namespace game {

void CreateCollectObjectItem::PlayAction() {
  onCreateTweens.clear();
  if (onCreate) {
    auto own = onCreate->GetComponents<TweenEventModel>();
    onCreateTweens.assign(own.begin(), own.end());
  }
  std::string where = "CreateCollectObjectItem on '" + GetName() + "'";
  if (!collectObjectItemPrefab || !collectObject) {
    // When both fields are empty, the message names collectObject.
    SimpleLog::LogError(where + ": field " + (collectObject ? "collectObjectItemPrefab" : "collectObject") + " is not set");
    return;
  }
  engine::GameObject* go = collectObjectItemPrefab->Instantiate(parent ? parent->transform() : nullptr);
  auto* item = go ? go->GetComponent<CollectObjectItem>() : nullptr;
  if (!item) {
    SimpleLog::LogError(where + ": field collectObjectItemPrefab has no CollectObjectItem");
    // The copy already exists at this point, so it is destroyed rather than left in the level.
    if (go) engine::Object::Destroy(go);
    return;
  }
  if (spawnPosition) go->transform()->SetPosition(spawnPosition->position());
  go->transform()->SetEulerAngles({0, 0, 0});
  collectObject->AddItemToCollect(item);
  auto* drag = go->GetComponent<DraggableItem>();
  // Runs the same path as a real release. Without a DraggableItem the pointer is null, which the
  // list lookup turns away, so the call does nothing.
  collectObject->DoEndDrag(drag);
  if (!drag)
    SimpleLog::LogError(where + ": the template of field collectObjectItemPrefab has no DraggableItem; the spawned '" +
                        go->GetName() + "' can never be collected");
  StartActions(onCreateTweens);
}

void CreateCollectObjectItem::Reflect(engine::TypeBuilder<CreateCollectObjectItem>& t) {
  t.Field("collectObject", &CreateCollectObjectItem::collectObject)
      .Field("collectObjectItemPrefab", &CreateCollectObjectItem::collectObjectItemPrefab)
      .Field("parent", &CreateCollectObjectItem::parent)
      .Field("spawnPosition", &CreateCollectObjectItem::spawnPosition)
      .Field("onCreate", &CreateCollectObjectItem::onCreate);
}

ENGINE_REGISTER(CreateCollectObjectItem)

}  // namespace game
