/*
 * Drives a scratch step from its set-up to its end. IETween readies the cards and assigns the
 * tool's two drag callbacks, so OnStartDrag and OnEndDrag hear of drags only after it has run.
 * From then on a drag start switches scratching on, and a release measures the cards and may call
 * OnEndInterativeTask. Update runs beside this and looks only for the first scratch. Two flags
 * keep things from happening twice: actionOnTrigger for the first-scratch actions and m_Ended for
 * the end.
 */
#include "mechanics/ScratchObject.h"

#include "engine/core/Serialize.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.Render.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/ScratchCard.h"
#include "sequence/DraggableItem.h"
#include "foundation/sound/SoundManager.h"

namespace game {

void ScratchObject::Start() {
  InteractiveItem::Start();
  if (!m_DraggableItem)
    SimpleLog::LogError(GetType().name + " on '" + GetName() + "': field m_DraggableItem is not set; the step cannot end");
  if (m_AutoFreeScratch) StartCoroutine(IETween());
}

void ScratchObject::RunTween() { StartCoroutine(IETween()); }

engine::Routine ScratchObject::IETween() {
  // Without a tool or its drag collider this stays null: the cards then keep the follow object and
  // brush they have, but their input is still switched on below.
  engine::GameObject* follow = m_DraggableItem && m_DraggableItem->m_DragCollider ? m_DraggableItem->m_DragCollider->gameObject() : nullptr;
  for (auto& card : m_ListScratchCard) {
    if (!card) continue;
    if (m_AutoEnableCard) card->gameObject()->SetActive(true);
    if (follow) {
      card->m_FollowObject = follow;
      if (auto* box = follow->GetComponent<engine::BoxCollider2D>()) card->m_BrushScale = box->size;
    }
    card->m_SurfaceInputEnabled = true;
    card->m_InputEnabled = true;
  }
  if (m_DraggableItem) {
    m_DraggableItem->ACTIVE = true;
    engine::Ref<ScratchObject> self = this;
    // The callback tests its reference first, so an empty one calls nothing.
    m_DraggableItem->m_OnStartDrag.Assign([self](DraggableItem* i) {
      if (self) self->OnStartDrag(i);
    });
    m_DraggableItem->m_OnEndDrag.Assign([self](DraggableItem* i) {
      if (self) self->OnEndDrag(i);
    });
  }
  co_return;
}

void ScratchObject::Update() {
  if (actionOnTrigger) return;
  for (auto& card : m_ListScratchCard) {
    if (!card) continue;
    float s = card->ErasedShare();
    // An erase card counts as touched above 0 and a restore card below 1, so shares of 0.01 and
    // 0.99 respectively both trigger the actions.
    bool started = card->m_Mode == ScratchMode::Erase ? s > 0 : s < 1;
    if (started) {
      RunAction();
      actionOnTrigger = true;
      return;
    }
  }
}

void ScratchObject::RunAction() {
  if (actionHolder) StartActions(HolderActions(actionHolder.get()));
}

void ScratchObject::OnStartDrag(DraggableItem*) {
  // The hint ends even when the step is not active, as this comes before the ACTIVE check.
  OnEndMiniTask();
  if (!ACTIVE) return;
  for (auto& card : m_ListScratchCard) {
    if (!card) continue;
    card->m_InputEnabled = true;
    card->m_ScratchEnabled = true;
  }
  if (soundOnDragHolder) StartActions(HolderActions(soundOnDragHolder.get()));
}

// Shares are judged only at a release, so passing a threshold in mid-drag ends nothing yet. The
// count restarts from 0 each time: two erase cards at 0.85 and 0.6 give 1 of 2, and the step goes
// on.
void ScratchObject::OnEndDrag(DraggableItem*) {
  if (!ACTIVE || !gameObject()->activeInHierarchy() || m_Ended) return;
  if (soundEndDragHolder) StartActions(HolderActions(soundEndDragHolder.get()));
  size_t count = 0, cards = 0;
  for (auto& card : m_ListScratchCard) {
    if (!card) continue;
    ++cards;
    card->m_ScratchEnabled = false;
    float s = card->ErasedShare();
    if (card->m_Mode == ScratchMode::Erase && s >= kEraseDone) {
      card->FillInstantly();
      card->m_InputEnabled = false;
      ++count;
    } else if (card->m_Mode == ScratchMode::Restore && s <= kRestoreDone) {
      card->ClearInstantly();
      card->m_InputEnabled = false;
      ++count;
    }
  }
  // Null entries are in neither number. With no cards at all 0 < 0 is false, and the release ends
  // the step.
  if (count < cards) return;
  OnEndInterativeTask();
}

void ScratchObject::OnEndInterativeTask() {
  if (m_Ended) return;
  // Set before OnDone is called, so a receiver that calls back into this method returns at once.
  m_Ended = true;
  if (OnDone) {
    // The copy keeps the running function alive if the receiver replaces OnDone.
    auto report = OnDone;
    report();
  }
  for (auto& card : m_ListScratchCard) {
    if (!card) continue;
    card->m_InputEnabled = false;
    card->m_SurfaceInputEnabled = false;
    card->SetCompleted();
    card->ResetScratchInput();
    card->m_ScratchEnabled = false;
    if (card->m_SurfaceLoop) SoundManager::getInstance()->StopSoundLoop(card->m_SurfaceLoop);
    if (card->m_Mode == ScratchMode::Erase && card->m_Cover)
      engine::tween::DOFade(card->m_Cover.get(), 0, kCoverFadeTime);
  }
  if (m_DraggableItem) m_DraggableItem->ACTIVE = false;
  // The base end comes last, when the cards and the tool have already been switched off.
  InteractiveItem::OnEndInterativeTask();
}

void ScratchObject::Reflect(engine::TypeBuilder<ScratchObject>& t) {
  t.Field("m_DraggableItem", &ScratchObject::m_DraggableItem)
      .Field("m_ListScratchCard", &ScratchObject::m_ListScratchCard)
      .Field("actionOnTrigger", &ScratchObject::actionOnTrigger)
      .Field("actionHolder", &ScratchObject::actionHolder)
      .Field("soundOnDragHolder", &ScratchObject::soundOnDragHolder)
      .Field("soundEndDragHolder", &ScratchObject::soundEndDragHolder)
      .Field("m_AutoFreeScratch", &ScratchObject::m_AutoFreeScratch)
      .Field("m_AutoEnableCard", &ScratchObject::m_AutoEnableCard)
      .Method("RunTween", &ScratchObject::RunTween);
}

ENGINE_REGISTER(ScratchObject)

}  // namespace game
