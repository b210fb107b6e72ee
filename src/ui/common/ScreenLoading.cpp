/*
 * Shows the loading screen and drives one scene load behind it. LoadScene shows the screen and
 * starts a delayed coroutine, StartLoad hands the scene name to MySceneManager, whose progress
 * callback feeds the bar, and the completion callback may start the delayed hide that ends in
 * AnimHide. The shared `instance` is filled by Awake or by getInstance, and IS_SHOWING_LOADING_IMG
 * is raised in AnimShow and cleared only when the root is switched off.
 */
#include "ui/common/ScreenLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "foundation/application/MySceneManager.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

ScreenLoading* ScreenLoading::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<ScreenLoading>(true)) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  // Awake sets `instance` while the template is instantiated, so an empty `instance` here means
  // the template carried no ScreenLoading; the useless object is then destroyed.
  if (!go || !instance) {
    engine::Debug::LogError(std::string("ScreenLoading: the template \"") + PATH +
                            "\" could not be instantiated with a ScreenLoading");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  return instance.get();
}

void ScreenLoading::Awake() {
  // A second copy removes its whole game object and leaves `instance` alone. An object that
  // getInstance had already found passes this test, because `instance` is then this object.
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void ScreenLoading::LoadScene(const std::string& sceneName, bool autoHideLoading, bool /*disableAds*/) {
  SimpleLog::Log("Loading Scene:", sceneName);
  // Kept in a member because StartLoad reads it only after the delay.
  m_SceneName = sceneName;
  if (m_SplashLoader) m_SplashLoader->UpdateUI();
  AnimShow(true);
  StartCoroutine(IEStartLoad(autoHideLoading));
}

engine::Routine ScreenLoading::IEStartLoad(bool autoHideLoading) {
  co_await engine::RealSeconds{1.75};
  StartLoad(autoHideLoading);
}

void ScreenLoading::AnimShow(bool showLoadingImage) {
  // Both flags take the argument, so a screen shown without the picture leaves the static flag
  // false.
  m_ShowLoadingImg = IS_SHOWING_LOADING_IMG = showLoadingImage;
  // Clears what the previous load left: the bar goes back to 0 and, being under the limit, is made
  // visible again.
  UpdateProgress(0);
  if (m_Root) m_Root->SetActive(true);
  // Passing false leaves the panel's own active state as it is; it does not switch the panel off.
  if (m_PanelLoadingImg && showLoadingImage) m_PanelLoadingImg->SetActive(true);
  if (autoLoopAnim) engine::InvokeMethod(*autoLoopAnim, "PlayAnim");
}

void ScreenLoading::UpdateProgress(float p) {
  if (!m_PrgBar) return;
  m_PrgBar->value = p;
  // At 0.95 the bar is still visible, at 0.96 it is gone; a later lower value brings it back.
  m_PrgBar->gameObject()->SetActive(p <= 0.95f);
}

void ScreenLoading::StartLoad(bool autoHideLoading) {
  SimpleLog::Log("Start Load Scene", m_SceneName);
  // The load can outlast this object, so both callbacks hold a Ref and test it before use.
  engine::Ref<ScreenLoading> self = this;
  MySceneManager::getInstance()->LoadSceneAsync(
      m_SceneName,
      [self](float p) {
        if (self) self->UpdateProgress(p);
      },
      [self, autoHideLoading] {
        // The screen stays for another 1.5 s with m_ShowBanner and 0.5 s without. When
        // autoHideLoading is false nothing here hides it, and the caller has to call AnimHide.
        if (self && autoHideLoading) self->StartCoroutine(self->IEHideAfter(self->m_ShowBanner ? 1.5f : 0.5f));
      });
}

engine::Routine ScreenLoading::IEHideAfter(float delay) {
  co_await engine::RealSeconds{delay};
  AnimHide();
}

void ScreenLoading::AnimHide() {
  // A repeated call, or one on a screen that is not showing, ends here.
  if (!m_Root || !m_Root->activeSelf()) return;
  auto hide = [self = engine::Ref<ScreenLoading>(this)] {
    if (!self) return;
    if (self->m_Root) self->m_Root->SetActive(false);
    IS_SHOWING_LOADING_IMG = false;
  };
  if (m_PanelLoadingImg && m_PanelLoadingImg->activeSelf()) {
    hide();
  } else {
    // Without the picture the screen goes on the tween engine's next update.
    engine::tween::Tweens::Sequence().AppendCallback(hide).SetUpdate(true);
  }
}

void ScreenLoading::Reflect(engine::TypeBuilder<ScreenLoading>& t) {
  t.Field("m_PrgBar", &ScreenLoading::m_PrgBar)
      .Field("m_Root", &ScreenLoading::m_Root)
      .Field("m_ShowBanner", &ScreenLoading::m_ShowBanner)
      .Field("m_ShowLoadingImg", &ScreenLoading::m_ShowLoadingImg)
      .Field("m_PanelLoadingImg", &ScreenLoading::m_PanelLoadingImg)
      .Field("autoLoopAnim", &ScreenLoading::autoLoopAnim)
      .Field("m_SplashLoader", &ScreenLoading::m_SplashLoader);
}

ENGINE_REGISTER(ScreenLoading)

}  // namespace game
