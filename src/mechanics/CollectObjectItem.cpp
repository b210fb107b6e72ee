/*
 * Starts a collected item's tweens and queues the destruction of its object, with handle and time
 * captured by value.
 */
#include "mechanics/CollectObjectItem.h"

#include "engine/core/Serialize.h"
#include "foundation/utils/CallFuncDelay.h"

namespace game {

void CollectObjectItem::OnCollected() {
  StartActions(m_OnCollectedTweens);
  engine::Ref<engine::GameObject> go = gameObject();
  float t = m_CollectTime;
  CallFuncDelay::CallFunc(t, false, [go, t] {
    // t is passed on as a second delay: at 0.5, destruction comes 0.5 + 0.5 = 1 second after
    // collecting.
    if (go) engine::Object::Destroy(go.get(), t);
  });
}

void CollectObjectItem::Reflect(engine::TypeBuilder<CollectObjectItem>& t) {
  t.Field("m_CollectTime", &CollectObjectItem::m_CollectTime)
      .Field("m_OnCollectedTweens", &CollectObjectItem::m_OnCollectedTweens);
}

ENGINE_REGISTER(CollectObjectItem)

}  // namespace game
