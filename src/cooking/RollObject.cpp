/*
 * Ties an interactive step to its rolling item through two callbacks. PlayAction starts the item,
 * and control comes back through OnRollComplete, which schedules the end of the step. Start has to
 * bind the callbacks before the roll completes, otherwise nothing here would end the step.
 */
#include "cooking/RollObject.h"

#include "cooking/RollObjectItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/CallFuncDelay.h"

namespace game {

void RollObject::Awake() {
  InteractiveItem::Awake();
  listTweenOnStart = HolderActionRefs(tweenOnStartHolder.get());
  listTweenOnStageComplete = HolderActionRefs(tweenOnStageCompleteHolder.get());
  listTweenOnComplete = HolderActionRefs(tweenOnCompleteHolder.get());
}

void RollObject::Start() {
  InteractiveItem::Start();
  if (!rollObjectItem) return;
  engine::Ref<RollObject> self = this;
  rollObjectItem->onRollStart = [self] {
    if (self) self->OnRollStart();
  };
  rollObjectItem->onRollComplete = [self] {
    if (self) self->OnRollComplete();
  };
}

void RollObject::OnDestroy() {
  if (rollObjectItem) {
    // The item may outlive this step, so its callbacks are taken away with it.
    rollObjectItem->onRollStart = nullptr;
    rollObjectItem->onRollComplete = nullptr;
  }
}

engine::Routine RollObject::IETween() {
  // The routine finishes at once without waiting for the roll; the end is reported by
  // OnEndInterativeTask.
  PlayAction();
  co_return;
}

void RollObject::PlayAction() {
  InteractiveItem::PlayAction();
  if (!rollObjectItem) {
    engine::Debug::LogError("RollObjectItem is not assigned!");
    OnEndInterativeTask();
    return;
  }
  StartActions(listTweenOnStart);
  rollObjectItem->gameObject()->SetActive(true);
  rollObjectItem->StartRolling();
}

void RollObject::OnRollComplete() {
  StartActions(listTweenOnComplete);
  engine::Ref<RollObject> self = this;
  CallFuncDelay::CallFunc(kEndDelay, false, [self] {
    if (self) self->OnEndInterativeTask();
  });
}

void RollObject::OnEndInterativeTask() {
  if (m_Ended) return;
  // Set before the base call, so a nested call returns above instead of ending the step twice.
  m_Ended = true;
  InteractiveItem::OnEndInterativeTask();
}

void RollObject::ResetRoll() {
  if (rollObjectItem) rollObjectItem->ResetRolling();
  m_IsDone = false;
  // Cleared together with m_IsDone, because a replayed step would otherwise stop at the guard in
  // OnEndInterativeTask.
  m_Ended = false;
}

void RollObject::Reflect(engine::TypeBuilder<RollObject>& t) {
  t.Field("rollObjectItem", &RollObject::rollObjectItem)
      .Field("tweenOnStartHolder", &RollObject::tweenOnStartHolder)
      .Field("tweenOnStageCompleteHolder", &RollObject::tweenOnStageCompleteHolder)
      .Field("tweenOnCompleteHolder", &RollObject::tweenOnCompleteHolder)
      .Method("ResetRoll", &RollObject::ResetRoll);
}

ENGINE_REGISTER(RollObject)

}  // namespace game
