/*
 * Writes a key's translation into the text component on each enable and each language change.
 * Target picks the component, so the text-mesh variant shares all the rest.
 */
#include "ui/setting/LocalizeText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "foundation/application/NotificationCenter.h"
#include "engine/ui/TMP_Text.h"

namespace game {

void LocalizeText::OnEnable() {
  // The observer is registered by method name, so this string must match the one in Reflect.
  NotificationCenter::DefaultCenter()->AddObserver(this, "OnLocalizeChange");
  // Changes posted while disabled were missed, hence the refresh here.
  UpdateText();
}

void LocalizeText::OnDisable() {
  if (NotificationCenter::defaultCenter) NotificationCenter::defaultCenter->RemoveObserver(this, "OnLocalizeChange");
}

engine::Text* LocalizeText::Target() const { return GetComponent<engine::Text>(); }

engine::Text* LocalizeTextMeshPro::Target() const { return GetComponent<engine::TextMeshProUGUI>(); }

void LocalizeText::UpdateText() {
  engine::Text* text = Target();
  if (!text) return;
  // The fallback is the text now displayed, which after a first refresh is what that refresh
  // wrote.
  std::string value = UiText::GetLocalizeString(name_code, text->text, category);
  text->text = isCap ? UiText::ToUpper(value) : value;
}

void LocalizeText::Reflect(engine::TypeBuilder<LocalizeText>& t) {
  t.Field("name_code", &LocalizeText::name_code)
      .Field("isCap", &LocalizeText::isCap)
      .Field("category", &LocalizeText::category)
      .Method("OnLocalizeChange", &LocalizeText::OnLocalizeChange)
      .Method("UpdateText", &LocalizeText::UpdateText);
}

ENGINE_REGISTER(LocalizeText)
ENGINE_REGISTER(LocalizeTextMeshPro)

}  // namespace game
