/*
 * Offers an item that is completed by watching a rewarded video. A press goes through
 * ClickWatchAds, which blocks input and requests the video; an earned reward leads to OnRewarded,
 * which plays the children's tweens, ends the task and hides the object. m_Pending holds off a
 * second request, and m_Ended lets the task end only once.
 */
#include "cooking/ClickAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/physics/BoxCollider2D.h"
#include "foundation/utils/CallFuncDelay.h"
#include "sequence/SceneGame.h"
#include "tracking/KravelAdsManager.h"

namespace game {

namespace {
void ShowBlocker(bool on) {
  if (SceneGame::instance) SceneGame::instance->ShowBlockInteractor(on);
}
}  // namespace

void ClickAds::Start() {
  InteractiveItem::Start();
  m_ListTweenOnDone.clear();
  // The search covers the whole subtree, inactive objects included; the parent test keeps direct
  // children only.
  for (TweenEventModel* a : GetComponentsInChildren<TweenEventModel>(true))
    if (a->gameObject()->ParentObject() == gameObject()) m_ListTweenOnDone.emplace_back(a);
}

void ClickAds::OnMouseDown() {
  if (!ACTIVE || m_Ended || m_Pending) return;
  engine::Ref<ClickAds> self = this;
  ClickWatchAds([self] {
    if (self) self->OnRewarded();
  });
}

void ClickAds::ClickWatchAds(std::function<void()> callback) {
  if (m_Pending) return;
  m_Pending = true;
  ShowBlocker(true);
  engine::Ref<ClickAds> self = this;
  RequestRewardedVideo(m_ItemName, [self, callback](bool earned) {
    // Cleared whether or not the reward was earned, so an unfinished video can be requested again.
    if (self) self->m_Pending = false;
    if (earned && callback) callback();
    ShowBlocker(false);
  });
  // Lifts the blocker after kBlockerTime even if no reply has come.
  CallFuncDelay::CallFunc(kBlockerTime, true, [] { ShowBlocker(false); });
}

void ClickAds::RequestRewardedVideo(const std::string& placement, std::function<void(bool)> reward) {
  tracking::KravelAdsManager::ShowAd_RewardedVideo("option_object", "option_ingame", placement, std::move(reward));
}

void ClickAds::PlayTween() { StartActions(m_ListTweenOnDone); }

void ClickAds::OnRewarded() {
  if (m_Ended) return;
  PlayTween();
  OnEndInterativeTask();
  // Presses stop at once, while the object stays visible for kHideDelay so its tweens can be seen.
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  engine::Ref<engine::GameObject> go = gameObject();
  CallFuncDelay::CallFunc(kHideDelay, false, [go] {
    if (go) go->SetActive(false);
  });
}

void ClickAds::OnEndInterativeTask() {
  if (m_Ended) return;
  m_Ended = true;
  InteractiveItem::OnEndInterativeTask();
}

void ClickAds::Reflect(engine::TypeBuilder<ClickAds>& t) {
  t.Field("m_ItemName", &ClickAds::m_ItemName).Field("m_ListTweenOnDone", &ClickAds::m_ListTweenOnDone);
}

ENGINE_REGISTER(ClickAds)

}  // namespace game
