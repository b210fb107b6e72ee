/*
 * Shows the progress of a hold step as a filling bar. OnEnable arms the start flag and prepares
 * either the scene's image or the slider, FixedUpdate copies the progress across until it reaches
 * 1, and the object then switches itself off. Enabling it again starts a new run.
 */
#include "mechanics/RoundProgressByDragProgress.h"

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Serialize.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "mechanics/HoldProgressSource.h"
#include "foundation/sound/SoundManager.h"
#include "sequence/CountDownInternal.h"
#include "sequence/SceneGame.h"
#include "sequence/TweenEventModel.h"

namespace game {

namespace {
// The game scene's cooking bar and its fill image; a scene without them (or
// no scene at all) is simply skipped.
engine::GameObject* CookingProgress() {
  // Looked up on each call, so no pointer to the scene is kept between calls.
  SceneGame* scene = SceneGame::instance.get();
  return scene ? scene->m_CookingProgress.get() : nullptr;
}
engine::Image* ProgressImage() {
  SceneGame* scene = SceneGame::instance.get();
  return scene ? scene->m_ImgProgress.get() : nullptr;
}
}  // namespace

void RoundProgressByDragProgress::OnEnable() {
  start = true;
  if (m_TweenSoundClock) m_TweenSoundClock->StartTween();
  m_ImgUI = ProgressImage();
  // Emptied here so that the fill of an earlier run does not show before the first physics step.
  if (m_ImgUI) m_ImgUI->fillAmount = 0;
  if (m_UsingUI)
    if (auto* bar = CookingProgress()) bar->SetActive(true);
  // The slider and the scene's image are alternatives, so the slider is hidden when the image is
  // used.
  if (Slider) Slider->gameObject()->SetActive(!m_UsingUI);
}

void RoundProgressByDragProgress::FixedUpdate() {
  if (!start) return;
  // The cast gives null both for an unset field and for a step that offers no progress; the bar
  // then stays as it is and keeps waiting.
  auto* hold = dynamic_cast<HoldProgressSource*>(dragHold.get());
  if (!hold) return;
  float p = hold->GetRealProgress();
  progress = p;
  if (m_UsingUI) {
    if (m_ImgUI) m_ImgUI->fillAmount = p;
  } else if (Slider) {
    Slider->SetValue(p);
  }
  // Tested after the value is shown, so the bar is drawn full before it closes.
  if (p < 1) return;
  // Cleared first so that the ending runs once per enable.
  start = false;
  countdown::StopClock(m_TweenSoundClock.get());
  gameObject()->SetActive(false);
}

void RoundProgressByDragProgress::OnDisable() {
  if (auto* bar = CookingProgress()) bar->SetActive(false);
}

void RoundProgressByDragProgress::Reflect(engine::TypeBuilder<RoundProgressByDragProgress>& t) {
  t.Field("Slider", &RoundProgressByDragProgress::Slider)
      .Field("m_TweenSoundClock", &RoundProgressByDragProgress::m_TweenSoundClock)
      .Field("dragHold", &RoundProgressByDragProgress::dragHold)
      .Field("m_UsingUI", &RoundProgressByDragProgress::m_UsingUI);
}

ENGINE_REGISTER(RoundProgressByDragProgress)

}  // namespace game
