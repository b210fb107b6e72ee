#pragma once
// Show animations of interface elements: scale in, or slide in from one side
// by 1.2 element sizes, when the element is enabled and when it starts. They
// run independent of the time scale and follow the animated-interface
// setting. AnimShowUI takes the resting place whenever no animation runs;
// AnimShowUI_Static takes it once, when the element starts.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace game {

enum class AnimType : int32_t { None = -1, Scale = 0, MoveLeft = 1, MoveRight = 2, MoveUp = 3, MoveDown = 4 };

class AnimShowUI : public engine::Script {
  ENGINE_OBJECT(AnimShowUI, engine::Script)
 public:
  AnimType m_AnimType = AnimType::Scale;
  engine::Vector2 m_FirstScale, m_FirstPos;  // the resting local scale and position
  engine::Vector2 m_DeltaMove;               // the slide offset
  float m_DelayAnim = 0;
  float m_TimeAnim = 0.35f;
  bool m_ForceSetActive = true;
  bool IS_ANIM_RUNNING = false;
  std::function<void()> OnAnimShowDone;

  void OnEnable() override { StartAnim(true); }
  void Start() override { StartAnim(true); }

  // Nothing at time scale 0 unless `ignoreTimeScale`, nor with the animated
  // interface switched off; else hides or moves the element out and plays the
  // show after m_DelayAnim seconds (real time when `ignoreTimeScale`).
  virtual void StartAnim(bool ignoreTimeScale);
  void AnimShow();
  void AnimHide();
  bool IsAnimRunning() const { return IS_ANIM_RUNNING; }
  // Takes the resting scale and place and moves the element to where its
  // show starts.
  virtual void InitData();
  void DoAnimScale();
  void DoAnimMove(AnimType moveType);
  void HideAnimScale();
  void HideAnimMove(AnimType moveType);

  static void Reflect(engine::TypeBuilder<AnimShowUI>& t);

 protected:
  bool Allowed(bool ignoreTimeScale) const;
  void RecordRest(float distance);
  void PlaceAtStart();
  void Schedule(bool ignoreTimeScale);
};

class AnimShowUI_Static : public AnimShowUI {
  ENGINE_OBJECT(AnimShowUI_Static, AnimShowUI)
 public:
  bool isDataInited = false;
  float m_DeltaNum = 1.2f;  // slide distance in element sizes

  void Start() override;
  // Also refuses before the resting data is taken and while a show runs.
  void StartAnim(bool ignoreTimeScale) override;
  // Takes the resting data once; the element is not moved.
  void InitData() override;

  static void Reflect(engine::TypeBuilder<AnimShowUI_Static>& t);
};

}  // namespace game
