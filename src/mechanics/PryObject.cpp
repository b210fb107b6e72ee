/*
 * Carries the pry step from touch to task end. UpdateCompLogic places the interactor under the
 * finger; its entry into a piece goes through OnPryItemTriggerEnter to the piece's OnPryItem. A
 * piece with enough pries comes back through OnPryItemDone, jumps, and is counted in OnLanded,
 * which calls SetDone when the count is full. The callbacks are wired in Start, and isDone shuts
 * off the update once the step has succeeded.
 */
#include "mechanics/PryObject.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "mechanics/PryItem.h"
#include "mechanics/TouchStepInternal.h"
#include "foundation/sound/SoundManager.h"

namespace game {

void PryObject::Awake() {
  InteractiveItem::Awake();
  // Cached here; UpdateCompLogic asks for the main camera again if this reference is empty.
  myCamera = engine::Camera::main();
}

void PryObject::Start() {
  std::string where = GetType().name + " on '" + GetName() + "': ";
  engine::Ref<PryObject> self = this;
  for (auto& piece : m_PryItems) {
    if (!piece) continue;
    piece->pryRequiredTime = pryTime;
    piece->m_OnTriggerEnter = [self](engine::Collider2D* c, PryItem* p) {
      if (self) self->OnPryItemTriggerEnter(c, p);
    };
    piece->m_OnPryDone = [self](PryItem* p) {
      if (self) self->OnPryItemDone(p);
    };
  }
  itemPried = 0;
  totalItem = static_cast<int>(m_PryItems.size());
  isTouchingScreen = false;
  // Kept off until a touch, so that it cannot enter a piece before the player does anything.
  if (m_Interactor) m_Interactor->SetActive(false);
  isDone = false;
  // These checks only log and do not stop the step; later code tests the interactor, target and
  // status references before using them.
  if (m_PryItems.empty()) SimpleLog::LogError(where + "field m_PryItems is empty; the step cannot end");
  if (!m_Interactor || !m_InteractorTransform || !m_InteractorCollider)
    SimpleLog::LogError(where + "fields m_Interactor, m_InteractorTransform and m_InteractorCollider must all be set");
  if (!m_BownPos) SimpleLog::LogError(where + "field m_BownPos is not set; the pieces stay where they are");
  if (m_CornStatus.size() < kStatusCount)
    SimpleLog::LogError(where + "field m_CornStatus holds " + std::to_string(m_CornStatus.size()) +
                        " objects, 4 are needed; the missing ones are not shown");
}

engine::Routine PryObject::IETween() {
  for (auto& piece : m_PryItems)
    if (piece) piece->ACTIVE = true;
  co_return;
}

void PryObject::UpdateCompLogic() {
  if (isDone || !ACTIVE || !isActiveAndEnabled()) return;
  // Each counted pry renews timeLastPlaySound. With m_TimeCheckSound 0.5, a last pry at 10.0 lets
  // the loop play until the first update at 10.5 or later.
  if (isPlayingSound && engine::Time::time - timeLastPlaySound >= m_TimeCheckSound) {
    isPlayingSound = false;
    if (m_PryLoopSound) SoundManager::getInstance()->StopSoundLoop(m_PryLoopSound);
  }
  if (engine::Input::touchCount() > 0) {
    if (!isTouchingScreen) {
      isTouchingScreen = true;
      if (m_Interactor) m_Interactor->SetActive(true);
    }
    engine::Camera* cam = myCamera ? myCamera.get() : engine::Camera::main();
    if (cam && m_InteractorTransform) {
      engine::Vector2 s = engine::Input::GetTouch(0).position;
      // The depth is the camera's distance to the plane z = 0 when it looks along z: a camera at z
      // -10 gives 10. The z is then set to exactly 0.
      engine::Vector3 w = cam->ScreenToWorldPoint({s.x, s.y, -cam->transform()->position().z});
      m_InteractorTransform->SetPosition({w.x, w.y, 0});
    }
  } else if (isTouchingScreen) {
    isTouchingScreen = false;
    if (m_Interactor) m_Interactor->SetActive(false);
  }
}

void PryObject::OnPryItemTriggerEnter(engine::Collider2D* collider, PryItem* piece) {
  if (!ACTIVE || !collider || collider != m_InteractorCollider.get() || !piece || !piece->ACTIVE) return;
  // A piece keeps its callback from Start even if it is later taken out of the list, so membership
  // is tested on each entry.
  if (std::none_of(m_PryItems.begin(), m_PryItems.end(), [piece](auto& p) { return p.get() == piece; })) return;
  // The loop starts only when it is not already playing; quick pries just move the time stamp on.
  if (!isPlayingSound) {
    isPlayingSound = true;
    if (m_PryLoopSound) SoundManager::getInstance()->PlaySound(m_PryLoopSound, true, 1, false, 3);
  }
  timeLastPlaySound = engine::Time::time;
  piece->OnPryItem();
}

void PryObject::OnPryItemDone(PryItem* piece) {
  // Cleared first, so entries during the jump do not count as pries or report the piece a second
  // time.
  piece->ACTIVE = false;
  // The shake of an earlier pry may still run and would disturb the jump. Tweens on the rigidbody
  // have their own target and need their own kill.
  engine::tween::Tweens::Kill(piece->transform());
  if (piece->m_Rigidbody2D) engine::tween::Tweens::Kill(piece->m_Rigidbody2D.get());
  engine::Ref<PryObject> self = this;
  engine::Ref<PryItem> ref = piece;
  // Without a target there is no jump, and the piece is counted at once where it is.
  if (!m_BownPos) {
    OnLanded(piece);
    return;
  }
  engine::Vector3 to = m_BownPos->position();
  // The piece keeps its own z and travels only in x and y.
  to.z = piece->transform()->position().z;
  engine::tween::DOJump(piece->transform(), to, kJumpHeight, 1, kJumpTime).OnComplete([self, ref] {
    if (self && ref) self->OnLanded(ref.get());
  });
}

void PryObject::OnLanded(PryItem* piece) {
  ++itemPried;
  float s = totalItem > 0 ? static_cast<float>(itemPried) / static_cast<float>(totalItem) : 1.f;
  // With four pieces the landings give 0.25, 0.5, 0.75 and 1, which show objects 0, 1, 2 and 3. A
  // share exactly on a limit belongs to the higher object.
  size_t show = s < 0.5f ? 0 : s < 0.75f ? 1 : s < 1.f ? 2 : 3;
  // Turns off the other three as it turns one on. A short list is not overrun, and entries past
  // the fourth are left alone.
  for (size_t i = 0; i < m_CornStatus.size() && i < kStatusCount; ++i)
    if (m_CornStatus[i]) m_CornStatus[i]->SetActive(i == show);
  piece->gameObject()->SetActive(false);
  if (itemPried >= totalItem) SetDone();
}

void PryObject::SetDone() {
  if (isDone) return;
  isDone = true;
  isPlayingSound = false;
  // The loop has to be stopped here, because UpdateCompLogic returns early once isDone is set and
  // its timeout no longer runs.
  if (m_PryLoopSound) SoundManager::getInstance()->StopSoundLoop(m_PryLoopSound);
  if (m_Interactor) m_Interactor->SetActive(true);
  touchstep::ReportSuccess(ActionsOnDoneHolder.get(), onDone, m_OnDone);
  engine::Ref<PryObject> self = this;
  // The step may be gone when the delay ends, so the reference is tested before the task is ended.
  CallFuncDelay::CallFunc(kEndDelay, false, [self] {
    if (self) self->OnEndInterativeTask();
  });
}

void PryObject::Reflect(engine::TypeBuilder<PryObject>& t) {
  t.Field("m_PryItems", &PryObject::m_PryItems)
      .Field("pryTime", &PryObject::pryTime)
      .Field("m_CornStatus", &PryObject::m_CornStatus)
      .Field("m_BownPos", &PryObject::m_BownPos)
      .Field("ActionsOnDoneHolder", &PryObject::ActionsOnDoneHolder)
      .Field("ActionsOnStartDrag", &PryObject::ActionsOnStartDrag)
      .Field("m_Interactor", &PryObject::m_Interactor)
      .Field("m_InteractorTransform", &PryObject::m_InteractorTransform)
      .Field("m_InteractorCollider", &PryObject::m_InteractorCollider)
      .Field("m_PryLoopSound", &PryObject::m_PryLoopSound)
      .Field("m_DonePrySound", &PryObject::m_DonePrySound)
      .Field("m_TimeCheckSound", &PryObject::m_TimeCheckSound);
}

ENGINE_REGISTER(PryObject)

}  // namespace game
