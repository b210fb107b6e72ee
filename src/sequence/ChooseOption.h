#pragma once
// A choice step: the player taps one of its options; a paid option first needs
// a rewarded video. The chosen option's actions run, its code becomes
// pathSkeletonAnim and the step ends; the options are dead afterwards. A
// default interaction (a drag, a multi-item drag or a scratch step) that
// completes first picks the first option.
//
// The step ends once: presses before its start or after its end, and a video
// earned after the end, change nothing. A refused video resumes the game and
// leaves the step waiting.
#include <functional>
#include <string>
#include <vector>

#include "sequence/ChooseOptionItem.h"
#include "sequence/TweenEventModel.h"

namespace game {

class ChooseOption : public InteractiveItem {
  ENGINE_OBJECT(ChooseOption, InteractiveItem)
 public:
  std::vector<engine::Ref<TweenEventModel>> m_listSelectedTween;
  std::vector<engine::Ref<ChooseOptionItem>> m_ListOption;
  std::string pathSkeletonAnim;
  std::vector<std::string> listPathSkeletonAnim;
  engine::Ref<InteractiveItem> m_DefaultOption;   // a drag step
  engine::Ref<InteractiveItem> m_DefaultOption2;  // a multi-item drag step
  engine::Ref<InteractiveItem> m_ScratchObject;   // a scratch step

  // Wires the options and the default interactions.
  void Start() override;
  // An option was tapped: taken at once, or after a rewarded video.
  void OnSelectOption(ChooseOptionItem* item, const std::string& pathAnim);
  // Runs the option's actions, resumes the game and ends the step.
  void ClaimReward(ChooseOptionItem* item);
  // Offers the video; true when the option was given before this returns.
  bool ShowAdsOption(ChooseOptionItem* item, const std::string& pathAnim) override;
  // A default interaction completed: the first option's code, then the end.
  void OnChooseDefault();
  // Turns every option's box collider off, then ends as every interactive step.
  void OnEndInterativeTask() override;
  void DoPauseGame();
  void DoResumeGame();
  // The step has ended (the latch of OnEndInterativeTask).
  bool HasEnded() const { return m_Ended; }

 protected:
  // Asks the ads front for the video; `reward` gets the outcome once.
  virtual void RequestRewardedVideo(const std::string& placement, std::function<void(bool)> reward);

 private:
  bool m_Ended = false;

 public:
  static void Reflect(engine::TypeBuilder<ChooseOption>& t);
};

}  // namespace game
