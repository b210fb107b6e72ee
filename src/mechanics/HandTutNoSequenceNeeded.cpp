/*
 * Counts idle time down each frame and shows a tutorial hand when it runs out; a touch hides the
 * hand and refills the count. Update drives both ways through ShowHandTut and HideHandTut, which
 * share m_IsShowTut and m_CurrentTime and pair the begin event with the complete event. Enabling
 * the object pauses the linked step controller, and disabling it does not release that controller:
 * ContinueTweenTut has to be called for that.
 */
#include "mechanics/HandTutNoSequenceNeeded.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "mechanics/HandTut.h"
#include "mechanics/HandTutModeSortObject.h"
#include "tracking/GameTracking.h"

namespace game {

// Overwrites the serialized m_CurrentTime, so the first wait lasts m_Time too.
void HandTutNoSequenceNeeded::Awake() { m_CurrentTime = m_Time; }

void HandTutNoSequenceNeeded::OnEnable() { PauseTweenTut(); }

void HandTutNoSequenceNeeded::Update() {
  // Stands before the early return so that a touch can still hide a shown hand. A finger kept down
  // refills the count every frame, while a held mouse button counts only in the frame it goes
  // down.
  if (engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 0) HideHandTut();
  if (m_IsShowTut) return;
  m_CurrentTime -= engine::Time::deltaTime;
  if (m_CurrentTime <= 0) {
    ShowHandTut();
    m_CurrentTime = m_Time;
  }
}

void HandTutNoSequenceNeeded::ShowHandTut() {
  m_IsShowTut = true;
  if (m_HandTut) {
    m_HandTut->gameObject()->SetActive(true);
    if (clickAnim) {
      // Both ends are the same object, because a tap has no path.
      m_HandTut->SetCustomGameObjectPos(m_StartPos.get(), m_StartPos.get());
      m_HandTut->StartAnimPointing();
    } else {
      m_HandTut->SetCustomGameObjectPos(m_StartPos.get(), m_EndPos.get());
      m_HandTut->StartAnim();
    }
  }
  tracking::GameTracking::Track_TutBegin(m_TutObject, m_TutStep);
}

void HandTutNoSequenceNeeded::HideHandTut() {
  // Touches with no hand on screen also come through here, so the flag is tested before it is
  // cleared; otherwise each touch would send a complete event without a begin.
  if (m_IsShowTut) tracking::GameTracking::Track_TutComplete(m_TutObject);
  m_IsShowTut = false;
  m_CurrentTime = m_Time;
  if (m_HandTut) m_HandTut->gameObject()->SetActive(false);
}

void HandTutNoSequenceNeeded::PauseTweenTut() {
  if (m_TweenTut) m_TweenTut->PauseTut();
}

void HandTutNoSequenceNeeded::ContinueTweenTut() {
  if (m_TweenTut) m_TweenTut->ContinueTut();
}

void HandTutNoSequenceNeeded::Reflect(engine::TypeBuilder<HandTutNoSequenceNeeded>& t) {
  t.Field("m_HandTut", &HandTutNoSequenceNeeded::m_HandTut)
      .Field("m_Time", &HandTutNoSequenceNeeded::m_Time)
      .Field("m_CurrentTime", &HandTutNoSequenceNeeded::m_CurrentTime)
      .Field("m_StartPos", &HandTutNoSequenceNeeded::m_StartPos)
      .Field("m_EndPos", &HandTutNoSequenceNeeded::m_EndPos)
      .Field("m_TweenTut", &HandTutNoSequenceNeeded::m_TweenTut)
      .Field("clickAnim", &HandTutNoSequenceNeeded::clickAnim)
      .Field("m_TutObject", &HandTutNoSequenceNeeded::m_TutObject)
      .Field("m_TutStep", &HandTutNoSequenceNeeded::m_TutStep)
      .Method("PauseTweenTut", &HandTutNoSequenceNeeded::PauseTweenTut)
      .Method("ContinueTweenTut", &HandTutNoSequenceNeeded::ContinueTweenTut);
}

ENGINE_REGISTER(HandTutNoSequenceNeeded)

}  // namespace game
