/*
 * Counts the pries of one piece and plays the feedback for each. Awake records sorting orders and
 * effect scales, and Start records the rest position. A trigger entry is passed up through
 * m_OnTriggerEnter; the step decides whether it counts and calls back into OnPryItem, which
 * reports through m_OnPryDone when the count is reached.
 */
#include "mechanics/PryItem.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Serialize.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/application/MyDeviceVibrationManager.h"

namespace game {

void PryItem::Awake() {
  // Orders and FX scales as the other touch items record them; the pieces
  // keep no own sprite, animation or angle.
  m_DictSpriteLayerOrder.clear();
  m_DictAnimLayerOrder.clear();
  for (auto& r : m_ListSpriteRender)
    if (r) m_DictSpriteLayerOrder.emplace_back(r, r->sortingOrder);
  for (auto& a : m_ListAnimRender)
    if (a) m_DictAnimLayerOrder.emplace_back(a, a->sortingOrder);
  m_DictObjScaleFxOnDrag.clear();
  for (auto& fx : m_ListObjFXOnDrag) {
    if (!fx) continue;
    // The scale has to be stored before the next line sets it to zero, since the effect itself no
    // longer holds it afterwards.
    m_DictObjScaleFxOnDrag.emplace_back(fx, fx->transform()->localScale());
    fx->transform()->SetLocalScale({0, 0, 0});
  }
  if (m_DragCollider) {
    engine::Ref<PryItem> self = this;
    m_DragCollider->m_OnTriggerEnter = [self](engine::Collider2D* c) {
      if (self) self->OnItemTriggerEnter(c);
    };
    m_DragCollider->m_OnTriggerExit = [self](engine::Collider2D* c) {
      if (self) self->OnItemTriggerExit(c);
    };
  }
}

void PryItem::Start() {
  // Only local x and y are kept; OnPryItem puts the piece back with a local z of 0.
  engine::Vector3 p = transform()->localPosition();
  originalPos = {p.x, p.y};
}

void PryItem::OnItemTriggerEnter(engine::Collider2D* other) {
  isTrigger = true;
  StartActions(m_ListTweenOnTrigger);
  if (m_OnTriggerEnter) {
    // Calls a copy, so a handler that replaces or clears m_OnTriggerEnter does not destroy the
    // function that is running.
    auto report = m_OnTriggerEnter;
    report(other, this);
  }
}

void PryItem::OnItemTriggerExit(engine::Collider2D* other) {
  isTrigger = false;
  if (m_OnTriggerExit) {
    auto report = m_OnTriggerExit;
    report(other, this);
  }
}

// The count rises before the test: with pryRequiredTime 5, pries 1 to 4 shake the piece and the
// fifth reports. A value of 1 or less reports on the first pry. Further pries would report again,
// so PryObject::OnPryItemDone clears ACTIVE first.
void PryItem::OnPryItem() {
  if (!ACTIVE) return;
  if (m_AudioOnStartDrag) SoundManager::getInstance()->PlaySound(m_AudioOnStartDrag, false, 1, false, 3);
  ++pryTime;
  if (playParticle && particle) particle->Play();
  // An earlier shake may have been caught off centre; starting each one from the rest position
  // keeps the piece from drifting.
  transform()->SetLocalPosition({originalPos.x, originalPos.y, 0});
  MyDeviceVibrationManager::getInstance()->DoVibration(false);
  if (pryTime < pryRequiredTime) {
    // Two shakes must not move the same transform at once. On the last pry the old shake is not
    // stopped here; PryObject::OnPryItemDone kills it before the jump.
    engine::tween::Tweens::Kill(transform());
    engine::tween::DOShakePosition(transform(), kShakeTime, kShakeStrength, 10, 90, false, true);
  } else if (m_OnPryDone) {
    auto report = m_OnPryDone;
    report(this);
  }
}

// pryTime and originalPos are run state and are not registered.
void PryItem::Reflect(engine::TypeBuilder<PryItem>& t) {
  t.Field("INFINITY_ACTIVE", &PryItem::INFINITY_ACTIVE)
      .Field("ACTIVE", &PryItem::ACTIVE)
      .Field("m_Rigidbody2D", &PryItem::m_Rigidbody2D)
      .Field("m_DragCollider", &PryItem::m_DragCollider)
      .Field("m_ListTweenStartDrag", &PryItem::m_ListTweenStartDrag)
      .Field("m_ListTweenEndDrag", &PryItem::m_ListTweenEndDrag)
      .Field("m_ListTweenOnTrigger", &PryItem::m_ListTweenOnTrigger)
      .Field("pryRequiredTime", &PryItem::pryRequiredTime)
      .Field("isVibrationWhileActive", &PryItem::isVibrationWhileActive)
      .Field("particle", &PryItem::particle)
      .Field("playParticle", &PryItem::playParticle)
      .Field("m_Audio", &PryItem::m_Audio)
      .Field("m_AudioOnStartDrag", &PryItem::m_AudioOnStartDrag)
      .Field("m_AudioOnEndDrag", &PryItem::m_AudioOnEndDrag)
      .Field("m_ListSpriteRender", &PryItem::m_ListSpriteRender)
      .Field("m_ListAnimRender", &PryItem::m_ListAnimRender)
      .Field("m_ListObjFXOnDrag", &PryItem::m_ListObjFXOnDrag)
      .Method("IncreaseLayerOrderSprite", &PryItem::IncreaseLayerOrderSprite)
      .Method("ResetLayerOrderSprite", &PryItem::ResetLayerOrderSprite)
      .Method("DoScaleOnStartDrag", &PryItem::DoScaleOnStartDrag)
      .Method("DoResizeonEndDrag", &PryItem::DoResizeonEndDrag);
}

ENGINE_REGISTER(PryItem)

}  // namespace game
