#pragma once
// An optional extra offered for a rewarded video: while the step runs, a
// press on the object shows the game's input blocker and asks for a video
// (item "option_object", type "option_ingame", placement m_ItemName). On the
// reward the actions on the object's direct children start, the step ends,
// its box collider turns off and the object hides 1 s (game time) later. A
// refused video only removes the blocker; the player may press again.
//
// One video at a time: presses while an answer is pending ask for nothing,
// and the step ends once, so a late or repeated reward changes nothing. The
// blocker hides on the answer, or after 1 s of real time at the latest.
#include <functional>
#include <string>
#include <vector>

#include "sequence/TweenEventModel.h"

namespace game {

class ClickAds : public InteractiveItem {
  ENGINE_OBJECT(ClickAds, InteractiveItem)
 public:
  static constexpr float kBlockerTime = 1;  // real seconds
  static constexpr float kHideDelay = 1;    // game seconds after the reward

  std::string m_ItemName;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone;

  // Collects the actions of the direct children (inactive ones included).
  void Start() override;
  void OnMouseDown() override;
  // Asks for the video; `callback` runs on an earned reward.
  void ClickWatchAds(std::function<void()> callback);
  // Starts the done actions.
  void PlayTween();
  // Reports the end once.
  void OnEndInterativeTask() override;
  // A video was asked for and has not answered yet.
  bool IsVideoPending() const { return m_Pending; }

  static void Reflect(engine::TypeBuilder<ClickAds>& t);

 protected:
  // Asks the ads front for the video; `reward` gets the outcome once.
  virtual void RequestRewardedVideo(const std::string& placement, std::function<void(bool)> reward);

 private:
  void OnRewarded();
  bool m_Pending = false;
  bool m_Ended = false;
};

}  // namespace game
