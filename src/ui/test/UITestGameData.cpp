/*
 * Backs a test panel whose level input goes back to "1" when the panel is shown and after SetLevel
 * has read a valid int from it.
 */
#include "ui/test/UITestGameData.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace game {

void UITestGameData::Show(bool isShow) {
  gameObject()->SetActive(isShow);
  if (isShow) UpdateUI();
}

void UITestGameData::UpdateUI() {
  if (m_EdtLevel) m_EdtLevel->SetText("1");
}

void UITestGameData::SetLevel() {
  if (!m_EdtLevel) return;
  const std::string& s = m_EdtLevel->text;
  int value = 0;
  // from_chars accepts no leading blank or plus sign and reports overflow through ec. The end
  // check rejects trailing characters: "12" passes, "12a" stays as typed.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) UpdateUI();
}

void UITestGameData::Reflect(engine::TypeBuilder<UITestGameData>& t) {
  t.Field("m_EdtLevel", &UITestGameData::m_EdtLevel).Method("SetLevel", &UITestGameData::SetLevel);
}

ENGINE_REGISTER(UITestGameData)

}  // namespace game
