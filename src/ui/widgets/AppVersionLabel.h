#pragma once
// The version label: in the test environment "Version <env>-<version><build>.
// <config version> Date:<build time>", otherwise "<version><build>-<env>".
#include <string>

#include "engine/core/Script.h"
#include "engine/ui/Text.h"

namespace game {

class AppVersionLabel : public engine::Script {
  ENGINE_OBJECT(AppVersionLabel, engine::Script)
 public:
  engine::Ref<engine::Text> text;  // the text on this object when empty

  // Empties the label and fills it 0.25 s of real time later.
  void Start() override;
  // Leaves the label as it is when the text cannot be composed.
  void UpdateVersionInfo();
  // The label's text for the current environment.
  static std::string Compose();

  static void Reflect(engine::TypeBuilder<AppVersionLabel>& t);
};

}  // namespace game
