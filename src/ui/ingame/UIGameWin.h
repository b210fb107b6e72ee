#pragma once
// The win screen: three stars, less one for each optional extra the player
// did not unlock. A lost star (slot 2 or 3) shows the missing ingredient and
// can be claimed by a rewarded video; an examiner button per slot toggles a
// hint about what was missing. The Next and Home buttons belong to the game
// scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

enum class StarStatus { ThreeStar = 0, TwoStar = 1, OneStar = 2 };

class UIGameWin : public engine::Script {
  ENGINE_OBJECT(UIGameWin, engine::Script)
 public:
  static constexpr const char* kAnimHappy = "happy";
  static constexpr const char* kAnimComplete = "complete";

  engine::Ref<engine::GameObject> m_UnQualified2, m_UnQualified3;
  engine::Ref<engine::GameObject> m_Hint2, m_Hint3, m_ShadowHint;
  engine::Ref<engine::SkeletonGraphic> m_AnimWin2, m_AnimWin3;  // mascots
  engine::Ref<engine::SkeletonGraphic> m_Star2, m_Star3;
  engine::Ref<engine::GameObject> m_AnimLose2, m_AnimLose3, m_Examiner2, m_Examiner3;

  std::vector<std::shared_ptr<engine::Sprite>> m_ListOptionalItemSprite;  // per missing ingredient
  std::vector<std::string> m_ListOptionalItemName;
  // Per slot (0: star 2, 1: star 3).
  std::vector<engine::Ref<engine::Image>> m_ListOptionalItemImg;
  std::vector<engine::Ref<engine::Text>> m_ListTxtItemName;
  std::vector<engine::Ref<engine::Button>> m_ListButtonWatchAds;
  std::vector<engine::Ref<engine::Button>> m_ListExaminer;

  int m_TotalScore = 3;
  bool m_StatusHint = false;
  StarStatus status = StarStatus::ThreeStar;
  std::function<void(int)> m_OnClaimAdsReward;  // the claimed star: 2 or 3

  void ResetAdBtnState();
  void ResetData();
  // Lays out the result by the number of missing ingredients (0, 1 or 2).
  void SetScore();
  void ResetAnimation();

  // Claim buttons: pause and ask for the rewarded video.
  void WatchAdsClaimStar(engine::Button* btnInvoke);
  void WatchAdsClaimStar1(engine::Button* btnInvoke);
  // The rewarded video for the slot of `btnInvoke`, with the game's input
  // blocked for a second of real time; true when the reward arrived before
  // the call returned. Whatever the result, the game runs again.
  bool ShowAdsOption(engine::Button* btnInvoke, const std::string& missingIngre);
  void ClaimReward(engine::Button* btnInvoke);
  void OnClickExaminer(engine::Button* btn);
  void DoPauseGame();
  void DoResumeGame();

  static void Reflect(engine::TypeBuilder<UIGameWin>& t);

 private:
  void HideUnComplete();
  void HideHints();
  void ShowSlot(int slot, int item);
  static void ResetSkeleton(engine::SkeletonGraphic* s);
  static void PlayLoop(engine::SkeletonGraphic* s, const char* anim);
  int SlotOf(const std::vector<engine::Ref<engine::Button>>& list, engine::Button* b) const;
};

}  // namespace game
