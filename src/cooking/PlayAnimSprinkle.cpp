/*
 * Plays a scripted sprinkle in timed stages: PlayAction locks the ingredient and flies it to the
 * target, then Sprinkling shakes the picture and sets the timer for the return. Unlike the pour,
 * that timer runs beside the shake instead of at the end of its sequence. With m_Time = 5 the
 * flight takes 2 s and the shake 1 s, so the return starts at about 3 s.
 */
#include "cooking/PlayAnimSprinkle.h"

#include "cooking/CookingInternal.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/DraggableItem.h"

namespace game {

namespace tw = engine::tween;

void PlayAnimSprinkle::PlayAction() {
  onSprinkleTweens = ingredient::Collect(onSprinkleTweenObject.get());
  // Checked before Begin, so a missing field does not leave the ingredient untouchable.
  if (!draggableItem || !spriteHolder || !sprinkleTargetPosition) {
    SimpleLog::LogError("PlayAnimSprinkle on '" + GetName() + "': field " +
                        (!draggableItem ? "draggableItem" : !spriteHolder ? "spriteHolder" : "sprinkleTargetPosition") +
                        " is not set; nothing is sprinkled");
    return;
  }
  ingredient::Begin(draggableItem.get());
  float d = m_Time / 5;
  if (sprinkleEffect) sprinkleEffect->SetActive(false);
  if (sprinkleObject) sprinkleObject->SetActive(false);
  float fly = 2 * m_Time / 5;
  engine::Ref<PlayAnimSprinkle> self = this;
  // The move and the tilt last equally long, so the shake starts with the picture fully tilted.
  tw::DOMove(draggableItem->transform(), sprinkleTargetPosition->transform()->position(), fly).OnComplete([self, d] {
    if (self) self->Sprinkling(d);
  });
  tw::DOLocalRotate(spriteHolder->transform(), {0, 0, rotateAngle}, fly);
}

void PlayAnimSprinkle::Sprinkling(float d) {
  if (!spriteHolder) return;
  engine::Transform* holder = spriteHolder->transform();
  // Position and up axis are read once, after the tilt, so all three moves share one line and the
  // last ends where the first began.
  engine::Vector3 base = holder->position();
  engine::Vector3 up = holder->up();
  engine::Ref<PlayAnimSprinkle> self = this;
  auto seq = tw::Tweens::Sequence();
  seq.Append(tw::DOMove(holder, base + up * kShakeUp, d / 3));
  seq.Append(tw::DOMove(holder, base - up * kShakeDown, d / 3));
  // Reached at the low point, 2d/3 into the shake; the effect therefore shows only during the last
  // d/3.
  seq.AppendCallback([self] {
    if (!self) return;
    if (self->sprinkleEffect) self->sprinkleEffect->SetActive(true);
    if (self->sprinkleObject) self->sprinkleObject->SetActive(true);
    StartActions(self->onSprinkleTweens);
  });
  seq.Append(tw::DOMove(holder, base, d / 3));
  seq.AppendCallback([self] {
    if (self && self->sprinkleEffect) self->sprinkleEffect->SetActive(false);
  });
  // The delay equals the three moves of d/3 together. A change to the shake's length has to be
  // made here too, or the return would overlap it or lag behind.
  ReturnAfter(d);
}

void PlayAnimSprinkle::ReturnAfter(float delay) {
  // On the delay runner: the action's stage may end (and hide the action)
  // before the ingredient is back.
  engine::Ref<PlayAnimSprinkle> self = this;
  CallFuncDelay::CallFunc(delay, false, [self] {
    // The Ref is tested because the action may be destroyed before the delay runs out.
    if (self)
      ingredient::Return(self->draggableItem.get(), self->spriteHolder.get(), self->returnRotateAngle, self->m_Time / 3);
  });
}

// onSprinkleTweens is left out, as PlayAction collects it from onSprinkleTweenObject on each play.
void PlayAnimSprinkle::Reflect(engine::TypeBuilder<PlayAnimSprinkle>& t) {
  t.Field("draggableItem", &PlayAnimSprinkle::draggableItem)
      .Field("spriteHolder", &PlayAnimSprinkle::spriteHolder)
      .Field("sprinkleEffect", &PlayAnimSprinkle::sprinkleEffect)
      .Field("sprinkleObject", &PlayAnimSprinkle::sprinkleObject)
      .Field("sprinkleTargetPosition", &PlayAnimSprinkle::sprinkleTargetPosition)
      .Field("rotateAngle", &PlayAnimSprinkle::rotateAngle)
      .Field("returnRotateAngle", &PlayAnimSprinkle::returnRotateAngle)
      .Field("onSprinkleTweenObject", &PlayAnimSprinkle::onSprinkleTweenObject);
}

ENGINE_REGISTER(PlayAnimSprinkle)

}  // namespace game
