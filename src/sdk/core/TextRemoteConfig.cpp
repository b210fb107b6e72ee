/*
 * Fills the labels of its object with a remote-config value: Start picks out the labels once, then
 * each Update has BuildText read the value again and writes it to whichever labels were found.
 */
#include "sdk/core/TextRemoteConfig.h"

#include <fmt/format.h>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Text.h"
#include "sdk/core/RemoteConfigHelper.h"

namespace sdk {

void TextRemoteConfig::Start() {
  // The rich label is a text-mesh kind of label, the plain one a basic text.
  for (auto* t : gameObject()->GetComponents<engine::Text>()) {
    // A rich label also matches Text, so the cast tells the kinds apart; the first of each kind is
    // kept.
    if (dynamic_cast<engine::TMP_Text*>(t)) {
      if (!Text1) Text1 = t;
    } else if (!Text2) {
      Text2 = t;
    }
  }
}

std::string TextRemoteConfig::BuildText() const {
  std::string text = std::string(engine::EnumName(key)) + "= ";
  // The enum name stays in front here too: with the default key, stringKey "foo" at 2.5 gives
  // "start_level_show_interstitial= foo 2.5".
  if (useString) text += stringKey + " " + fmt::format("{}", RemoteConfigHelper::GetValueDouble(stringKey));
  else text += fmt::format("{}", RemoteConfigHelper::GetValueDouble(key));
  return text;
}

void TextRemoteConfig::Update() {
  if (engine::Time::time <= 3.0) return;
  std::string text = BuildText();
  if (Text1) Text1->text = text;
  if (Text2) Text2->text = text;
}

void TextRemoteConfig::Reflect(engine::TypeBuilder<TextRemoteConfig>& t) {
  t.Field("key", &TextRemoteConfig::key)
      .Field("useString", &TextRemoteConfig::useString)
      .Field("stringKey", &TextRemoteConfig::stringKey);
}

ENGINE_REGISTER(TextRemoteConfig)

}  // namespace sdk
