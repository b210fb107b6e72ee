/*
 * Unlocks an extra through a rewarded video. A press pauses the game and enters ShowAdsOption,
 * which raises the input blocker and requests the video; the outcome comes back in a callback that
 * unlocks when earned, then resumes the game, informs the caller and lowers the blocker. SceneGame
 * may be absent, in which case the pause, resume and blocker calls do nothing.
 */
#include "sequence/OptionalAdsNoTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "foundation/utils/CallFuncDelay.h"
#include "sequence/SceneGame.h"
#include "tracking/KravelAdsManager.h"

namespace game {

namespace {
void ShowBlocker(bool on) {
  if (SceneGame::instance) SceneGame::instance->ShowBlockInteractor(on);
}
}  // namespace

void OptionalAdsNoTween::OnMouseDown() {
  if (m_HadWatchAds)
    if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(false);
  DoPauseGame();
  ShowAdsOption({});
}

void OptionalAdsNoTween::ShowAdsOption(std::function<void(bool)> callback) {
  ShowBlocker(true);
  // The outcome may arrive after this component is gone, so the callback holds a reference it can
  // test instead of a bare this.
  engine::Ref<OptionalAdsNoTween> self = this;
  RequestRewardedVideo(GetName(), [self, callback](bool earned) {
    if (!self) return;
    if (earned) self->OnWatchSuccess();
    self->DoResumeGame();
    if (callback) callback(earned);
    ShowBlocker(false);
  });
  // A delayed call lowers the blocker as well, so that does not depend on the video's callback
  // alone.
  CallFuncDelay::CallFunc(1, true, [] { ShowBlocker(false); });
}

// An override can replace the video request; it has to call reward with the outcome, since the
// resume happens there.
void OptionalAdsNoTween::RequestRewardedVideo(const std::string& placement, std::function<void(bool)> reward) {
  tracking::KravelAdsManager::ShowAd_RewardedVideo("choose_option", "option_ingame", placement, std::move(reward));
}

void OptionalAdsNoTween::OnWatchSuccess() {
  // Set before the report, so code reached through the gate already sees the extra as unlocked.
  m_HadWatchAds = true;
  if (NeedTween) {
    auto report = NeedTween;
    report(false);
  }
  if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(false);
  if (m_IconAds) m_IconAds->SetActive(false);
  StartActions(m_ListTweenOnDone);
}

void OptionalAdsNoTween::OnWatchAds() { ShowAdsOption({}); }

void OptionalAdsNoTween::DoPauseGame() {
  if (SceneGame::instance) SceneGame::instance->DoPauseGame();
}

void OptionalAdsNoTween::DoResumeGame() {
  if (SceneGame::instance) SceneGame::instance->DoResumeGame();
}

void OptionalAdsNoTween::Reflect(engine::TypeBuilder<OptionalAdsNoTween>& t) {
  t.Field("m_HadWatchAds", &OptionalAdsNoTween::m_HadWatchAds)
      .Field("m_ListTweenOnDone", &OptionalAdsNoTween::m_ListTweenOnDone)
      .Field("m_ImageOptionIngredient", &OptionalAdsNoTween::m_ImageOptionIngredient)
      .Field("m_IconAds", &OptionalAdsNoTween::m_IconAds)
      .Field("m_ItemName", &OptionalAdsNoTween::m_ItemName)
      .Method("OnWatchSuccess", &OptionalAdsNoTween::OnWatchSuccess)
      .Method("OnWatchAds", &OptionalAdsNoTween::OnWatchAds)
      .Method("DoPauseGame", &OptionalAdsNoTween::DoPauseGame)
      .Method("DoResumeGame", &OptionalAdsNoTween::DoResumeGame);
}

ENGINE_REGISTER(OptionalAdsNoTween)

}  // namespace game
