#pragma once
// The access-code popup of the hidden test mode. The right code (the build
// setting TEST_MODE_ACCESS_CODE, compared exactly) closes it and offers to
// open the test panel; a wrong one says so and leaves it open. The back key
// leaves it open too. One instance, kept across scene changes.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/popup/MyPopup.h"

namespace game {

class PopupGiftCode : public MyPopup {
  ENGINE_OBJECT(PopupGiftCode, MyPopup)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Test/PopupGiftCode";
  static inline engine::Ref<PopupGiftCode> instance;

  engine::Ref<engine::Text> m_Placement;
  engine::Ref<engine::Button> m_Claim;
  engine::Ref<engine::InputField> m_EdtGiftCode;
  std::function<void(bool)> m_OnClaimResult;

  // The kept instance, else one in the loaded scenes, else a copy of the
  // template (null, with an error line, when it cannot be made).
  static PopupGiftCode* getInstance();
  static void HidePopup();
  void Show() override;
  // Remembers where it was opened from and who hears the result.
  void Show(const std::string& placement, std::function<void(bool)> callback);
  // Bound to the claim button.
  void OnClickClaim();
  // The back key does nothing here.
  void OnBackPress() {}

  void Awake() override;

  static void Reflect(engine::TypeBuilder<PopupGiftCode>& t);
};

}  // namespace game
