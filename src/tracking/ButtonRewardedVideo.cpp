#include "tracking/ButtonRewardedVideo.h"

#include "engine/core/Serialize.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/application/NotificationCenter.h"
#include "tracking/KravelAdsManager.h"
#include "engine/ui/Image.h"

namespace tracking {

using game::NotificationCenter;
using game::NotificationKey;

void ButtonRewardedVideo::Awake() {
  if (!m_ImgCurrent) m_ImgCurrent = GetComponent<engine::Image>();
  if (m_ImgCurrent) m_SpriteBtnActive = m_ImgCurrent->sprite;
}

void ButtonRewardedVideo::OnEnable() {
  if (auto* bus = NotificationCenter::DefaultCenter()) bus->AddObserver(this, NotificationKey::OnRewardedVideoStateChange);
  Refresh();
}

void ButtonRewardedVideo::Start() { Refresh(); }

void ButtonRewardedVideo::OnDisable() {
  if (auto* bus = NotificationCenter::defaultCenter.get())
    bus->RemoveObserver(this, NotificationKey::OnRewardedVideoStateChange);
}

void ButtonRewardedVideo::OnRewardedVideoStateChange() { Refresh(); }

void ButtonRewardedVideo::Refresh() {
  if (!m_ImgCurrent) return;
  auto sprite = KravelAdsManager::IsRewardedVideoReady() ? m_SpriteBtnActive : m_SpriteBtnInActive;
  if (sprite) m_ImgCurrent->sprite = sprite;
}

void ButtonRewardedVideo::Reflect(engine::TypeBuilder<ButtonRewardedVideo>& t) {
  t.Field("m_ImgCurrent", &ButtonRewardedVideo::m_ImgCurrent)
      .Field("m_SpriteBtnActive", &ButtonRewardedVideo::m_SpriteBtnActive)
      .Field("m_SpriteBtnInActive", &ButtonRewardedVideo::m_SpriteBtnInActive)
      .Method("OnRewardedVideoStateChange", &ButtonRewardedVideo::OnRewardedVideoStateChange);
}

ENGINE_REGISTER(ButtonRewardedVideo)

}  // namespace tracking
