#pragma once
// The header strip kept across scenes: the settings button and the currency
// icons that reward flights fly to.
#include "engine/core/Transform.h"
#include "ui/popup/SingletonPopup.h"

namespace game {

class UIHeader : public SingletonPopup<UIHeader> {
  ENGINE_OBJECT(UIHeader, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Common/UIHeader";

  engine::Ref<engine::Transform> m_TransformGold, m_TransformRuby;

  static UIHeader* getInstance() { return SingletonPopup::getInstance(PATH, "UIHeader"); }
  // Shows the settings popup.
  void OnClickSetting();

  static void Reflect(engine::TypeBuilder<UIHeader>& t);
};

}  // namespace game
