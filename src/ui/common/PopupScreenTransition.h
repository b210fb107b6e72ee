#pragma once
// The overlay every scene change of the game goes through. It blocks input
// with a transparent full-screen background, fades a dark background in and
// plays its appear animation, tells the caller once it has fully appeared
// (2.5 s of real time after Show), and plays its disappear animation when
// told to hide. It reports the loading time as "loading_start" and
// "loading_complete". Its delays run in real time, so a paused game does not
// hold it up. One instance, kept across scene changes.
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace game {

class PopupScreenTransition : public engine::Script {
  ENGINE_OBJECT(PopupScreenTransition, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Common/PopupScreenTransition";
  static constexpr double kAppearTime = 2.5;
  static inline engine::Ref<PopupScreenTransition> instance;
  // The unscaled time of the last Show.
  static inline double TIME_LOADING = 0;

  engine::Ref<engine::Text> m_LbMsg;
  engine::Ref<engine::GameObject> m_Root;
  std::string m_AnimAppear = "Appear";
  std::string m_AnimDisappear = "Disappear";
  std::string m_AnimIdle = "Idle";
  engine::Ref<engine::SkeletonGraphic> m_Anim;
  engine::Ref<engine::GameObject> bgTransparent;
  engine::Ref<engine::Image> m_ImgBG;
  engine::Ref<engine::CanvasGroup> m_CanvasGroup;
  std::function<void()> m_OnAppearFinish, m_OnHide;
  float m_TimeWait = 1;
  bool m_AutoHide = true;
  engine::Coroutine hideTask;

  // The overlay; the template instantiated when there is none (null, with
  // one error line, when it cannot be made).
  static PopupScreenTransition* getInstance();

  // Covers the screen; `onAppearFinish` runs once, 2.5 s later; with
  // `autoHide` the overlay then hides `timeWait` + 0.5 s later by itself. A
  // new Show replaces the previous one: its pending appear and hide are
  // dropped, so each Show calls back once.
  void Show(float timeWait, std::function<void()> onAppearFinish, std::function<void()> onHide, bool autoHide);
  // Starts hiding `delay` seconds of real time from now.
  void HidePopup(float delay);
  void SetMsg(const std::string& msg);

  static void ForceHide();
  static void GetInvisible();
  static void GetVisible();

  void Awake() override;

  static void Reflect(engine::TypeBuilder<PopupScreenTransition>& t);

 private:
  engine::Routine IEAppear();
  engine::Routine IEHideAfter(float delay);
  engine::Routine IEHide();
  void StopIfRunning(engine::Coroutine& c);
  engine::Coroutine m_AppearTask, m_PendingHide;
};

}  // namespace game
