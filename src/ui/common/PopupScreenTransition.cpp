/*
 * Runs the full-screen transition as a chain of real-time coroutines. Show stores the callbacks,
 * fades the overlay in and starts IEAppear, which calls back and, with auto-hide, schedules
 * IEHideAfter; that one hands over to IEHide for the fade-out, the hide callback and the release
 * of the input blocker. The handles m_AppearTask, m_PendingHide and hideTask mark the stage that
 * is running, and Show stops all three before it starts over. With a timeWait of 1 the callback
 * comes at 2.5 s, the hide starts at 4 s and the blocker goes off at 5 s.
 */
#include "ui/common/PopupScreenTransition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.UI.h"
#include "engine/tween/Tweens.h"
#include "tracking/GameTracking.h"
#include "tracking/KravelAdsManager.h"
#include "ui/popup/PopupManager.h"

namespace game {

using namespace engine::tween;


PopupScreenTransition* PopupScreenTransition::getInstance() {
  if (instance) return instance.get();
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  if (!go || !instance) {
    engine::Debug::LogError(std::string("PopupScreenTransition: the template \"") + PATH +
                            "\" could not be instantiated with a PopupScreenTransition");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  go->SetName("PopupScreenTransition");
  return instance.get();
}

void PopupScreenTransition::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("PopupScreenTransition");
}

// The handle is cleared even when nothing runs, so a finished coroutine leaves no old handle
// behind.
void PopupScreenTransition::StopIfRunning(engine::Coroutine& c) {
  if (c.IsRunning()) StopCoroutine(c);
  c = {};
}

void PopupScreenTransition::Show(float timeWait, std::function<void()> onAppearFinish, std::function<void()> onHide,
                                 bool autoHide) {
  m_TimeWait = timeWait;
  m_OnAppearFinish = std::move(onAppearFinish);
  m_OnHide = std::move(onHide);
  m_AutoHide = autoHide;
  StopIfRunning(hideTask);
  // A pending appear or hide of an earlier Show would call back twice or
  // take the overlay away while this change runs.
  StopIfRunning(m_AppearTask);
  StopIfRunning(m_PendingHide);

  gameObject()->SetActive(true);
  if (bgTransparent) bgTransparent->SetActive(true);
  if (m_Root) m_Root->SetActive(true);
  if (m_ImgBG) {
    // A fade-out from an earlier hide may still be running; left alive, it would pull the alpha
    // towards 0 against this fade-in.
    Tweens::Kill(m_ImgBG.get());
    DOFade(m_ImgBG.get(), 1, 0.5f).SetUpdate(true);
  }
  // The message fades with the background, so that no text is left on the
  // screen once the overlay has hidden.
  if (m_LbMsg) {
    Tweens::Kill(m_LbMsg.get());
    DOFade(m_LbMsg.get(), 1, 0.5f).SetUpdate(true);
  }
  if (m_Anim && m_Anim->AnimationState()) {
    m_Anim->AnimationState()->ClearTracks();
    m_Anim->AnimationState()->SetAnimation(0, m_AnimAppear, false);
    // Queued behind the appear animation, the idle one loops until IEHide replaces it on the same
    // track.
    m_Anim->AnimationState()->AddAnimation(0, m_AnimIdle, true, 0);
  }
  if (auto* manager = PopupManager::getInstance()) manager->OnShowPopup(gameObject());
  m_AppearTask = StartCoroutine(IEAppear());
  tracking::GameTracking::Track_LoadingStart();
  // Start of the span IEHide reports, so the loading time includes the 2.5 s of the appear stage.
  TIME_LOADING = engine::Time::unscaledTime;
  tracking::KravelAdsManager::ShowAd_MRECBanner();
}

engine::Routine PopupScreenTransition::IEAppear() {
  co_await engine::RealSeconds{kAppearTime};
  // Cleared before the action runs, because a Show made by the action stops m_AppearTask, which
  // would be the very routine it is called from.
  m_AppearTask = {};
  if (m_OnAppearFinish) {
    auto action = m_OnAppearFinish;  // the action may start another Show
    action();
  }
  if (m_AutoHide) HidePopup(m_TimeWait + 0.5f);
}

void PopupScreenTransition::HidePopup(float delay) {
  // The latest call wins: HidePopup(3) followed 1 s later by HidePopup(0) starts the hide at about
  // 1 s, not at 3 s.
  StopIfRunning(m_PendingHide);
  if (!gameObject()->activeInHierarchy()) return;  // nothing shows, nothing to hide
  m_PendingHide = StartCoroutine(IEHideAfter(delay));
}

engine::Routine PopupScreenTransition::IEHideAfter(float delay) {
  co_await engine::RealSeconds{delay};
  m_PendingHide = {};
  StopIfRunning(hideTask);
  hideTask = StartCoroutine(IEHide());
  if (auto* manager = PopupManager::getInstance()) manager->OnHidePopup(gameObject());
}

engine::Routine PopupScreenTransition::IEHide() {
  if (m_ImgBG) {
    Tweens::Kill(m_ImgBG.get());
    DOFade(m_ImgBG.get(), 0, 0.5f).SetUpdate(true);
  }
  if (m_LbMsg) {
    Tweens::Kill(m_LbMsg.get());
    DOFade(m_LbMsg.get(), 0, 0.5f).SetUpdate(true);
  }
  if (m_Anim && m_Anim->AnimationState()) m_Anim->AnimationState()->SetAnimation(0, m_AnimDisappear, false);
  tracking::KravelAdsManager::HideAd_MRECBanner();
  if (m_OnHide) m_OnHide();
  // The cast drops the fraction: a hide that starts 4.7 s after Show is reported as 4.
  tracking::GameTracking::Track_LoadingComplete(static_cast<int>(engine::Time::unscaledTime - TIME_LOADING));
  // The fades take 0.5 s, so input stays blocked for about 0.5 s more, and the disappear animation
  // has a full second before its track is cleared.
  co_await engine::RealSeconds{1};
  if (bgTransparent) bgTransparent->SetActive(false);
  hideTask = {};
  if (m_Anim && m_Anim->AnimationState()) m_Anim->AnimationState()->ClearTracks();
}

void PopupScreenTransition::SetMsg(const std::string& msg) {
  if (m_LbMsg) m_LbMsg->text = msg;
}

void PopupScreenTransition::ForceHide() {
  // Switches off the blocker alone: running coroutines go on, and m_OnHide is not called from
  // here.
  if (instance && instance->bgTransparent && instance->bgTransparent->activeSelf())
    instance->bgTransparent->SetActive(false);
}

void PopupScreenTransition::GetInvisible() {
  // Show does not touch this alpha, so an overlay made invisible stays so through later Shows
  // until GetVisible sets it back.
  if (instance && instance->m_CanvasGroup) instance->m_CanvasGroup->alpha = 0;
}

void PopupScreenTransition::GetVisible() {
  if (instance && instance->m_CanvasGroup) instance->m_CanvasGroup->alpha = 1;
}

void PopupScreenTransition::Reflect(engine::TypeBuilder<PopupScreenTransition>& t) {
  t.Field("m_LbMsg", &PopupScreenTransition::m_LbMsg)
      .Field("m_Root", &PopupScreenTransition::m_Root)
      .Field("m_AnimAppear", &PopupScreenTransition::m_AnimAppear)
      .Field("m_AnimDisappear", &PopupScreenTransition::m_AnimDisappear)
      .Field("m_AnimIdle", &PopupScreenTransition::m_AnimIdle)
      .Field("m_Anim", &PopupScreenTransition::m_Anim)
      .Field("bgTransparent", &PopupScreenTransition::bgTransparent)
      .Field("m_ImgBG", &PopupScreenTransition::m_ImgBG)
      .Field("m_CanvasGroup", &PopupScreenTransition::m_CanvasGroup)
      .Field("m_TimeWait", &PopupScreenTransition::m_TimeWait)
      .Field("m_AutoHide", &PopupScreenTransition::m_AutoHide);
}

ENGINE_REGISTER(PopupScreenTransition)

}  // namespace game
