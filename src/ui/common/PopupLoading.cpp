/*
 * Covers the screen with an input blocker while something loads, and adds the loading content once
 * the wait has lasted long enough. The static calls go through one shared instance, made from the
 * template on first use and kept across scene loads. Two coroutine handles, showLoadingFXTask and
 * hideTask, carry the timing: a new show cancels a pending hide, and a repeated call restarts its
 * own timer.
 */
#include "ui/common/PopupLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

PopupLoading* PopupLoading::getInstance() {
  if (instance) return instance.get();
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  // Awake sets instance while the copy is made, so an empty instance here means the copy brought
  // no working PopupLoading and is destroyed again.
  if (!go || !instance) {
    engine::Debug::LogError(std::string("PopupLoading: the template \"") + PATH +
                            "\" could not be instantiated with a PopupLoading");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  go->SetName("PopupLoading");
  return instance.get();
}

void PopupLoading::Show(const std::string& msg) {
  if (auto* p = getInstance()) p->ShowWithMsg(msg, false);
}

void PopupLoading::ShowWithDelay(const std::string& msg, float hideDelay) {
  Show(msg);
  CallFuncDelay::CallFunc(hideDelay, true, [] { Hide(); });
}

void PopupLoading::Hide() {
  if (instance) instance->HidePopup();
}

void PopupLoading::ShowWithMsg(const std::string& msg, bool forceShow) {
  SimpleLog::Log("Show popup " + msg);
  // A hide asked for 0.1 s ago would otherwise switch the blocker off 0.1 s into this show.
  if (hideTask) {
    StopCoroutine(hideTask);
    hideTask = {};
  }
  if (m_LbMsg) m_LbMsg->text = msg;
  gameObject()->SetActive(true);
  if (bgTransparent) bgTransparent->SetActive(true);
  // Without forceShow this also takes away content left on by an earlier show, so the wait starts
  // with the bare blocker.
  if (m_Root) m_Root->SetActive(forceShow);
  if (showLoadingFXTask) StopCoroutine(showLoadingFXTask);
  showLoadingFXTask = StartCoroutine(IShowLoadingFX());
}

engine::Routine PopupLoading::IShowLoadingFX() {
  co_await engine::RealSeconds{kShowContentDelay};
  if (m_Root) m_Root->SetActive(true);
  showLoadingFXTask = {};
}

void PopupLoading::HidePopup() {
  // A repeated hide starts the wait again: calls at 0 s and 0.1 s switch the blocker off at 0.3 s.
  if (hideTask) StopCoroutine(hideTask);
  hideTask = StartCoroutine(IHide());
}

engine::Routine PopupLoading::IHide() {
  co_await engine::RealSeconds{kHideDelay};
  if (bgTransparent) bgTransparent->SetActive(false);
  hideTask = {};
}

void PopupLoading::AdjustCanvasGroup(bool show) {
  if (canvasGroup) canvasGroup->alpha = show ? 1.f : 0.f;
}

void PopupLoading::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("PopupLoading");
}

void PopupLoading::Reflect(engine::TypeBuilder<PopupLoading>& t) {
  t.Field("m_LbMsg", &PopupLoading::m_LbMsg)
      .Field("m_Root", &PopupLoading::m_Root)
      .Field("bgTransparent", &PopupLoading::bgTransparent)
      .Field("canvasGroup", &PopupLoading::canvasGroup)
      .Method("HidePopup", &PopupLoading::HidePopup)
      .Method("AdjustCanvasGroup", &PopupLoading::AdjustCanvasGroup);
}

ENGINE_REGISTER(PopupLoading)

}  // namespace game
