/*
 * Lays out the win screen's stars from the list of missing ingredients and lets the player win
 * back a lost star with a rewarded video. ResetData returns the screen to its three-star state;
 * with the item lists filled, SetScore then marks the lost slots. A claim runs from
 * WatchAdsClaimStar through ShowAdsOption to ClaimReward, which restores the slot and reports the
 * star. The pause is the global time scale, so both outcomes of the video have to set it back to
 * 1.
 */
#include "ui/ingame/UIGameWin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/skeleton/AnimationState.h"
#include "foundation/utils/CallFuncDelay.h"
#include "ui/common/UiLinks.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonHost.h"
#include "engine/ui/Button.h"

namespace game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void BlockGameInput(bool on) {
  if (auto* scene = GameSceneLink::Current()) scene->ShowBlockInteractor(on);
}
}  // namespace

ENGINE_ENUM(StarStatus, {StarStatus::ThreeStar, "ThreeStar"}, {StarStatus::TwoStar, "TwoStar"},
            {StarStatus::OneStar, "OneStar"})

void UIGameWin::ResetAdBtnState() {
  for (auto& b : m_ListButtonWatchAds)
    if (b) b->gameObject()->SetActive(true);
}

void UIGameWin::HideHints() {
  SetActive(m_Hint2, false);
  SetActive(m_Hint3, false);
  SetActive(m_ShadowHint, false);
}

void UIGameWin::HideUnComplete() {
  SetActive(m_UnQualified2, false);
  SetActive(m_UnQualified3, false);
  HideHints();
}

// The order matters: the marks are hidden first because SetScore only turns them on, and the lists
// are emptied before SetScore so that it takes its zero-item case and restarts all four loops.
void UIGameWin::ResetData() {
  HideUnComplete();
  m_TotalScore = 3;
  m_ListOptionalItemSprite.clear();
  m_ListOptionalItemName.clear();
  SetScore();
}

void UIGameWin::ResetSkeleton(engine::SkeletonGraphic* s) {
  if (s) s->ClearState();
}

// Skips a skeleton that has no animation state. The old state is cleared before the loop is set on
// track 0, and the update by zero seconds applies the first pose at once, without waiting for a
// frame or for time to run.
void UIGameWin::PlayLoop(engine::SkeletonGraphic* s, const char* anim) {
  if (!s || !s->AnimationState()) return;
  s->ClearState();
  s->AnimationState()->SetAnimation(0, anim, true);
  s->SkeletonHost::Update(0);
}

void UIGameWin::ResetAnimation() {
  PlayLoop(m_AnimWin2.get(), kAnimHappy);
  PlayLoop(m_AnimWin3.get(), kAnimHappy);
  PlayLoop(m_Star2.get(), kAnimComplete);
  PlayLoop(m_Star3.get(), kAnimComplete);
}

// Puts item `item` into slot `slot`. Picture and name are checked separately against their own
// lists, so a missing widget or a shorter list leaves that part as it was.
void UIGameWin::ShowSlot(int slot, int item) {
  const size_t s = static_cast<size_t>(slot), i = static_cast<size_t>(item);
  if (s < m_ListOptionalItemImg.size() && m_ListOptionalItemImg[s] && i < m_ListOptionalItemSprite.size())
    m_ListOptionalItemImg[s]->sprite = m_ListOptionalItemSprite[i];
  if (s < m_ListTxtItemName.size() && m_ListTxtItemName[s] && i < m_ListOptionalItemName.size())
    m_ListTxtItemName[s]->text = m_ListOptionalItemName[i];
}

// Goes by the number of missing items, not by m_TotalScore, which it neither reads nor changes.
// Two items give OneStar and mark both slots; one gives TwoStar; none gives ThreeStar. Any other
// count leaves the status and the slots alone.
void UIGameWin::SetScore() {
  switch (m_ListOptionalItemSprite.size()) {
    case 2:
      SetActive(m_UnQualified2, true);
      SetActive(m_UnQualified3, true);
      status = StarStatus::OneStar;
      ShowSlot(0, 0);
      ShowSlot(1, 1);
      ResetSkeleton(m_AnimWin2.get());
      ResetSkeleton(m_AnimWin3.get());
      ResetSkeleton(m_Star2.get());
      ResetSkeleton(m_Star3.get());
      break;
    case 1:
      // A single missing item always costs the third star: item 0 goes to slot 1. Slot 0 is not
      // touched, so its mascot and star keep the loops that ResetData started.
      SetActive(m_UnQualified3, true);
      status = StarStatus::TwoStar;
      ShowSlot(1, 0);
      ResetSkeleton(m_AnimWin3.get());
      ResetSkeleton(m_Star3.get());
      break;
    case 0:
      ResetAnimation();
      status = StarStatus::ThreeStar;
      break;
    default: break;
  }
  SetActive(m_Hint2, false);
  SetActive(m_Hint3, false);
}

void UIGameWin::WatchAdsClaimStar(engine::Button* btnInvoke) {
  engine::Time::timeScale = 0;
  ShowAdsOption(btnInvoke, "missingIngre");
}

void UIGameWin::WatchAdsClaimStar1(engine::Button* btnInvoke) { WatchAdsClaimStar(btnInvoke); }

bool UIGameWin::ShowAdsOption(engine::Button* btnInvoke, const std::string& missingIngre) {
  BlockGameInput(true);
  // Shared with the callback because the video can end after this function has returned, when a
  // plain local would no longer exist.
  auto rewarded = std::make_shared<bool>(false);
  engine::Ref<UIGameWin> self = this;
  engine::Ref<engine::Button> button = btnInvoke;
  UiLinks::ShowAd_RewardedVideo(missingIngre, "watch_ads_claim_star", "ui_game_win",
                                [self, button, rewarded](bool ok) {
                                  *rewarded = ok;
                                  // The screen is tested through its reference, since it may be
                                  // gone by the time the video ends. On success ClaimReward
                                  // restores the time scale; the next line covers the other cases.
                                  if (ok && self) self->ClaimReward(button.get());
                                  // A refused or failed video must not leave the screen frozen.
                                  if (!ok || !self) engine::Time::timeScale = 1;
                                  BlockGameInput(false);
                                });
  // Lifts the block even if the video callback comes late or not at all. It captures nothing, so
  // it does not depend on this screen still existing.
  CallFuncDelay::CallFunc(1, true, [] { BlockGameInput(false); });
  // False can also mean that the video has not finished yet; the reward then arrives through the
  // callback.
  return *rewarded;
}

// The index of the button in the list is its slot; -1 when it is not there. The null test keeps a
// null button from matching an empty entry.
int UIGameWin::SlotOf(const std::vector<engine::Ref<engine::Button>>& list, engine::Button* b) const {
  for (size_t i = 0; i < list.size(); ++i)
    if (b && list[i].get() == b) return static_cast<int>(i);
  return -1;
}

// Slot 0 restores star 2 and slot 1 restores star 3: the mark and hint go, the claim button
// disappears so that the star cannot be claimed twice, and the loops that SetScore stopped play
// again. The listener gets 2 or 3, not the slot index.
void UIGameWin::ClaimReward(engine::Button* btnInvoke) {
  const int slot = SlotOf(m_ListButtonWatchAds, btnInvoke);
  if (slot == 0 || slot == 1) {
    SetActive(slot == 0 ? m_UnQualified2 : m_UnQualified3, false);
    SetActive(slot == 0 ? m_Hint2 : m_Hint3, false);
    SetActive(m_ShadowHint, false);
    btnInvoke->gameObject()->SetActive(false);
    PlayLoop((slot == 0 ? m_AnimWin2 : m_AnimWin3).get(), kAnimHappy);
    PlayLoop((slot == 0 ? m_Star2 : m_Star3).get(), kAnimComplete);
    if (m_OnClaimAdsReward) m_OnClaimAdsReward(slot == 0 ? 2 : 3);
  }
  engine::Time::timeScale = 1;
  SetActive(m_Hint2, false);
  SetActive(m_Hint3, false);
  ++m_TotalScore;
}

// One flag serves both examiner buttons, so each click flips the shared state. With a score of 1
// both hints follow it, whichever button was pressed; with 2 only the hint of the pressed button's
// slot does. The shadow follows the flag in every case.
void UIGameWin::OnClickExaminer(engine::Button* btn) {
  m_StatusHint = !m_StatusHint;
  if (m_TotalScore == 1) {
    SetActive(m_Hint2, m_StatusHint);
    SetActive(m_Hint3, m_StatusHint);
  } else if (m_TotalScore == 2) {
    const int slot = SlotOf(m_ListExaminer, btn);
    if (slot == 0) SetActive(m_Hint2, m_StatusHint);
    if (slot == 1) SetActive(m_Hint3, m_StatusHint);
  }
  SetActive(m_ShadowHint, m_StatusHint);
}

void UIGameWin::DoPauseGame() { engine::Time::timeScale = 0; }
void UIGameWin::DoResumeGame() { engine::Time::timeScale = 1; }

void UIGameWin::Reflect(engine::TypeBuilder<UIGameWin>& t) {
  t.Field("m_UnQualified2", &UIGameWin::m_UnQualified2)
      .Field("m_UnQualified3", &UIGameWin::m_UnQualified3)
      .Field("m_Hint2", &UIGameWin::m_Hint2)
      .Field("m_Hint3", &UIGameWin::m_Hint3)
      .Field("m_ShadowHint", &UIGameWin::m_ShadowHint)
      .Field("m_AnimWin2", &UIGameWin::m_AnimWin2)
      .Field("m_AnimWin3", &UIGameWin::m_AnimWin3)
      .Field("m_Star2", &UIGameWin::m_Star2)
      .Field("m_Star3", &UIGameWin::m_Star3)
      .Field("m_AnimLose2", &UIGameWin::m_AnimLose2)
      .Field("m_AnimLose3", &UIGameWin::m_AnimLose3)
      .Field("m_Examiner2", &UIGameWin::m_Examiner2)
      .Field("m_Examiner3", &UIGameWin::m_Examiner3)
      .Field("m_ListOptionalItemImg", &UIGameWin::m_ListOptionalItemImg)
      .Field("m_ListTxtItemName", &UIGameWin::m_ListTxtItemName)
      .Field("m_ListButtonWatchAds", &UIGameWin::m_ListButtonWatchAds)
      .Field("m_ListExaminer", &UIGameWin::m_ListExaminer)
      .Method("ResetAdBtnState", &UIGameWin::ResetAdBtnState)
      .Method("WatchAdsClaimStar", &UIGameWin::WatchAdsClaimStar)
      .Method("WatchAdsClaimStar1", &UIGameWin::WatchAdsClaimStar1)
      .Method("OnClickExaminer", &UIGameWin::OnClickExaminer)
      .Method("DoPauseGame", &UIGameWin::DoPauseGame)
      .Method("DoResumeGame", &UIGameWin::DoResumeGame);
}

ENGINE_REGISTER(UIGameWin)

}  // namespace game
