/*
 * Drives a timed progress display in two halves: FixedUpdate moves the count and Update draws it.
 * OnEnable starts the count again from zero and chooses between the scene's shared bar and the
 * component's own slider. Both halves work on start and curTime, and the end of the count can
 * deactivate the object, which leads on to OnDisable.
 */
#include "sequence/CountDownTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "sequence/CountDownInternal.h"
#include "sequence/SceneGame.h"

namespace game {

void CountDownTime::OnEnable() {
  start = true;
  curTime = 0;
  if (m_TweenSoundClock) m_TweenSoundClock->StartTween();
  SceneGame* scene = SceneGame::instance.get();
  // Without a scene the reference is emptied, so an image taken at an earlier enabling is not
  // kept.
  m_ImgUI = scene ? scene->m_ImgProgress : engine::Ref<engine::Image>();
  if (m_ImgUI) m_ImgUI->fillAmount = 0;
  // With m_UsingUI the slider is hidden; without it the bar's active state is left alone.
  if (m_UsingUI) {
    if (scene && scene->m_CookingProgress) scene->m_CookingProgress->SetActive(true);
    if (m_Slider) m_Slider->gameObject()->SetActive(false);
  } else if (m_Slider) {
    m_Slider->gameObject()->SetActive(true);
  }
}

void CountDownTime::FixedUpdate() {
  if (!countdown::Advance(start, curTime, m_Time)) return;
  if (m_TweenSoundClock) countdown::StopClock(m_TweenSoundClock.get());
  // Deactivating the object runs OnDisable, which hides the cooking bar if m_UsingUI is set.
  if (m_DisableOnDone) gameObject()->SetActive(false);
}

void CountDownTime::Update() {
  if (!start) return;
  float ratio = countdown::Ratio(curTime, m_Time);
  if (m_UsingUI) {
    if (m_ImgUI) m_ImgUI->fillAmount = ratio;
  } else if (m_Slider) {
    m_Slider->SetValue(ratio);
  }
}

void CountDownTime::OnDisable() {
  // Only the display that showed the cooking bar hides it.
  if (!m_UsingUI) return;
  SceneGame* scene = SceneGame::instance.get();
  if (scene && scene->m_CookingProgress) scene->m_CookingProgress->SetActive(false);
}

void CountDownTime::Reflect(engine::TypeBuilder<CountDownTime>& t) {
  t.Field("m_Slider", &CountDownTime::m_Slider)
      .Field("start", &CountDownTime::start)
      .Field("m_Time", &CountDownTime::m_Time)
      .Field("curTime", &CountDownTime::curTime)
      .Field("m_TweenSoundClock", &CountDownTime::m_TweenSoundClock)
      .Field("m_ImgUI", &CountDownTime::m_ImgUI)
      .Field("m_UsingUI", &CountDownTime::m_UsingUI)
      .Field("m_DisableOnDone", &CountDownTime::m_DisableOnDone);
}

ENGINE_REGISTER(CountDownTime)

}  // namespace game
