/*
 * Fills the scene's shared progress image as time is counted. OnEnable resets the count and shows
 * the bar, FixedUpdate advances curTime, and Update turns it into a fill amount. The end of the
 * count only deactivates the object; hiding the bar is left to OnDisable, so an early disabling
 * hides it too.
 */
#include "sequence/CountDownTimeUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/utils/SimpleLog.h"
#include "sequence/CountDownInternal.h"
#include "sequence/SceneGame.h"

namespace game {

void CountDownTimeUI::OnEnable() {
  curTime = 0;
  start = true;
  if (m_TweenSoundClock)
    m_TweenSoundClock->StartTween();
  else
    SimpleLog::LogError("CountDownTimeUI on '" + GetName() + "': field m_TweenSoundClock is not set");
  SceneGame* scene = SceneGame::instance.get();
  // The image belongs to the scene and is fetched at each enabling; with no scene the reference
  // becomes empty and Update draws nothing.
  m_ImgUI = scene ? scene->m_ImgProgress : engine::Ref<engine::Image>();
  if (m_ImgUI) m_ImgUI->fillAmount = 0;
  if (scene && scene->m_CookingProgress) scene->m_CookingProgress->SetActive(true);
}

void CountDownTimeUI::FixedUpdate() {
  if (!countdown::Advance(start, curTime, m_Time)) return;
  if (m_TweenSoundClock) countdown::StopClock(m_TweenSoundClock.get());
  gameObject()->SetActive(false);
}

void CountDownTimeUI::Update() {
  if (start && m_ImgUI) m_ImgUI->fillAmount = countdown::Ratio(curTime, m_Time);
}

void CountDownTimeUI::OnDisable() {
  // The scene is looked up again because it may be gone by the time this object is disabled.
  SceneGame* scene = SceneGame::instance.get();
  if (scene && scene->m_CookingProgress) scene->m_CookingProgress->SetActive(false);
}

void CountDownTimeUI::Reflect(engine::TypeBuilder<CountDownTimeUI>& t) {
  t.Field("start", &CountDownTimeUI::start)
      .Field("m_Time", &CountDownTimeUI::m_Time)
      .Field("curTime", &CountDownTimeUI::curTime)
      .Field("m_TweenSoundClock", &CountDownTimeUI::m_TweenSoundClock)
      .Field("m_ImgUI", &CountDownTimeUI::m_ImgUI);
}

ENGINE_REGISTER(CountDownTimeUI)

}  // namespace game
