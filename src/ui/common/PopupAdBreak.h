#pragma once
// The ad-break countdown: "3", "2", "1", one second of real time each, then
// the action (the interstitial). One countdown at a time: a Show while it
// counts starts it again at 3, and every action handed in runs once when it
// ends.
#include <functional>
#include <vector>

#include "engine/core/Script.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class PopupAdBreak : public engine::Script {
  ENGINE_OBJECT(PopupAdBreak, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Common/PopupAdBreak";
  static inline engine::Ref<PopupAdBreak> instance;

  int m_CurTimer = 3;
  std::function<void()> m_OnCountFinish;
  engine::Ref<engine::Text> m_LbCurTimer;
  engine::Ref<engine::GameObject> m_Root;
  engine::Ref<engine::GameObject> bgTransparent;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  // The live instance, else a new copy of the template named "PopupAdBreak".
  static PopupAdBreak* getInstance();

  void Show(std::function<void()> onCountFinish);
  // Shows the current number with a pop.
  void StartCountText();
  // Runs the pending actions, then hides.
  void OnCountFinish();
  // The blocker goes off 0.2 s of real time later.
  void HidePopup();
  void AdjustCanvasGroup(bool show);
  bool IsCounting() const { return m_Countdown.IsRunning(); }

  void Awake() override;

  static void Reflect(engine::TypeBuilder<PopupAdBreak>& t);

 private:
  engine::Routine ICountdown();
  engine::Routine IHide();
  engine::Coroutine m_Countdown, m_HideTask;
  std::vector<std::function<void()>> m_Pending;  // earlier actions of a restarted countdown
};

}  // namespace game
