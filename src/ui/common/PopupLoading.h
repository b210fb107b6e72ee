#pragma once
// The loading blocker: a transparent full-screen blocker that stops touches
// at once, with the visible loading content shown only when the wait lasts
// half a second. All its waits run in real time.
#include <string>

#include "engine/core/Script.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class PopupLoading : public engine::Script {
  ENGINE_OBJECT(PopupLoading, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Common/PopupLoading";
  static constexpr float kShowContentDelay = 0.5f;
  static constexpr float kHideDelay = 0.2f;
  static inline engine::Ref<PopupLoading> instance;

  engine::Ref<engine::Text> m_LbMsg;
  engine::Ref<engine::GameObject> m_Root;           // the visible loading content
  engine::Ref<engine::GameObject> bgTransparent;    // the input blocker (m_Root sits under it)
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Coroutine showLoadingFXTask, hideTask;

  // The live instance, else a new copy of the template named "PopupLoading".
  static PopupLoading* getInstance();
  static void Show(const std::string& msg);
  // Show, then Hide after `hideDelay` seconds of real time.
  static void ShowWithDelay(const std::string& msg, float hideDelay);
  static void Hide();

  // Blocker on at once (a pending hide is cancelled); the content shows at
  // once with `forceShow`, else after half a second.
  void ShowWithMsg(const std::string& msg, bool forceShow);
  // The blocker goes off 0.2 s of real time later.
  void HidePopup();
  void AdjustCanvasGroup(bool show);

  void Awake() override;

  static void Reflect(engine::TypeBuilder<PopupLoading>& t);

 private:
  engine::Routine IShowLoadingFX();
  engine::Routine IHide();
};

}  // namespace game
