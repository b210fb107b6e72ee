#pragma once
// A localised text: puts the translation of its key into the text component
// on its object (the current text when there is none) and refreshes on
// "OnLocalizeChange" while enabled.
#include <string>

#include "engine/core/Script.h"
#include "engine/ui/Text.h"
#include "ui/common/UiText.h"

namespace game {

class LocalizeText : public engine::Script {
  ENGINE_OBJECT(LocalizeText, engine::Script)
 public:
  std::string name_code;
  bool isCap = false;
  LanguageCategory category = LanguageCategory::Default;

  void OnEnable() override;
  void OnDisable() override;
  void OnLocalizeChange() { UpdateText(); }
  void UpdateText();

  static void Reflect(engine::TypeBuilder<LocalizeText>& t);

 protected:
  virtual engine::Text* Target() const;
};

// The same for the text-mesh text component.
class LocalizeTextMeshPro : public LocalizeText {
  ENGINE_OBJECT(LocalizeTextMeshPro, LocalizeText)
 public:
  static void Reflect(engine::TypeBuilder<LocalizeTextMeshPro>&) {}

 protected:
  engine::Text* Target() const override;
};

}  // namespace game
