/*
 * Counts calls to OnEndTween and passes only those that reach endTime on to the base class.
 */
#include "sequence/FlagStepObject.h"

#include "engine/core/Serialize.h"
#include "foundation/utils/CallFuncDelay.h"

namespace game {

engine::Routine FlagStepObject::IETween() {
  co_await engine::NextFrame{};
  engine::Ref<FlagStepObject> self = this;
  // The delayed call may come after this object is gone, hence the tested Ref.
  CallFuncDelay::CallFunc(m_Delay, false, [self] {
    if (self) self->PlayAction();
  });
}

void FlagStepObject::OnEndTween() {
  timeTween += 1;
  // With endTime 3 the first two calls stop here and the third goes on.
  if (timeTween < endTime) return;
  if (ActionsOnDoneHolder) StartActions(HolderActions(ActionsOnDoneHolder.get()));
  TweenEventModel::OnEndTween();
}

void FlagStepObject::Reflect(engine::TypeBuilder<FlagStepObject>& t) {
  t.Field("endTime", &FlagStepObject::endTime)
      .Field("timeTween", &FlagStepObject::timeTween)
      .Field("ActionsOnDoneHolder", &FlagStepObject::ActionsOnDoneHolder);
}

ENGINE_REGISTER(FlagStepObject)

}  // namespace game
