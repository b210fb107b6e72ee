#pragma once
// Tells the player that a newer version exists: "update" opens the store
// page, "later" closes the dialog and is withheld from builds older than the
// remote minimum supported version.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popup/MyPopup.h"

namespace game {

class PopupUpdateVersion : public MyPopup {
  ENGINE_OBJECT(PopupUpdateVersion, MyPopup)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Common/PopupUpdateVersion";
  static constexpr int DEFAULT_NEWEST_VERSION = 10010101;
  static inline engine::Ref<PopupUpdateVersion> instance;

  engine::Ref<engine::Text> m_LbMsg, m_LbTitle;
  engine::Ref<engine::Button> m_BtnUpdate, m_BtnLater;
  engine::Ref<engine::Text> m_LbBtnUpdate, m_LbBtnLater;
  std::function<void()> m_OnClickUpdate, m_OnClickLater;

  // The instance, else one in the scene, else the template instantiated;
  // null (one error line) when the template cannot be made.
  static PopupUpdateVersion* getInstance();
  // Shows the popup when the build's version code is below the remote
  // "newest_version".
  static void CheckShow(std::function<void()> onClickUpdate, std::function<void()> onClickLater);
  static void HidePopup();

  void Show(std::function<void()> onClickUpdate, std::function<void()> onClickLater);
  void OnClickUpdate();
  void OnClickLater();

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<PopupUpdateVersion>& t);

 private:
  using MyPopup::Show;
};

}  // namespace game
