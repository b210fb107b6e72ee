/*
 * Gives the touch steps their shared look swap, pick-up and success report as free functions
 * without state; the step and its parts come in as arguments.
 */
#include "mechanics/TouchStepInternal.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "sequence/TweenEventModel.h"

namespace game::touchstep {

void ShowLook(engine::SpriteRenderer* rest, engine::SpriteRenderer* onDrag, bool dragLook) {
  // All or nothing: with one look missing, hiding the other would leave the item invisible.
  if (!rest || !onDrag || !rest->sprite || !onDrag->sprite) return;
  rest->gameObject()->SetActive(!dragLook);
  onDrag->gameObject()->SetActive(dragLook);
}

void PickUp(InteractiveItem& step, bool ownItem, engine::SpriteRenderer* rest, engine::SpriteRenderer* onDrag,
            engine::GameObject* startActions) {
  if (!step.ACTIVE) return;
  // Before the ownItem check, so picking up a wrong item ends the hint too.
  step.OnEndMiniTask();
  if (!ownItem) return;
  ShowLook(rest, onDrag, true);
  if (startActions) StartActions(HolderActions(startActions));
}

void ReportSuccess(engine::GameObject* doneActions, const std::function<void()>& onDone,
                   const std::function<void(bool)>& onResult) {
  // The actions start before the callbacks, so a receiver that moves the level on finds them
  // already started.
  if (doneActions) StartActions(HolderActions(doneActions));
  if (onDone) {
    auto report = onDone;
    report();
  }
  if (onResult) {
    auto report = onResult;
    report(true);
  }
}

}  // namespace game::touchstep
