/*
 * Asks for an access code and reports the outcome to the callback given to Show. A wrong code
 * reports false at once and the popup stays open for another try; the right code closes it, and
 * true is reported only from the callback of the message that follows. The shared instance is set
 * in Awake, which getInstance relies on after copying the template.
 */
#include "ui/test/PopupGiftCode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "foundation/application/BuildConfigs.h"
#include "ui/common/PopupMessage.h"
#include "ui/popup/OnBackPressListener.h"

namespace game {

namespace {
// The configured access code; empty (with an error line) when the build
// configuration has none, so that no code unlocks test mode.
std::string AccessCode() {
  auto cfg = BuildConfigs::NullableInstance();
  // A missing configuration and an empty code are treated alike: both return an empty string,
  // which OnClickClaim refuses.
  if (!cfg || cfg->TEST_MODE_ACCESS_CODE.empty()) {
    engine::Debug::LogError("PopupGiftCode: BuildConfigs has no TEST_MODE_ACCESS_CODE; test mode cannot be unlocked");
    return {};
  }
  return cfg->TEST_MODE_ACCESS_CODE;
}
}  // namespace

PopupGiftCode* PopupGiftCode::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<PopupGiftCode>(true)) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  // A copy whose Awake did not set instance has no PopupGiftCode on it, so it is destroyed and the
  // caller gets null.
  if (!go || !instance) {
    engine::Debug::LogError(std::string("PopupGiftCode: the template \"") + PATH +
                            "\" could not be instantiated with a PopupGiftCode");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  return instance.get();
}

void PopupGiftCode::Awake() {
  // A duplicate leaves before registering a back-key listener or replacing the kept instance.
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  gameObject()->SetName("PopupGiftCode");
  // The registered handler is empty, which is how the back key comes to leave this popup open.
  OnBackPressListener::AddListenerForObject(gameObject(), [this] { OnBackPress(); });
}

void PopupGiftCode::HidePopup() {
  if (instance) instance->Hide();
}

void PopupGiftCode::Show() { MyPopup::Show(); }

void PopupGiftCode::Show(const std::string& placement, std::function<void(bool)> callback) {
  if (m_Placement) m_Placement->text = placement;
  // Each opening replaces the previous callback, so only the latest caller hears the result.
  m_OnClaimResult = std::move(callback);
  Show();
}

void PopupGiftCode::OnClickClaim() {
  std::string code = AccessCode();
  // A local copy goes into the message's callback, so a later Show that replaces m_OnClaimResult
  // cannot redirect this result to another caller.
  auto result = m_OnClaimResult;
  // The empty test comes first because an empty input field would otherwise equal an unconfigured
  // code and unlock test mode.
  if (!code.empty() && m_EdtGiftCode && m_EdtGiftCode->text == code) {
    HidePopup();
    PopupMessage::Show("Enable test mode successfully!", "Notice", "Open UI Test",
                       [result] {
                         if (result) result(true);
                       },
                       false);
    return;
  }
  PopupMessage::Show("Giftcode is not correct!", "", "OK", nullptr, false);
  if (result) result(false);
}

void PopupGiftCode::Reflect(engine::TypeBuilder<PopupGiftCode>& t) {
  t.Field("m_Placement", &PopupGiftCode::m_Placement)
      .Field("m_Claim", &PopupGiftCode::m_Claim)
      .Field("m_EdtGiftCode", &PopupGiftCode::m_EdtGiftCode)
      .Method("OnClickClaim", &PopupGiftCode::OnClickClaim)
      .Method("OnBackPress", &PopupGiftCode::OnBackPress);
}

ENGINE_REGISTER(PopupGiftCode)

}  // namespace game
