/*
 * Counts avatar taps and turns a tester's third quick tap into a switch to the Test environment.
 * Anyone else gets the access-code popup, whose success callback makes the same switch. A tester's
 * tap restarts one timer coroutine, and that timer clears the count when the taps stop.
 */
#include "ui/test/CheckIsTesterController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/GameUtils.h"
#include "ui/test/PopupGiftCode.h"
#include "ui/test/UITestGame.h"

namespace game {

void CheckIsTesterController::OnClickAva() {
  m_CountClickAva = std::min(m_CountClickAva + 1, 3);
  if (GameUtils::IsTester()) {
    if (m_CountClickAva == 3) {
      UITestGame::SwitchEnv(GameEnv::Test);
      m_CountClickAva = 0;
    }
    // Without this stop, a first tap at 0 s would clear the count at 2 s even if a second tap came
    // at 1.5 s; now the reset moves to 3.5 s.
    if (m_PendingReset) StopCoroutine(m_PendingReset);
    m_PendingReset = StartCoroutine(ResetLater());
    return;
  }
  if (auto* popup = PopupGiftCode::getInstance()) {
    // The callback may run long after this call, so it holds a Ref and tests it before touching
    // the count.
    engine::Ref<CheckIsTesterController> self(this);
    popup->Show(gameObject()->name(), [self](bool ok) {
      if (!ok) return;
      UITestGame::SwitchEnv(GameEnv::Test);
      if (self) self->m_CountClickAva = 0;
    });
  }
  m_CountClickAva = 0;
}

void CheckIsTesterController::UpdateUITestStatus() {
  UITestGame::SwitchEnv(GameEnv::Test);
  m_CountClickAva = 0;
}

engine::Routine CheckIsTesterController::ResetLater() {
  co_await engine::Seconds{kResetDelay};
  m_PendingReset = {};
  ResetCountClick();
}

void CheckIsTesterController::Reflect(engine::TypeBuilder<CheckIsTesterController>& t) {
  t.Field("m_CountClickAva", &CheckIsTesterController::m_CountClickAva)
      .Method("OnClickAva", &CheckIsTesterController::OnClickAva)
      .Method("ResetCountClick", &CheckIsTesterController::ResetCountClick)
      .Method("UpdateUITestStatus", &CheckIsTesterController::UpdateUITestStatus);
}

ENGINE_REGISTER(CheckIsTesterController)

}  // namespace game
