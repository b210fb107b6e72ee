/*
 * Counts down three real seconds and then runs the caller's action. Show stores the action and
 * starts ICountdown, which redraws the number each second and ends in OnCountFinish; that runs the
 * collected actions and takes the blocker away through IHide. Show first stops a running countdown
 * or pending hide, so the two routine handles must stay up to date.
 */
#include "ui/common/PopupAdBreak.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

namespace game {

using namespace engine::tween;

PopupAdBreak* PopupAdBreak::getInstance() {
  if (instance) return instance.get();
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  if (!go || !instance) {
    engine::Debug::LogError(std::string("PopupAdBreak: the template \"") + PATH +
                            "\" could not be instantiated with a PopupAdBreak");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  go->SetName("PopupAdBreak");
  return instance.get();
}

void PopupAdBreak::Show(std::function<void()> onCountFinish) {
  if (m_Countdown.IsRunning()) {
    // A countdown runs already: its action still runs once, after the new one.
    if (m_OnCountFinish) m_Pending.push_back(std::move(m_OnCountFinish));
    StopCoroutine(m_Countdown);
  }
  // A hide left over from the last countdown would switch the blocker off under the new one.
  if (m_HideTask) {
    StopCoroutine(m_HideTask);
    m_HideTask = {};
  }
  m_OnCountFinish = std::move(onCountFinish);
  gameObject()->SetActive(true);
  if (bgTransparent) bgTransparent->SetActive(true);
  if (m_Root) m_Root->SetActive(true);
  m_Countdown = StartCoroutine(ICountdown());
}

engine::Routine PopupAdBreak::ICountdown() {
  // The texts are 3, 2 and 1, one second each. `before` holds the value just shown, so the third
  // wait ends the loop and 0 is never drawn.
  m_CurTimer = 3;
  while (true) {
    StartCountText();
    co_await engine::RealSeconds{1};
    int before = m_CurTimer--;
    if (before == 1) {
      // Cleared before the actions run, so a Show called from one of them does not take this
      // finished countdown for a running one.
      m_Countdown = {};
      OnCountFinish();
      co_return;
    }
  }
}

void PopupAdBreak::StartCountText() {
  if (!m_LbCurTimer) return;
  m_LbCurTimer->text = std::to_string(m_CurTimer);
  engine::Transform* t = m_LbCurTimer->transform();
  // A pulse still under way is dropped and the scale reset, so each number grows from 1. The pulse
  // takes 0.5 s, within the second, and ignores the time scale.
  Tweens::Kill(t);
  t->SetLocalScale({1, 1, 1});
  Tweens::Sequence()
      .Append(DOScale(t, 2.f, 0.25f))
      .Append(DOScale(t, 1.f, 0.25f))
      .SetTarget(t)
      .SetUpdate(true);
}

void PopupAdBreak::OnCountFinish() {
  // The list is moved to a local one so that an action calling Show cannot change it during the
  // loop. Actions of interrupted countdowns run first, the current one last.
  std::vector<std::function<void()>> actions = std::move(m_Pending);
  m_Pending.clear();
  if (m_OnCountFinish) actions.push_back(std::move(m_OnCountFinish));
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  m_OnCountFinish = nullptr;
  for (auto& a : actions) a();
  HidePopup();
}

void PopupAdBreak::HidePopup() {
  if (m_HideTask) StopCoroutine(m_HideTask);
  m_HideTask = StartCoroutine(IHide());
}

engine::Routine PopupAdBreak::IHide() {
  co_await engine::RealSeconds{0.2};
  if (bgTransparent) bgTransparent->SetActive(false);
  m_HideTask = {};
}

void PopupAdBreak::AdjustCanvasGroup(bool show) {
  if (canvasGroup) canvasGroup->alpha = show ? 1.f : 0.f;
}

void PopupAdBreak::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("PopupAdBreak");
}

void PopupAdBreak::Reflect(engine::TypeBuilder<PopupAdBreak>& t) {
  t.Field("m_LbCurTimer", &PopupAdBreak::m_LbCurTimer)
      .Field("m_Root", &PopupAdBreak::m_Root)
      .Field("bgTransparent", &PopupAdBreak::bgTransparent)
      .Field("canvasGroup", &PopupAdBreak::canvasGroup)
      .Method("HidePopup", &PopupAdBreak::HidePopup)
      .Method("AdjustCanvasGroup", &PopupAdBreak::AdjustCanvasGroup);
}

ENGINE_REGISTER(PopupAdBreak)

}  // namespace game
