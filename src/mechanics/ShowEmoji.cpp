/*
 * Runs a timed show-and-hide of one object. IETween owns the timing and calls PlayAction for the
 * pop, which can also be played alone and then leaves the object shown.
 */
#include "mechanics/ShowEmoji.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/sound/SoundManager.h"

namespace game {

namespace tw = engine::tween;

void ShowEmoji::Awake() { startScale = transform()->localScale(); }

engine::Routine ShowEmoji::IETween() {
  if (m_GameObj) m_GameObj->SetActive(false);
  co_await engine::Seconds{m_Delay};
  PlayAction();
  co_await engine::Seconds{m_Time};
  // Tested again because the reference may have been emptied during the waits.
  if (m_GameObj) m_GameObj->SetActive(false);
  OnEndInterativeTask();
}

void ShowEmoji::PlayAction() {
  if (m_GameObj) {
    m_GameObj->SetActive(true);
    engine::Transform* t = m_GameObj->transform();
    // The tween grows from the current scale, so it must be 0 first; out-back overshoots
    // startScale briefly before settling on it.
    t->SetLocalScale({0, 0, 0});
    tw::DOScale(t, startScale, kPopTime).SetEase(tw::Ease::OutBack);
  }
  if (m_AudioClip) SoundManager::getInstance()->PlaySound(m_AudioClip, false, 1, false, 3);
}

void ShowEmoji::Reflect(engine::TypeBuilder<ShowEmoji>& t) {
  t.Field("m_GameObj", &ShowEmoji::m_GameObj)
      .Field("m_AudioClip", &ShowEmoji::m_AudioClip)
      .Field("startScale", &ShowEmoji::startScale);
}

ENGINE_REGISTER(ShowEmoji)

}  // namespace game
