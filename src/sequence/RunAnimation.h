#pragma once
// A step action that plays an animation on skeletons and holds its step until
// it has played: the end comes when the last skeleton of the list finishes
// (a loop: m_Time seconds after it started), at once when there is nothing to
// play, and 2 s after the start when effects are switched off (the skeletons
// then show the animation's last frame). The end is reported once per start.
#include <functional>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "sequence/TweenEventModel.h"

namespace game {

class RunAnimation : public TweenEventModel {
  ENGINE_OBJECT(RunAnimation, TweenEventModel)
 public:
  std::vector<engine::Ref<engine::SkeletonAnimation>> skeletonAnimation;
  std::string anim_name;
  std::string anim_name_additional;
  bool isLoop = false;
  bool isAddtionAnim = false;
  bool isLoop_AdditionalAnim = false;
  float timeScale = 1;
  bool ignoreVFXSetting = false;
  bool SkipTolastFrameOnDisableVFX = true;
  bool DisableOnDone = false;
  bool SetToSetupPoseEachTime = true;
  std::function<void()> EndAnim;  // set at each start

  // After m_Delay (scaled) runs PlayAction; reports no end itself.
  engine::Routine IETween() override;
  void PlayAction() override;
  // Reports the end, once per start.
  void EndAnimation();

 private:
  void PlayWithEffects();
  void ShowLastFrame();
  engine::Routine IEEndAfter(float seconds);
  // The skeleton whose completion ends the action: the last set entry.
  engine::SkeletonAnimation* LastSkeleton() const;
  bool m_EndReported = false;

 public:
  static void Reflect(engine::TypeBuilder<RunAnimation>& t);
};

}  // namespace game
