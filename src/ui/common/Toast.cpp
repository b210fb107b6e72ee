/*
 * Creates toasts from a template and runs their life as tweens: pop in, fade in, wait, fade out,
 * destroy. getInstance reuses the current toast while it lives and newInstance makes a separate
 * one; both go through Make, with Awake deciding who becomes `instance`. The tweens carry the
 * toast's instance id, which is how a new message or forceHideToast stops them.
 */
#include "ui/common/Toast.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/tween/Shortcuts.UI.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/SimpleLog.h"
#include "ui/common/UiText.h"

namespace game {

using namespace engine::tween;

namespace {
// Awake reads this while Make is instantiating, so it must be set before Make and reset right
// after.
bool s_MakingFreeToast = false;  // newInstance: the copy stays beside the current toast
}

Toast* Toast::Make() {
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  Toast* toast = go ? go->GetComponent<Toast>() : nullptr;
  if (!toast) {
    engine::Debug::LogError(std::string("Toast: the template \"") + PATH + "\" could not be instantiated with a Toast");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  go->SetName("Toast");
  return toast;
}

Toast* Toast::getInstance() {
  if (instance) return instance.get();
  // The result is not needed: Awake has stored the new toast in `instance`, which stays empty if
  // the template failed.
  Make();
  return instance.get();
}

Toast* Toast::newInstance() {
  s_MakingFreeToast = true;
  Toast* toast = Make();
  s_MakingFreeToast = false;
  return toast;
}

void Toast::showToast(const std::string& text, float duration) {
  SimpleLog::Log("Show toast", duration);
  const int64_t id = GetInstanceID();
  Tweens::KillById(id);  // an earlier message on this toast ends here, without destroying it
  gameObject()->SetActive(true);
  if (mainTextHolder) {
    engine::Transform* t = mainTextHolder->transform();
    // The scale is recorded only once. A second message may arrive in the middle of the pop, and
    // recording then would take the enlarged scale as the normal one.
    if (!m_ScaleRecorded) {
      m_HolderScale = t->localScale();
      m_ScaleRecorded = true;
    }
    // Starts at 2.5 times the normal size and shrinks back within 0.2 s.
    t->SetLocalScale(m_HolderScale * 2.5f);
    DOScale(t, m_HolderScale, 0.2f).SetId(id).SetUpdate(true);
  }
  if (txt) txt->text = text;
  Tweens::SetTimeScale(1);
  engine::Ref<Toast> self = this;
  auto seq = Tweens::Sequence();
  // The fades come on top of the duration: 2.5 s of message takes 2.7 s in all. Without a text
  // only the interval runs.
  if (txt) seq.Append(DOFade(txt.get(), 1, 0.1f));
  seq.AppendInterval(duration);
  if (txt) seq.Append(DOFade(txt.get(), 0, 0.1f));
  seq.AppendCallback([self] {
       // Once the object is destroyed `instance` reads as empty, so the next getInstance makes a
       // new toast.
       if (self) engine::Object::Destroy(self->gameObject());
     })
      .SetId(id)
      .SetUpdate(true);
}

void Toast::ShowComingSoon() {
  if (auto* t = getInstance())
    t->showToast(UiText::ToUpper(UiText::GetLocalizeString("coming_soon", "Coming soon!", LanguageCategory::Common)), 1);
}

void Toast::ShowNoInternet(const std::string& nameCode) {
  if (auto* t = getInstance())
    t->showToast(UiText::GetLocalizeString(nameCode, "Please turn on your internet connection and try again!",
                                           LanguageCategory::ErrorCode),
                 2.5f);
}

void Toast::ShowNoAdAvailable(const std::string& nameCode) {
  if (auto* t = getInstance())
    t->showToast(UiText::GetLocalizeString(nameCode, "Ad is not ready!", LanguageCategory::ErrorCode), 2.5f);
}

void Toast::forceHideToast() {
  StopAllCoroutines();
  // Also kills the sequence's last step, the destruction. The toast stays alive but inactive, and
  // a later showToast activates it again.
  Tweens::KillById(GetInstanceID());
  gameObject()->SetActive(false);
}

void Toast::Awake() {
  if (txt) currentColor = txt->color;
  // A free copy stops here: it neither replaces `instance` nor is marked to survive a scene
  // change.
  if (s_MakingFreeToast) return;
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void Toast::Reflect(engine::TypeBuilder<Toast>& t) {
  t.Field("mainTextHolder", &Toast::mainTextHolder).Field("txt", &Toast::txt);
}

ENGINE_REGISTER(Toast)

}  // namespace game
