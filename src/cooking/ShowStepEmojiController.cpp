/*
 * Judges each release of a watched item by the state of the step that owns it, and shows a timed
 * face when the drop is wrong. Awake subscribes DragItemTrigger to the items, and that method
 * starts ShowCry as a coroutine. The handle m_Face is shared between them, so that a new release
 * can cancel the face still showing.
 */
#include "cooking/ShowStepEmojiController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/sound/SoundManager.h"
#include "mechanics/DragObject.h"
#include "mechanics/DragObjectMulti.h"
#include "sequence/DraggableItem.h"

namespace game {

void ShowStepEmojiController::Awake() {
  m_CurIndex = 0;
  engine::Ref<ShowStepEmojiController> self = this;
  for (auto& item : m_ListDragItem) {
    if (!item) continue;
    auto h = item->m_EndDrag.Add([self](DraggableItem* released) {
      if (self) self->DragItemTrigger(released);
    });
    // The item is kept with its handle, so OnDestroy unsubscribes correctly even if m_ListDragItem
    // has changed since.
    m_Handles.emplace_back(item, h);
  }
  m_TargetItem = m_CurIndex < static_cast<int>(m_ListDragItem.size()) ? m_ListDragItem[m_CurIndex] : nullptr;
}

void ShowStepEmojiController::OnDestroy() {
  for (auto& [item, h] : m_Handles)
    if (item) item->m_EndDrag.Remove(h);
  m_Handles.clear();
}

void ShowStepEmojiController::HideFaces() {
  for (auto* face : {m_AnimLove.get(), m_AnimCry.get()})
    if (face) face->gameObject()->SetActive(false);
}

void ShowStepEmojiController::DragItemTrigger(DraggableItem* item) {
  // The old timer must not hide the new face. With releases at 0 s and 0.5 s, it would end the
  // second cry at 0.7 s, after only 0.2 s.
  if (m_Face) StopCoroutine(m_Face);
  m_Face = {};
  HideFaces();
  InteractiveItem* owner = item ? item->m_TweenOwner.get() : nullptr;
  bool wrong = false;
  // An owner of some other step type falls to the second branch and is never wrong, since
  // m_WrongIfNull applies to a null owner only.
  if (dynamic_cast<DragObject*>(owner) || dynamic_cast<DragObjectMulti*>(owner))
    wrong = !(owner->ACTIVE && !owner->m_IsDone);
  else
    wrong = m_WrongIfNull && !owner;
  if (wrong) m_Face = StartCoroutine(ShowCry());
}

void ShowStepEmojiController::ShowFace(engine::SkeletonAnimation* face, const char* animation) {
  if (!face) return;
  face->gameObject()->SetActive(true);
  // The pose and tracks left from the last showing are cleared, so the looped animation starts
  // afresh.
  if (auto* sk = face->Skeleton()) sk->SetToSetupPose();
  if (auto* state = face->AnimationState()) {
    state->ClearTracks();
    state->AddAnimation(0, animation, true, 0);
  }
}

engine::Routine ShowStepEmojiController::ShowCry() {
  HideFaces();
  if (m_SoundWrong)
    if (auto* sm = SoundManager::getInstance()) sm->PlaySound(m_SoundWrong, false, 1);
  ShowFace(m_AnimCry.get(), "Icon_cry");
  co_await engine::Seconds{kFaceTime};
  if (m_AnimCry) m_AnimCry->gameObject()->SetActive(false);
  // The coroutine is ending, so the next release has nothing to stop.
  m_Face = {};
}

engine::Routine ShowStepEmojiController::ShowLove() {
  HideFaces();
  ShowFace(m_AnimLove.get(), "Icon_love");
  co_await engine::Seconds{kFaceTime};
  if (m_AnimLove) m_AnimLove->gameObject()->SetActive(false);
  m_Face = {};
}

bool ShowStepEmojiController::IsCrying() const { return m_AnimCry && m_AnimCry->gameObject()->activeSelf(); }

void ShowStepEmojiController::Reflect(engine::TypeBuilder<ShowStepEmojiController>& t) {
  t.Field("m_ListDragItem", &ShowStepEmojiController::m_ListDragItem)
      .Field("m_CurIndex", &ShowStepEmojiController::m_CurIndex)
      .Field("m_AnimLove", &ShowStepEmojiController::m_AnimLove)
      .Field("m_AnimCry", &ShowStepEmojiController::m_AnimCry)
      .Field("m_SoundWrong", &ShowStepEmojiController::m_SoundWrong)
      .Field("m_WrongIfNull", &ShowStepEmojiController::m_WrongIfNull);
}

ENGINE_REGISTER(ShowStepEmojiController)

}  // namespace game
