/*
 * Plays a short countdown as one coroutine. StartCountdown stores the completion and starts Run,
 * which calls Pop for each text, waits, and finally hides the panel and runs the completion.
 */
#include "cooking/CountdownUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Text.h"
#include "foundation/sound/SoundManager.h"

namespace game {

void CountdownUI::StartCountdown(std::function<void()> onComplete) {
  onCountdownComplete = std::move(onComplete);
  if (countdownPanel) countdownPanel->SetActive(true);
  // A restart stops the running countdown, so two coroutines never write to the same text. The
  // earlier completion is already overwritten and will not run.
  if (m_Routine) StopCoroutine(m_Routine);
  m_Routine = StartCoroutine(Run());
}

void CountdownUI::Pop(const std::string& text, const std::string& sound) {
  if (!countdownText) return;
  countdownText->text = text;
  engine::Transform* t = countdownText->transform();
  // Back to zero first, so that every text pops anew. With the defaults the pop takes 0.5 s of the
  // 0.8 s the text stays.
  t->SetLocalScale({0, 0, 0});
  engine::tween::DOScale(t, 1.f, numberScaleTime).SetEase(engine::tween::Ease::OutBack);
  if (!sound.empty())
    if (auto* sm = SoundManager::getInstance()) sm->PlaySound(sound, false, 1);
}

engine::Routine CountdownUI::Run() {
  co_await engine::Seconds{initialDelay};
  for (int n = 3; n >= 1; --n) {
    Pop(std::to_string(n), countdownSound);
    co_await engine::Seconds{numberDisplayTime};
  }
  Pop("GO!", startSound);
  co_await engine::Seconds{numberDisplayTime};
  if (countdownPanel) countdownPanel->SetActive(false);
  // The handle and the completion are cleared before the call, so the completion may itself start
  // a new countdown without its state being wiped afterwards.
  m_Routine = {};
  auto done = std::move(onCountdownComplete);
  onCountdownComplete = nullptr;
  if (done) done();
}

void CountdownUI::Reflect(engine::TypeBuilder<CountdownUI>& t) {
  t.Field("countdownText", &CountdownUI::countdownText)
      .Field("countdownPanel", &CountdownUI::countdownPanel)
      .Field("numberScaleTime", &CountdownUI::numberScaleTime)
      .Field("numberDisplayTime", &CountdownUI::numberDisplayTime)
      .Field("initialDelay", &CountdownUI::initialDelay)
      .Field("countdownSound", &CountdownUI::countdownSound)
      .Field("startSound", &CountdownUI::startSound);
}

ENGINE_REGISTER(CountdownUI)

}  // namespace game
