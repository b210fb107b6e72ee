/*
 * Turns the board's completion callback into the end of this step, whichever of the two comes
 * first. DoneMinigame latches isDone and then either finishes at once or, while the step is not
 * ACTIVE, leaves m_Pending for StartTween to pick up. Ending has its own flag, so a step ended by
 * another route is not reported twice.
 */
#include "cooking/WaitForEndMinigame.h"

#include <string>

#include "cooking/SlidingPuzzleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

void WaitForEndMinigame::Start() {
  InteractiveItem::Start();
  std::string why;
  if (!m_SlidingController) {
    SimpleLog::LogError("WaitForEndMinigame on '" + GetName() +
                        "': field m_SlidingController is not set; the step ends once started");
    DoneMinigame();
    return;
  }
  if (!m_SlidingController->IsPlayable(&why)) {
    SimpleLog::LogError("WaitForEndMinigame on '" + GetName() + "': the board of m_SlidingController cannot play (" +
                        why + "); the step ends once started");
    DoneMinigame();
    return;
  }
  engine::Ref<WaitForEndMinigame> self = this;
  m_SlidingController->OnDone = [self] {
    if (self) self->DoneMinigame();
  };
  // Solved while nobody listened.
  if (m_SlidingController->isDone) DoneMinigame();
}

void WaitForEndMinigame::StartTween() {
  InteractiveItem::StartTween();
  if (m_Pending) {
    m_Pending = false;
    Finish();
  }
}

void WaitForEndMinigame::DoneMinigame() {
  if (isDone) return;
  isDone = true;
  // A step that has already ended has nothing to wait for, so it goes straight on to Finish.
  if (!ACTIVE && !m_Ended) {
    m_Pending = true;
    return;
  }
  Finish();
}

void WaitForEndMinigame::Finish() {
  // The report comes before the object is hidden. If the step had already ended, the report does
  // nothing and only the hiding takes place.
  OnEndInterativeTask();
  gameObject()->SetActive(false);
}

void WaitForEndMinigame::OnEndInterativeTask() {
  if (m_Ended) return;
  m_Ended = true;
  // Keeps a later StartTween from finishing a step that has already ended.
  m_Pending = false;
  InteractiveItem::OnEndInterativeTask();
}

void WaitForEndMinigame::Reflect(engine::TypeBuilder<WaitForEndMinigame>& t) {
  t.Field("m_SlidingController", &WaitForEndMinigame::m_SlidingController)
      .Method("DoneMinigame", &WaitForEndMinigame::DoneMinigame);
}

ENGINE_REGISTER(WaitForEndMinigame)

}  // namespace game
