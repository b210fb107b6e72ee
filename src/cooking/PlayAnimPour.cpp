/*
 * Plays a scripted pour as a chain of timed stages. PlayAction locks the ingredient and starts the
 * flight, whose completion calls Pouring; the last callback of that sequence calls ReturnAfter,
 * which hands the ingredient back. With m_Time = 5 and no extra wait, the flight takes 2 s, the
 * pour 1 s, and the return starts at 4 s and turns the picture back for about 1.67 s.
 */
#include "cooking/PlayAnimPour.h"

#include "cooking/CookingInternal.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/DraggableItem.h"

namespace game {

namespace tw = engine::tween;

void PlayAnimPour::PlayAction() {
  onPourTweens = ingredient::Collect(onPourTweenObject.get());
  // Checked before Begin, so an action that cannot pour does not leave the ingredient untouchable.
  if (!draggableItem || !spriteHolder || !pourTargetPosition) {
    SimpleLog::LogError("PlayAnimPour on '" + GetName() + "': field " +
                        (!draggableItem ? "draggableItem" : !spriteHolder ? "spriteHolder" : "pourTargetPosition") +
                        " is not set; nothing pours");
    return;
  }
  ingredient::Begin(draggableItem.get());
  float d = m_Time / 5;
  if (pourEffect) pourEffect->SetActive(false);
  if (pourObject) pourObject->SetActive(false);
  float fly = 2 * m_Time / 5;
  engine::Ref<PlayAnimPour> self = this;
  // The whole ingredient moves while only its picture tilts. Both take the same time, so the
  // completion of the move alone starts the pour.
  tw::DOMove(draggableItem->transform(), pourTargetPosition->transform()->position(), fly).OnComplete([self, d] {
    if (self) self->Pouring(d);
  });
  tw::DOLocalRotate(spriteHolder->transform(), {0, 0, rotateAngle}, fly);
}

// Uses the picture's own axes, so the tilt turns the nudge too: at 45 degrees, Right gives about
// (0.28, 0.28) instead of (0.4, 0).
engine::Vector3 PlayAnimPour::NudgeOffset() const {
  engine::Transform* t = spriteHolder->transform();
  switch (direction) {
    case PourDirection::Right: return t->right() * kNudge;
    case PourDirection::Left: return t->right() * -kNudge;
    case PourDirection::Up: return t->up() * kNudge;
    case PourDirection::Down: return t->up() * -kNudge;
  }
  return {};
}

void PlayAnimPour::Pouring(float d) {
  if (!spriteHolder) return;
  engine::Transform* holder = spriteHolder->transform();
  // Kept from before the nudge, so that the way back ends exactly where it began.
  engine::Vector3 base = holder->position();
  engine::Vector3 offset = NudgeOffset();
  engine::Ref<PlayAnimPour> self = this;
  auto seq = tw::Tweens::Sequence();
  seq.Append(tw::DOMove(holder, base + offset, d * 0.25f));
  seq.AppendCallback([self] {
    if (self && self->pourEffect) self->pourEffect->SetActive(true);
  });
  // The effect is hidden only after the move back, so it shows for 0.75 d in all.
  seq.AppendInterval(d * 0.5f);
  seq.Append(tw::DOMove(holder, base, d * 0.25f));
  seq.AppendCallback([self] {
    if (!self) return;
    if (self->pourEffect) self->pourEffect->SetActive(false);
    if (self->pourObject) self->pourObject->SetActive(true);
    StartActions(self->onPourTweens);
  });
  seq.AppendInterval(waitWhenPouring);
  seq.AppendCallback([self, d] {
    if (self) self->ReturnAfter(d);
  });
}

void PlayAnimPour::ReturnAfter(float delay) {
  // On the delay runner: the action's stage may end (and hide the action)
  // before the ingredient is back.
  engine::Ref<PlayAnimPour> self = this;
  CallFuncDelay::CallFunc(delay, false, [self] {
    // The angle and m_Time are read when the delay runs out, not when it is set.
    if (self) ingredient::Return(self->draggableItem.get(), self->spriteHolder.get(), self->returnRotateAngle, self->m_Time / 3);
  });
}

// onPourTweens is not listed because PlayAction collects it anew from onPourTweenObject.
void PlayAnimPour::Reflect(engine::TypeBuilder<PlayAnimPour>& t) {
  t.Field("direction", &PlayAnimPour::direction)
      .Field("draggableItem", &PlayAnimPour::draggableItem)
      .Field("spriteHolder", &PlayAnimPour::spriteHolder)
      .Field("pourEffect", &PlayAnimPour::pourEffect)
      .Field("pourObject", &PlayAnimPour::pourObject)
      .Field("pourTargetPosition", &PlayAnimPour::pourTargetPosition)
      .Field("waitWhenPouring", &PlayAnimPour::waitWhenPouring)
      .Field("rotateAngle", &PlayAnimPour::rotateAngle)
      .Field("returnRotateAngle", &PlayAnimPour::returnRotateAngle)
      .Field("onPourTweenObject", &PlayAnimPour::onPourTweenObject);
}

ENGINE_REGISTER(PlayAnimPour)

}  // namespace game
