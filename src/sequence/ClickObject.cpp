/*
 * Implements a tap step and a hold step. For a tap, ClickObject arms its item by adding a handler
 * to the item's delegate; the item's OnMouseUp invokes it, and OnClick starts the actions and ends
 * the step. Start and IETween both arm, so Arm has to cope with being run twice. ClickHold works
 * alone, adding up drag time and testing the total on release.
 */
#include "sequence/ClickObject.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "foundation/sound/SoundManager.h"

namespace game {

namespace {
std::vector<engine::Ref<TweenEventModel>> Collect(engine::GameObject* holder) {
  auto actions = HolderActions(holder);
  return {actions.begin(), actions.end()};
}
}  // namespace

// ---- ClickObjectItem ----

void ClickObjectItem::Start() {
  m_ListTweenOnDone.clear();
  m_ListTweenOnClick.clear();
  if (m_TweenOnDoneHolder) m_ListTweenOnDone = Collect(m_TweenOnDoneHolder.get());
  if (m_TweenOnClickHolder) m_ListTweenOnClick = Collect(m_TweenOnClickHolder.get());
}

void ClickObjectItem::OnMouseUp() {
  if (!ACTIVE || IS_CLICKED) return;
  // Set before the delegate is invoked, because a ClickObject with m_InfiniteActive clears it
  // again from inside its handler; set afterwards, the item would stay locked.
  IS_CLICKED = true;
  m_OnClickObject.Invoke();
  StartActions(m_ListTweenOnClick);
  if (m_DisableOnDone) ACTIVE = false;
  // Hiding comes last, after the handlers and click actions have been started.
  if (m_HideOnDone) gameObject()->SetActive(false);
}

void ClickObjectItem::Reflect(engine::TypeBuilder<ClickObjectItem>& t) {
  t.Field("ACTIVE", &ClickObjectItem::ACTIVE)
      .Field("IS_CLICKED", &ClickObjectItem::IS_CLICKED)
      .Field("m_TweenOnDoneHolder", &ClickObjectItem::m_TweenOnDoneHolder)
      .Field("m_TweenOnClickHolder", &ClickObjectItem::m_TweenOnClickHolder)
      .Field("m_HideOnDone", &ClickObjectItem::m_HideOnDone)
      .Field("m_DisableOnDone", &ClickObjectItem::m_DisableOnDone);
}

// ---- ClickObject ----

void ClickObject::CollectOnClick() { m_ListTweenOnClick = Collect(m_TweenClickHolder.get()); }

// Prepares the item for one tap: the step's own disable and hide settings overwrite the item's,
// the clicked mark is cleared and a fresh handler is stored for later removal. With
// replaceHandlers, handlers added by others are dropped too.
void ClickObject::Arm(bool replaceHandlers) {
  if (!m_ClickObject) return;
  // At most one handler of this step: the start hook may come after the
  // step was already started and armed.
  if (replaceHandlers)
    m_ClickObject->m_OnClickObject.Clear();
  else if (m_Handler)
    m_ClickObject->m_OnClickObject.Remove(m_Handler);
  m_ClickObject->m_DisableOnDone = m_DisableOnDone;
  m_ClickObject->m_HideOnDone = m_HideOnDone;
  m_ClickObject->IS_CLICKED = false;
  engine::Ref<ClickObject> self = this;
  m_Handler = m_ClickObject->m_OnClickObject.Add([self] {
    if (self) self->OnClick();
  });
}

void ClickObject::Start() {
  CollectOnClick();
  Arm(false);
}

engine::Routine ClickObject::IETween() {
  CollectOnClick();
  // Clears the whole delegate, so from the moment this step starts a tap on the item reports to
  // this step alone.
  Arm(true);
  if (m_ClickObject) {
    m_ClickObject->gameObject()->SetActive(true);
    m_ClickObject->ACTIVE = true;
  }
  co_return;
}

void ClickObject::OnClick() {
  // The handler stays installed while this step's object is inactive; such a tap is ignored and
  // does not end the step.
  if (!gameObject()->activeInHierarchy()) return;
  StartActions(m_ListTweenOnClick);
  if (m_ClickObject) {
    if (m_InfiniteActive) {
      m_ClickObject->ACTIVE = true;
      m_ClickObject->IS_CLICKED = false;
    } else {
      // A single-use step detaches itself, so a later tap on a shared item no longer reaches it.
      m_ClickObject->m_OnClickObject.Remove(m_Handler);
    }
  }
  InteractiveItem::OnEndInterativeTask();
}

void ClickObject::Reflect(engine::TypeBuilder<ClickObject>& t) {
  t.Field("m_ClickObject", &ClickObject::m_ClickObject)
      .Field("m_SoundOnClick", &ClickObject::m_SoundOnClick)
      .Field("m_TweenClickHolder", &ClickObject::m_TweenClickHolder)
      .Field("m_DisableOnDone", &ClickObject::m_DisableOnDone)
      .Field("m_HideOnDone", &ClickObject::m_HideOnDone)
      .Field("m_InfiniteActive", &ClickObject::m_InfiniteActive)
      .Method("OnClick", &ClickObject::OnClick);
}

// ---- ClickHold ----

void ClickHold::Start() {
  m_CurTime = 0;
  percentProgress = 0;
}

void ClickHold::OnMouseDown() {
  isHold = true;
  if (firstClick) {
    StartActions(m_TweenFirstClick);
    firstClick = false;
  }
  if (m_Audio) SoundManager::getInstance()->PlaySound(m_Audio, true, 1, false, 3);
}

// Time is gathered across presses, since neither press nor release resets it: with a total of 2,
// holds of 1.2 s and 0.9 s give 2.1 and complete on the second release.
void ClickHold::OnMouseDrag() { m_CurTime += engine::Time::deltaTime; }

void ClickHold::OnMouseUp() {
  isHold = false;
  // The total is tested only here, so a hold that has lasted long enough still waits for the
  // release.
  if (m_CurTime >= m_TotalTime) OnEndInterativeTask();
  if (m_Audio) SoundManager::getInstance()->StopSoundLoop(m_Audio);
}

// Stops the sound when the object is disabled in mid-hold, where a release may not follow to do
// it.
void ClickHold::OnDisable() {
  if (m_Audio) SoundManager::getInstance()->StopSoundLoop(m_Audio);
}

float ClickHold::GetProgress() {
  if (m_TotalTime <= 0) {
    percentProgress = 1;
    return 1;
  }
  // The field keeps the unlimited ratio while the result is capped: 3 s of a total of 2 stores 1.5
  // and returns 1.
  percentProgress = m_CurTime / m_TotalTime;
  return std::min(percentProgress, 1.f);
}

void ClickHold::Reflect(engine::TypeBuilder<ClickHold>& t) {
  t.Field("m_TotalTime", &ClickHold::m_TotalTime)
      .Field("m_CurTime", &ClickHold::m_CurTime)
      .Field("percentProgress", &ClickHold::percentProgress)
      .Field("m_TweenFirstClick", &ClickHold::m_TweenFirstClick)
      .Field("firstClick", &ClickHold::firstClick)
      .Field("m_Audio", &ClickHold::m_Audio)
      .Field("isHold", &ClickHold::isHold);
}

ENGINE_REGISTER(ClickObjectItem)
ENGINE_REGISTER(ClickObject)
ENGINE_REGISTER(ClickHold)

}  // namespace game
