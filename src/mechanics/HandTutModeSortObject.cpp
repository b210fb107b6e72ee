/*
 * Shows the tutorial hand when there has been no press or touch for m_Time seconds while the
 * watched steps are running, and hides it on the next one. Update counts m_CurrentTime down; at
 * zero ShowHandTut takes positions from the steps it finds and passes them to HandTut. m_IsShowTut
 * links the two sides: it stops the countdown while the hint is up and tells HideHandTut that a
 * completion must be tracked.
 */
#include "mechanics/HandTutModeSortObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "mechanics/DragMultiObjectByDraggableItem.h"
#include "mechanics/DragObject.h"
#include "mechanics/DragObjectHold.h"
#include "mechanics/DragObjectMulti.h"
#include "mechanics/DragObjectMultiDragItem.h"
#include "mechanics/DragObjectMultiSlot.h"
#include "mechanics/DragObjectMultiTargetSlot.h"
#include "mechanics/DraggableItemMultiSlot.h"
#include "mechanics/DragMultiSlotTargetSlot.h"
#include "mechanics/HandTut.h"
#include "mechanics/MultiObjectByDraggableItem.h"
#include "mechanics/MultiObjectTargetSlotByDraggaleItem.h"
#include "mechanics/WaitForOnClick.h"
#include "sequence/DraggableItem.h"
#include "tracking/GameTracking.h"

namespace game {

namespace {
template <typename T>
void TakeOwn(engine::Ref<T>& ref, engine::Script* self) {
  if (!ref) ref = self->GetComponent<T>();
}
}  // namespace

void HandTutModeSortObject::Awake() {
  TakeOwn(m_DragObjectMulti, this);
  TakeOwn(m_DragObject, this);
  TakeOwn(m_DragObjectHold, this);
  TakeOwn(m_DragObjectByDragItem, this);
  TakeOwn(m_DragObjectMultiSlot, this);
  TakeOwn(m_WaitForOnClick, this);
  // The countdown starts full, so a value set earlier for m_CurrentTime has no effect past this
  // point.
  m_CurrentTime = m_Time;
}

void HandTutModeSortObject::ForEachStep(const std::function<void(TweenEventModel*)>& fn) const {
  TweenEventModel* steps[] = {m_DragObjectMulti.get(),      m_DragObject.get(),          m_DragObjectHold.get(),
                              m_DragObjectByDragItem.get(), m_DragObjectMultiSlot.get(), m_WaitForOnClick.get()};
  for (auto* s : steps)
    if (s) fn(s);
}

void HandTutModeSortObject::Update() {
  // Runs before the blocked test, so a touch hides the hand during a pause too. A held finger
  // comes here every frame and keeps the countdown at m_Time.
  if (engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 0) HideHandTut();
  if (m_IsBlocked || m_IsShowTut) return;
  bool allRunning = true;
  // One step that is not ACTIVE holds the countdown where it is; with no step at all the flag
  // stays true and time runs.
  ForEachStep([&](TweenEventModel* s) { allRunning = allRunning && s->ACTIVE; });
  if (!allRunning) return;
  m_CurrentTime -= engine::Time::deltaTime;
  if (m_CurrentTime <= 0) {
    // Set before the showing and kept until HideHandTut, so one idle spell gives one hint.
    m_IsShowTut = true;
    ShowHandTut();
    m_CurrentTime = m_Time;
  }
}

void HandTutModeSortObject::ShowHand() {
  if (m_HandTut) m_HandTut->gameObject()->SetActive(true);
}

void HandTutModeSortObject::ShowHandTut() {
  HandTut* hand = m_HandTut.get();
  // This is the only showing for m_DragObject and m_DragObjectHold, which have no branch below.
  if (hand && hand->m_UseBaseSetUpPos) ShowHand();
  if (m_DragObjectMulti) {
    for (auto& item : m_DragObjectMulti->m_ListDragItem) {
      if (!item || !item->gameObject()->activeInHierarchy() || item->m_TaskDone) continue;
      DragObjectMultiTargetSlot* free = nullptr;
      for (auto& slot : m_DragObjectMulti->m_ListSlot) {
        if (!slot || !slot->m_ListDragItemContain.empty()) continue;
        const auto& accept = item->m_AcceptSlot;
        // The first empty slot with an accepted index wins: an item accepting 1 and 2 gets slot 2
        // when slot 1 already holds something.
        if (std::find(accept.begin(), accept.end(), slot->m_SlotIndex) == accept.end()) continue;
        free = slot.get();
        break;
      }
      // No free slot accepts this item: nothing is shown and nothing sent.
      if (!free) return;
      ShowHand();
      if (hand) {
        hand->SetCustomGameObjectPos(item->gameObject(), free->gameObject());
        hand->StartAnim();
      }
    }
  }
  if (m_DragObjectByDragItem && !m_DragObjectByDragItem->isGrabbing) {
    auto* step = m_DragObjectByDragItem.get();
    engine::Vector3 start = step->m_DragItem ? step->m_DragItem->startDragPos : engine::Vector3{};
    engine::Vector3 end{};
    bool allTaken = true;
    for (auto& item : step->m_ListItemDrag) {
      // The first item not yet taken is the goal; when all are taken, the first slot is.
      if (item && item->hasTaken) continue;
      allTaken = false;
      if (item) end = item->transform()->position();
      break;
    }
    if (allTaken && !step->m_ListSlot.empty() && step->m_ListSlot.front())
      end = step->m_ListSlot.front()->transform()->position();
    // The hand object goes on first: enabling it starts a slide from the old positions, which
    // StartAnim then replaces with one between the new ones.
    ShowHand();
    if (hand) {
      hand->SetCustomPosition(start, end);
      hand->StartAnim();
    }
  }
  if (m_WaitForOnClick) {
    engine::Vector3 at = m_WaitForOnClick->transform()->position();
    // The order matters: enabling starts the sliding hand, and StartAnimPointing must come later
    // to hide it and show the tapping one.
    ShowHand();
    if (hand) {
      hand->SetCustomPosition(at, at);
      hand->StartAnimPointing();
    }
  }
  if (m_DragObjectMultiSlot) {
    auto* step = m_DragObjectMultiSlot.get();
    engine::Vector3 start = step->m_DragItem ? step->m_DragItem->transform()->position() : engine::Vector3{};
    // Without a slot the slide ends where it starts.
    engine::Vector3 end = start;
    if (!step->m_ListSlot.empty() && step->m_ListSlot.front()) end = step->m_ListSlot.front()->transform()->position();
    ShowHand();
    if (hand) {
      hand->SetCustomPosition(start, end);
      hand->StartAnim();
    }
  }
  tracking::GameTracking::Track_TutBegin(m_TutObject, m_TutStep);
}

void HandTutModeSortObject::HideHandTut() {
  if (m_IsShowTut) {
    int sent = 0;
    ForEachStep([&](TweenEventModel* s) {
      // Each step still ACTIVE sends its own completion, so two running steps send two.
      if (!s->ACTIVE) return;
      tracking::GameTracking::Track_TutComplete(m_TutObject);
      ++sent;
    });
    // The touch that follows the hint can end the watched step before this
    // frame's check: the shown hint is still completed once.
    if (sent == 0) tracking::GameTracking::Track_TutComplete(m_TutObject);
  }
  m_IsShowTut = false;
  // A touch restarts the wait in full: with m_Time at 5, a touch after 4 seconds means 5 more.
  m_CurrentTime = m_Time;
  if (m_HandTut) {
    m_HandTut->HideHandTut();
    m_HandTut->gameObject()->SetActive(false);
  }
}

void HandTutModeSortObject::PauseTut() {
  m_CurrentTime = m_Time;
  // Update returns early on this flag, so no new hint comes while it is set. m_IsShowTut is left
  // alone, and a hint already up is still completed at the next touch.
  m_IsBlocked = true;
  if (m_HandTut) m_HandTut->gameObject()->SetActive(false);
}

void HandTutModeSortObject::Reflect(engine::TypeBuilder<HandTutModeSortObject>& t) {
  t.Field("m_DragObjectMulti", &HandTutModeSortObject::m_DragObjectMulti)
      .Field("m_DragObject", &HandTutModeSortObject::m_DragObject)
      .Field("m_DragObjectHold", &HandTutModeSortObject::m_DragObjectHold)
      .Field("m_DragObjectByDragItem", &HandTutModeSortObject::m_DragObjectByDragItem)
      .Field("m_DragObjectMultiSlot", &HandTutModeSortObject::m_DragObjectMultiSlot)
      .Field("m_WaitForOnClick", &HandTutModeSortObject::m_WaitForOnClick)
      .Field("m_Time", &HandTutModeSortObject::m_Time)
      .Field("m_CurrentTime", &HandTutModeSortObject::m_CurrentTime)
      .Field("m_HandTut", &HandTutModeSortObject::m_HandTut)
      .Field("m_TutObject", &HandTutModeSortObject::m_TutObject)
      .Field("m_TutStep", &HandTutModeSortObject::m_TutStep)
      .Method("PauseTut", &HandTutModeSortObject::PauseTut)
      .Method("ContinueTut", &HandTutModeSortObject::ContinueTut);
}

ENGINE_REGISTER(HandTutModeSortObject)

}  // namespace game
