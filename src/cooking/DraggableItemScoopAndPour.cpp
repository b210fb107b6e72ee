/*
 * Runs a step in which a dragged utensil scoops from a source and pours at that source's target,
 * until every source is done. The dragged item's trigger and drag events drive it: touching a
 * listed source selects it and starts its scoop, touching its target marks the pour as possible,
 * and letting go performs it. DraggableItemScoopAndPour holds the selection, while each
 * ScoopAndPourObject keeps its own selected, goal and done flags. The handlers stay attached from
 * Start until the step ends or the component is destroyed.
 */
#include "cooking/DraggableItemScoopAndPour.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/DraggableItem.h"

namespace game {

namespace {
std::vector<engine::Ref<TweenEventModel>> Collect(engine::GameObject* holder) {
  std::vector<engine::Ref<TweenEventModel>> out;
  for (auto* a : HolderActions(holder)) out.emplace_back(a);
  return out;
}
void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
  if (clip) SoundManager::getInstance()->PlaySound(clip, false, 1, false, 3);
}
}  // namespace

// ---- ScoopAndPourObject ----

void ScoopAndPourObject::Start() {
  if (!m_TweenScoop || !m_TweenPour)
    SimpleLog::LogError("ScoopAndPourObject on '" + GetName() + "': field " +
                        (m_TweenScoop ? "m_TweenPour" : "m_TweenScoop") + " is not set");
  // The actions are gathered once, here; ones added under the holders later are not picked up.
  m_ListTweenScoop = Collect(m_TweenScoop.get());
  m_ListTweenPour = Collect(m_TweenPour.get());
}

void ScoopAndPourObject::DoTriggerScoop() {
  m_IsSelected = true;
  // Works on a copy, so the loop stays valid even if a started action leads to a change of the
  // member list.
  auto list = m_ListTweenScoop;
  for (auto& a : list) {
    if (!a) continue;
    a->StartTween();
    PlayOnce(m_SoundScoop);
  }
}

// The goal flag follows the contact: entering the target sets it and leaving clears it, so only a
// release while still touching the target pours. Other colliders are ignored.
void ScoopAndPourObject::CheckTriggerEnterPour(engine::Collider2D* c) {
  if (ACTIVE && m_IsSelected && c && c == m_TargetCollider.get()) m_IsPourGoal = true;
}

void ScoopAndPourObject::CheckTriggerExitPour(engine::Collider2D* c) {
  if (ACTIVE && m_IsSelected && c && c == m_TargetCollider.get()) m_IsPourGoal = false;
}

bool ScoopAndPourObject::DoPour() {
  if (!m_IsSelected || !m_IsPourGoal) return false;
  StartActions(m_ListTweenPour);
  PlayOnce(m_SoundPour);
  // The source is now used up: OnTriggerEnterItem skips one that is inactive or done, so it cannot
  // be scooped again.
  ACTIVE = false;
  m_IsDone = true;
  return true;
}

void ScoopAndPourObject::Reflect(engine::TypeBuilder<ScoopAndPourObject>& t) {
  t.Field("m_TargetCollider", &ScoopAndPourObject::m_TargetCollider)
      .Field("m_TweenScoop", &ScoopAndPourObject::m_TweenScoop)
      .Field("m_TweenPour", &ScoopAndPourObject::m_TweenPour)
      .Field("m_SoundScoop", &ScoopAndPourObject::m_SoundScoop)
      .Field("m_SoundPour", &ScoopAndPourObject::m_SoundPour)
      .Method("DoRemoveSelected", &ScoopAndPourObject::DoRemoveSelected);
}

// ---- DraggableItemScoopAndPour ----

void DraggableItemScoopAndPour::Start() {
  TweenEventModel::Start();
  m_TaskDone = false;
  if (m_DragItem) {
    m_DragItem->ACTIVE = true;
    // The handlers live in the dragged item's delegates, not in this component, so each one tests
    // its reference before calling back.
    engine::Ref<DraggableItemScoopAndPour> self = this;
    m_HEnter = m_DragItem->m_OnTriggerEnter.Add([self](engine::Collider2D* c) {
      if (self) self->OnTriggerEnterItem(c);
    });
    m_HExit = m_DragItem->m_OnTriggerExit.Add([self](engine::Collider2D* c) {
      if (self) self->OnTriggerExitItem(c);
    });
    m_HStart = m_DragItem->m_OnStartDrag.Add([self](DraggableItem* i) {
      if (self) self->OnStartDrag(i);
    });
    m_HEnd = m_DragItem->m_OnEndDrag.Add([self](DraggableItem* i) {
      if (self) self->OnEndDrag(i);
    });
  } else {
    SimpleLog::LogError("DraggableItemScoopAndPour on '" + GetName() + "': field m_DragItem is not set; the step cannot end");
  }
  if (m_DoneTweenObject) m_TweenOnDone = Collect(m_DoneTweenObject.get());
}

void DraggableItemScoopAndPour::OnDestroy() { Unwire(); }

engine::Routine DraggableItemScoopAndPour::IETween() {
  // The sources are switched on one frame after the step starts; until then a touch finds them
  // inactive unless they were already active.
  co_await engine::NextFrame{};
  for (auto& s : m_ListScoopAndPourObj)
    if (s) s->ACTIVE = true;
  TweenEventModel::PlayAction();
}

void DraggableItemScoopAndPour::OnTriggerEnterItem(engine::Collider2D* c) {
  if (!ACTIVE || !c) return;
  // An index of -1 means the utensil is empty. From 0 up it is full, and the return below keeps it
  // from scooping a second source before it is released.
  if (m_SelectedIndex >= 0) {
    // A full utensil pours only at its own source's target.
    if (m_SelectedScoopPourObj) m_SelectedScoopPourObj->CheckTriggerEnterPour(c);
    return;
  }
  auto* source = c->GetComponent<ScoopAndPourObject>();
  if (!source || !source->ACTIVE || source->m_IsDone) return;
  // Only sources in this step's own list count, so the utensil may brush against one that belongs
  // elsewhere without effect.
  auto it = std::find_if(m_ListScoopAndPourObj.begin(), m_ListScoopAndPourObj.end(),
                         [source](auto& s) { return s.get() == source; });
  if (it == m_ListScoopAndPourObj.end()) return;
  m_SelectedIndex = static_cast<int>(it - m_ListScoopAndPourObj.begin());
  m_SelectedScoopPourObj = source;
  source->DoTriggerScoop();
}

void DraggableItemScoopAndPour::OnTriggerExitItem(engine::Collider2D* c) {
  if (!ACTIVE || !c || m_SelectedIndex < 0 || !m_SelectedScoopPourObj) return;
  m_SelectedScoopPourObj->CheckTriggerExitPour(c);
}

void DraggableItemScoopAndPour::OnStartDrag(DraggableItem*) { OnEndMiniTask(); }

// A release pours if it can, and in either case empties the selection and starts the default-state
// actions, so the next try begins with a new scoop. With three sources, the first two pours leave
// ISDone false and the method returns early; the third goes on to the done actions and ends the
// step.
void DraggableItemScoopAndPour::OnEndDrag(DraggableItem*) {
  if (!ACTIVE || !gameObject()->activeInHierarchy()) return;
  if (m_SelectedScoopPourObj) {
    if (m_SelectedScoopPourObj->DoPour()) StartActions(m_TweenDoPour);
    m_TaskDone = ISDone();
  }
  m_SelectedScoopPourObj = nullptr;
  m_SelectedIndex = -1;
  StartActions(m_TweenDoDefaultState);
  if (!m_TaskDone) return;
  // The utensil is switched off with the step, unless INFINITY_ACTIVE says it stays usable.
  if (m_DragItem && !m_DragItem->INFINITY_ACTIVE) m_DragItem->ACTIVE = false;
  StartActions(m_TweenOnDone);
  OnEndInterativeTask();
}

// Empty list entries count as done, so a gap in the list cannot hold up the step.
bool DraggableItemScoopAndPour::ISDone() const {
  return std::all_of(m_ListScoopAndPourObj.begin(), m_ListScoopAndPourObj.end(),
                     [](auto& s) { return !s || s->IsDone(); });
}

// Runs at the end of the step and again on destruction; the handles are cleared so that the second
// pass holds no old ones. After the last pour it runs from inside m_OnEndDrag, so that delegate
// has to allow a handler to be removed while it is being called.
void DraggableItemScoopAndPour::Unwire() {
  if (!m_DragItem) return;
  m_DragItem->m_OnTriggerEnter.Remove(m_HEnter);
  m_DragItem->m_OnTriggerExit.Remove(m_HExit);
  m_DragItem->m_OnStartDrag.Remove(m_HStart);
  m_DragItem->m_OnEndDrag.Remove(m_HEnd);
  m_HEnter = m_HExit = m_HStart = m_HEnd = {};
}

void DraggableItemScoopAndPour::OnEndInterativeTask() {
  if (m_Ended) return;
  // Set before the base call, so a nested or later call cannot report the end twice.
  m_Ended = true;
  Unwire();
  InteractiveItem::OnEndInterativeTask();
}

// m_TweenOnDone is not listed, because Start fills it from m_DoneTweenObject.
void DraggableItemScoopAndPour::Reflect(engine::TypeBuilder<DraggableItemScoopAndPour>& t) {
  t.Field("m_DragItem", &DraggableItemScoopAndPour::m_DragItem)
      .Field("m_ListScoopAndPourObj", &DraggableItemScoopAndPour::m_ListScoopAndPourObj)
      .Field("m_TweenDoDefaultState", &DraggableItemScoopAndPour::m_TweenDoDefaultState)
      .Field("m_TweenDoPour", &DraggableItemScoopAndPour::m_TweenDoPour)
      .Field("m_DoneTweenObject", &DraggableItemScoopAndPour::m_DoneTweenObject);
}

ENGINE_REGISTER(ScoopAndPourObject)
ENGINE_REGISTER(DraggableItemScoopAndPour)

}  // namespace game
