/*
 * Plays tweens that scale an element up from zero or slide it from an offset to its resting place,
 * and the reverse for hiding. StartAnim asks Allowed, records the rest through InitData when no
 * show is running, and hands over to Schedule, which waits m_DelayAnim before AnimShow starts the
 * tween. IS_ANIM_RUNNING ties these steps together: while it is set the rest is not recorded
 * again, since the element may be away from it. AnimShowUI_Static records the rest once and reuses
 * it for later shows.
 */
#include "ui/widgets/AnimShowUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/application/GameSetting.h"
#include "foundation/utils/CallFuncDelay.h"

namespace game {

using namespace engine::tween;

ENGINE_ENUM(AnimType, {AnimType::None, "None"}, {AnimType::Scale, "Scale"}, {AnimType::MoveLeft, "MoveLeft"},
            {AnimType::MoveRight, "MoveRight"}, {AnimType::MoveUp, "MoveUp"}, {AnimType::MoveDown, "MoveDown"})

bool AnimShowUI::Allowed(bool ignoreTimeScale) const {
  if (engine::Time::timeScale <= 0 && !ignoreTimeScale) return false;
  // Without a GameSetting instance the answer is no, and the element stays as it is.
  auto* setting = GameSetting::getInstance();
  return setting && setting->ANIM_UI;
}

void AnimShowUI::RecordRest(float distance) {
  engine::Transform* t = transform();
  m_FirstScale = {t->localScale().x, t->localScale().y};
  m_FirstPos = {t->localPosition().x, t->localPosition().y};
  // Cleared first because a slide sets just one axis and Scale and None set neither, so an earlier
  // offset would otherwise remain.
  m_DeltaMove = {0, 0};
  engine::Vector2 size;
  if (auto* rt = gameObject()->rectTransform()) size = rt->rect().size();
  switch (m_AnimType) {
    // With distance 1.2 and a width of 100 the offset is -120. PlaceAtStart subtracts it, so the
    // element begins 120 to the right of its rest and travels left.
    case AnimType::MoveLeft: m_DeltaMove.x = -distance * size.x; break;
    case AnimType::MoveRight: m_DeltaMove.x = distance * size.x; break;
    case AnimType::MoveUp: m_DeltaMove.y = distance * size.y; break;
    case AnimType::MoveDown: m_DeltaMove.y = -distance * size.y; break;
    default: break;
  }
}

void AnimShowUI::PlaceAtStart() {
  if (m_AnimType == AnimType::Scale) {
    transform()->SetLocalScale({0, 0, 0});
    return;
  }
  engine::Vector2 p = m_FirstPos - m_DeltaMove;
  transform()->SetLocalPosition({p.x, p.y, 0});
}

void AnimShowUI::InitData() {
  RecordRest(1.2f);
  PlaceAtStart();
}

void AnimShowUI::Schedule(bool ignoreTimeScale) {
  // Set before the activation below: should SetActive lead to OnEnable, the nested StartAnim finds
  // a show running and does not record the start place as the rest.
  IS_ANIM_RUNNING = true;
  if (m_ForceSetActive) gameObject()->SetActive(true);
  if (m_AnimType == AnimType::Scale) transform()->SetLocalScale({0, 0, 0});
  engine::Ref<AnimShowUI> self = this;
  CallFuncDelay::CallFunc(m_DelayAnim, ignoreTimeScale, [self] {
    if (self) self->AnimShow();
  });
}

void AnimShowUI::StartAnim(bool ignoreTimeScale) {
  if (!Allowed(ignoreTimeScale)) return;
  if (!IS_ANIM_RUNNING) InitData();
  Schedule(ignoreTimeScale);
}

void AnimShowUI::AnimShow() {
  if (m_AnimType == AnimType::Scale) {
    DoAnimScale();
    return;
  }
  // None has no tween but still waits m_TimeAnim before the flag clears and OnAnimShowDone is
  // called.
  if (m_AnimType != AnimType::None) DoAnimMove(m_AnimType);
  engine::Ref<AnimShowUI> self = this;
  CallFuncDelay::CallFunc(m_TimeAnim, false, [self] {
    if (!self) return;
    // Cleared before the callback, so a callback that calls StartAnim can begin a new show.
    self->IS_ANIM_RUNNING = false;
    if (self->OnAnimShowDone) self->OnAnimShowDone();
  });
}

void AnimShowUI::DoAnimScale() {
  DOScale(transform(), engine::Vector3{m_FirstScale.x, m_FirstScale.y, 0}, m_TimeAnim)
      .SetEase(Ease::OutBack)
      .SetUpdate(true);
}

void AnimShowUI::DoAnimMove(AnimType) {
  DOLocalMove(transform(), engine::Vector3{m_FirstPos.x, m_FirstPos.y, 0}, m_TimeAnim)
      .SetEase(Ease::OutBack)
      .SetUpdate(true);
}

void AnimShowUI::HideAnimScale() {
  DOScale(transform(), engine::Vector3{0, 0, 0}, m_TimeAnim).SetEase(Ease::OutBack).SetUpdate(true);
}

void AnimShowUI::HideAnimMove(AnimType) {
  // The same place PlaceAtStart uses: a rest x of 10 and an offset of -120 send the element out to
  // 130.
  engine::Vector2 p = m_FirstPos - m_DeltaMove;
  DOLocalMove(transform(), engine::Vector3{p.x, p.y, 0}, m_TimeAnim).SetEase(Ease::OutBack).SetUpdate(true);
}

void AnimShowUI::AnimHide() {
  if (m_AnimType == AnimType::None) return;
  if (m_AnimType == AnimType::Scale)
    HideAnimScale();
  else
    HideAnimMove(m_AnimType);
}

void AnimShowUI::Reflect(engine::TypeBuilder<AnimShowUI>& t) {
  t.Field("m_AnimType", &AnimShowUI::m_AnimType)
      .Field("m_DelayAnim", &AnimShowUI::m_DelayAnim)
      .Field("m_TimeAnim", &AnimShowUI::m_TimeAnim)
      .Field("m_ForceSetActive", &AnimShowUI::m_ForceSetActive)
      .Method("AnimShow", &AnimShowUI::AnimShow)
      .Method("AnimHide", &AnimShowUI::AnimHide);
}

void AnimShowUI_Static::Start() {
  // Must come before StartAnim, which refuses until the rest is recorded. An OnEnable that runs
  // before Start therefore plays nothing.
  InitData();
  StartAnim(true);
}

void AnimShowUI_Static::InitData() {
  if (isDataInited) return;
  RecordRest(m_DeltaNum);
  isDataInited = true;
}

void AnimShowUI_Static::StartAnim(bool ignoreTimeScale) {
  if (!isDataInited || IS_ANIM_RUNNING || !Allowed(ignoreTimeScale)) return;
  PlaceAtStart();
  Schedule(ignoreTimeScale);
}

void AnimShowUI_Static::Reflect(engine::TypeBuilder<AnimShowUI_Static>& t) {
  t.Field("m_DeltaNum", &AnimShowUI_Static::m_DeltaNum);
}

ENGINE_REGISTER(AnimShowUI)
ENGINE_REGISTER(AnimShowUI_Static)

}  // namespace game
