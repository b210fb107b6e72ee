#pragma once
// The game-data sub-panel of the test panel: a level input that reads "1"
// whenever the panel opens or a whole number was set. It changes no data.
#include "engine/core/Script.h"
#include "engine/ui/InputField.h"

namespace game {

class UITestGameData : public engine::Script {
  ENGINE_OBJECT(UITestGameData, engine::Script)
 public:
  engine::Ref<engine::InputField> m_EdtLevel;

  // Switches the panel on or off; shown, the input reads "1".
  void Show(bool isShow);
  void UpdateUI();
  // Bound to the set button: a whole number in the input puts "1" back.
  void SetLevel();

  static void Reflect(engine::TypeBuilder<UITestGameData>& t);
};

}  // namespace game
