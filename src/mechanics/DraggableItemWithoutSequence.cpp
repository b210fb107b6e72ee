/*
 * Moves a dragged object through an ordered list of slots. The collider's enter callback accepts
 * only the current slot and sets isInSlot; the release reads isInSlot, starts the actions for the
 * current index and goes on to the next slot. Start makes the first slot current, and OnMouseUp
 * moves on from it.
 */
#include "mechanics/DraggableItemWithoutSequence.h"

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/DragObjectMultiTargetSlot.h"
#include "foundation/application/MyDeviceVibrationManager.h"

namespace game {

void DraggableItemWithoutSequence::Start() {
  DraggableItem::Start();
  if (m_DragCollider) {
    engine::Ref<DraggableItemWithoutSequence> self = this;
    m_DragCollider->m_OnTriggerEnter = [self](engine::Collider2D* c) {
      if (self) self->M_OnTriggerEnter(c);
    };
    m_DragCollider->m_OnTriggerExit = [self](engine::Collider2D* c) {
      if (self) self->M_OnTriggerExit(c);
    };
  }
  if (!m_ListTargetSlot.empty()) m_CurTargetSlot = m_ListTargetSlot.front();
}

void DraggableItemWithoutSequence::M_OnTriggerEnter(engine::Collider2D* collider) {
  if (!collider || m_ListTargetSlot.empty()) return;
  auto* slot = collider->GetComponent<DragObjectMultiTargetSlot>();
  // After the last slot m_CurTargetSlot can be null; no slot found here equals it, so contacts are
  // then ignored.
  if (!slot || slot != m_CurTargetSlot.get()) return;
  m_IsOnTriggerTarget = true;
  OnSlot(slot->transform()->position());
}

void DraggableItemWithoutSequence::M_OnTriggerExit(engine::Collider2D* collider) {
  // Leaving any slot of this type clears the state, not just leaving the current one.
  if (!collider || !collider->GetComponent<DragObjectMultiTargetSlot>()) return;
  m_IsOnTriggerTarget = false;
  isInSlot = false;
  if (m_InSlot) m_InSlot(false);
}

void DraggableItemWithoutSequence::OnSlot(engine::Vector3 position) {
  isInSlot = true;
  if (m_InSlot) m_InSlot(true);
  if (m_SnapOnSlot) transform()->SetPosition(position);
}

void DraggableItemWithoutSequence::OnMouseDrag() {
  // The base movement without its flipbook; the loop sound and the
  // repeating pulse instead.
  bool flipbook = changeSpriteRunTime;
  // Switched off only for the base call and put back after it, so the configured value survives
  // the drag.
  changeSpriteRunTime = false;
  DraggableItem::OnMouseDrag();
  changeSpriteRunTime = flipbook;
  if (!ACTIVE || !IS_DRAGGING) return;
  if (m_Audio) PlayScratchSoundFX();
  // m_PulseOn keeps StartVibration from being called again on every drag event.
  if (isVibrationWhileActive && !m_PulseOn) {
    m_PulseOn = true;
    MyDeviceVibrationManager::getInstance()->StartVibration(0.2f, 0);
  }
}

void DraggableItemWithoutSequence::OnMouseUp() {
  if (!m_ListTargetSlot.empty() && m_CurTargetSlot && isInSlot) {
    int k = m_CurTargetIndex;
    // Index 0 starts the first list, 1 the second, 2 and above none; with keepSlotAfterDone the
    // first list is used every time.
    if (k == 0 || keepSlotAfterDone)
      StartActions(m_ListTweenOnSlot);
    else if (k == 1)
      StartActions(m_ListTweenOnSlot2);
    m_CurTargetIndex = k + 1;
    // With two slots, the release in the first makes the second current; the next release gives
    // index 2, past the end, so the current slot is cleared, or stays with keepSlotAfterDone.
    if (m_CurTargetIndex < static_cast<int>(m_ListTargetSlot.size()))
      m_CurTargetSlot = m_ListTargetSlot[static_cast<size_t>(m_CurTargetIndex)];
    else if (!keepSlotAfterDone)
      m_CurTargetSlot = nullptr;
  }
  if (m_IsOnTriggerTarget && m_InSlot2) m_InSlot2();
  if (ACTIVE && IS_DRAGGING) m_PulseOn = false;  // the release stops the pulse
  DoMouseUp();
}

void DraggableItemWithoutSequence::Reflect(engine::TypeBuilder<DraggableItemWithoutSequence>& t) {
  t.Field("m_ListTargetSlot", &DraggableItemWithoutSequence::m_ListTargetSlot)
      .Field("m_ListTweenOnSlot", &DraggableItemWithoutSequence::m_ListTweenOnSlot)
      .Field("m_ListTweenOnSlot2", &DraggableItemWithoutSequence::m_ListTweenOnSlot2)
      .Field("m_SnapOnSlot", &DraggableItemWithoutSequence::m_SnapOnSlot)
      .Field("keepSlotAfterDone", &DraggableItemWithoutSequence::keepSlotAfterDone);
}

ENGINE_REGISTER(DraggableItemWithoutSequence)

}  // namespace game
