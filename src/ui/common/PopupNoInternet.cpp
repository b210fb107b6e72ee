/*
 * Keeps one shared no-connection dialog and remembers in IS_SHOW whether it was opened, so that
 * repeated Hide calls do no work. Continue closes the dialog and starts the connectivity check
 * again.
 */
#include "ui/common/PopupNoInternet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "foundation/application/MyInternetManager.h"

namespace game {

PopupNoInternet* PopupNoInternet::getInstance() {
  if (instance) return instance.get();
  PopupNoInternet* popup = engine::World::Current().FindObjectOfType<PopupNoInternet>(true);
  if (!popup) {
    auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
    engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
    // The component is looked up on the copy itself, so this step does not depend on Awake having
    // set instance.
    popup = go ? go->GetComponent<PopupNoInternet>() : nullptr;
    if (!popup) {
      engine::Debug::LogError(std::string("PopupNoInternet: the template \"") + PATH +
                              "\" could not be instantiated with a PopupNoInternet");
      if (go) engine::Object::Destroy(go);
      return nullptr;
    }
  }
  instance = popup;
  popup->gameObject()->SetActive(false);
  return popup;
}

void PopupNoInternet::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("PopupNoInternet");
  IS_SHOW = false;
}

void PopupNoInternet::Start() {
  engine::Ref<PopupNoInternet> self = this;
  if (m_BtnContinue) m_BtnContinue->onClick.AddListener([self] {
      if (self) self->OnClickContinue();
    });
}

void PopupNoInternet::Show() {
  MyPopup::Show();
  // Set after the base call: if opening the dialog runs Awake for the first time, Awake clears the
  // flag, and Hide would then ignore an open dialog.
  IS_SHOW = true;
}

void PopupNoInternet::Hide() {
  if (IS_SHOW) MyPopup::Hide();
  IS_SHOW = false;
}

void PopupNoInternet::OnClickContinue() {
  // Closed before the check starts, so that a dialog opened again by the check is not closed by
  // this Hide.
  Hide();
  if (auto* watch = MyInternetManager::getInstance()) watch->StartFlowCheckInternet();
}

void PopupNoInternet::Reflect(engine::TypeBuilder<PopupNoInternet>& t) {
  t.Field("m_BtnContinue", &PopupNoInternet::m_BtnContinue)
      .Method("OnClickContinue", &PopupNoInternet::OnClickContinue);
}

ENGINE_REGISTER(PopupNoInternet)

}  // namespace game
