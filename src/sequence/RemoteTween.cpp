/*
 * Forwards one run to a whole list of actions, which Start completes from the object's own
 * subtree.
 */
#include "sequence/RemoteTween.h"

#include "engine/core/Serialize.h"

namespace game {

void RemoteTween::Start() {
  std::vector<engine::Ref<TweenEventModel>> list;
  for (auto* a : HolderActions(gameObject()))
    if (a != this) list.emplace_back(a);
  list.insert(list.end(), m_ListTween.begin(), m_ListTween.end());
  m_ListTween = std::move(list);
}

void RemoteTween::PlayAction() {
  if (GateClosed()) return;
  // Tested after the gate, so a run stopped by a closed gate does not use up the single one.
  if (ONE_TIME && one_time_done) return;
  StartActions(m_ListTween);
  if (ONE_TIME) one_time_done = true;
}

void RemoteTween::Reflect(engine::TypeBuilder<RemoteTween>& t) {
  t.Field("m_ListTween", &RemoteTween::m_ListTween)
      .Field("ONE_TIME", &RemoteTween::ONE_TIME)
      .Field("one_time_done", &RemoteTween::one_time_done);
}

ENGINE_REGISTER(RemoteTween)

}  // namespace game
