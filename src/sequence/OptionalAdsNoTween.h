#pragma once
// An optional extra of a level (not a step): a press pauses the game and
// offers a rewarded video; an earned video unlocks it and runs its actions.
// The game resumes in both outcomes. Every extra left locked costs a star
// and is shown on the win screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "sequence/CheckTweenCondition.h"
#include "sequence/TweenEventModel.h"

namespace engine {
class Sprite;
}

namespace game {

class OptionalAdsNoTween : public engine::Script, public ConditionSource {
  ENGINE_OBJECT(OptionalAdsNoTween, engine::Script)
 public:
  bool m_HadWatchAds = false;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone;
  std::shared_ptr<engine::Sprite> m_ImageOptionIngredient;
  engine::Ref<engine::GameObject> m_IconAds;
  std::string m_ItemName = "Decoration";
  std::function<void(bool)> NeedTween;  // set by a gate; false once unlocked

  void OnMouseDown() override;
  // Offers the video; `callback` (may be empty) gets the outcome.
  void ShowAdsOption(std::function<void(bool)> callback);
  void OnWatchSuccess();
  // Offers the video without pausing (bound in templates).
  void OnWatchAds();
  void DoPauseGame();
  void DoResumeGame();
  void AssignConditionReport(std::function<void(bool)> report) override { NeedTween = std::move(report); }

 protected:
  virtual void RequestRewardedVideo(const std::string& placement, std::function<void(bool)> reward);

 public:
  static void Reflect(engine::TypeBuilder<OptionalAdsNoTween>& t);
};

}  // namespace game
