#pragma once
// Debug label: shows a remote-config value on the text labels of its own
// object, refreshed every frame once the game has run for 3 seconds.
#include <string>

#include "engine/core/Script.h"
#include "sdk/core/RemoteConfigKey.h"

namespace engine {
class Text;
}

namespace sdk {

class TextRemoteConfig : public engine::Script {
  ENGINE_OBJECT(TextRemoteConfig, engine::Script)
 public:
  RemoteConfigKey key = RemoteConfigKey::start_level_show_interstitial;
  bool useString = false;
  std::string stringKey;
  engine::Ref<engine::Text> Text1;  // the rich text label
  engine::Ref<engine::Text> Text2;  // the plain text label

  void Start() override;
  void Update() override;
  // The text the labels show.
  std::string BuildText() const;

  static void Reflect(engine::TypeBuilder<TextRemoteConfig>& t);
};

}  // namespace sdk
