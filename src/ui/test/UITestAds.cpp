/*
 * Shows whether three ad formats are ready and lets a tester trigger them by hand. The labels are
 * recomputed from KravelAdsManager each time instead of trusting the content of a notice. Updates
 * arrive by bus observers held only while the component is enabled, by a rewarded-video loaded
 * event added in Start, and by delayed rechecks after a click on an ad that was not ready.
 */
#include "ui/test/UITestAds.h"

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "foundation/application/NotificationCenter.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/SimpleLog.h"
#include "tracking/KravelAdsManager.h"
#include "tracking/MyPartnerBridge_Ads.h"

namespace game {

using tracking::KravelAdsManager;

namespace {
// A label that is not assigned is skipped, so a layout may leave out any of the three.
void SetStatus(const engine::Ref<engine::Text>& label, bool ready) {
  if (label) label->text = ready ? "Ready" : "Not ready";
}
// OnEnable and OnDisable both walk this one list, which keeps the added and removed observers
// matched. A new notice belongs here.
constexpr const char* kBusNames[] = {NotificationKey::OnRewardedVideoStateChange,
                                     NotificationKey::OnInterstitialStateChange,
                                     NotificationKey::OnAppOpenStateChange};
}  // namespace

void UITestAds::OnRewardedVideoStateChange() {
  SetStatus(m_LbRewardedAd_Status, KravelAdsManager::IsRewardedVideoReady());
}
void UITestAds::OnInterstitialStateChange() {
  SetStatus(m_LbInterstitialAd_Status, KravelAdsManager::IsInterstitialReady());
}
void UITestAds::OnAppOpenStateChange() { SetStatus(m_LbAppOpenAd_Status, KravelAdsManager::IsAppOpenReady()); }

void UITestAds::RefreshAll() {
  OnRewardedVideoStateChange();
  OnInterstitialStateChange();
  OnAppOpenStateChange();
}

void UITestAds::Start() {
  // This handler is not tied to OnEnable and OnDisable like the bus observers, so it holds a Ref
  // and does nothing once the component is gone. The event's flag is ignored because the label
  // asks for readiness again.
  engine::Ref<UITestAds> self(this);
  tracking::MyPartnerBridge_Ads::AddRewardedVideoLoadedEvent([self](bool) {
    if (self) self->OnRewardedVideoStateChange();
  });
}

void UITestAds::OnEnable() {
  if (auto* bus = NotificationCenter::DefaultCenter())
    for (const char* name : kBusNames) bus->AddObserver(this, name);
  // State changes that came while the panel was disabled were not observed, so all three labels
  // are brought up to date on every enable.
  RefreshAll();
}

void UITestAds::OnDisable() {
  // Reads the stored pointer directly, where OnEnable goes through DefaultCenter(). If no bus is
  // there, there is nothing to unsubscribe from.
  if (auto* bus = NotificationCenter::defaultCenter.get())
    for (const char* name : kBusNames) bus->RemoveObserver(this, name);
}

void UITestAds::OnClick_ShowAppOpen() {
  // A ready ad is shown and the method ends. Otherwise the label is corrected now and checked once
  // more after kRecheckDelay, which gives a load in progress 3 seconds to finish.
  if (KravelAdsManager::IsAppOpenReady()) {
    KravelAdsManager::ShowAd_AppOpen("Test", [] { engine::Debug::Log("Test show App Open callback"); });
    return;
  }
  OnAppOpenStateChange();
  // The panel may be destroyed during the delay, so the delayed call tests the Ref first.
  engine::Ref<UITestAds> self(this);
  CallFuncDelay::CallFunc(kRecheckDelay, true, [self] {
    if (self) self->OnAppOpenStateChange();
  });
}

void UITestAds::OnClick_ShowRewardedVideo() {
  // Unlike the other two formats, this one is requested without a readiness test here; the
  // outcome, true or false, goes only to the log.
  KravelAdsManager::ShowAd_RewardedVideo("Test", "Test", "Test", [](bool result) {
    engine::Debug::Log(std::string("Test rewarded video callback: ") + (result ? "True" : "False"));
  });
}

void UITestAds::OnClick_ShowInterstitial() {
  // Follows the same path as the app-open button: show when ready, else refresh the label now and
  // again after the delay, with a log line added.
  if (KravelAdsManager::IsInterstitialReady()) {
    KravelAdsManager::ShowAd_Interstitial("Test", [] { engine::Debug::Log("Test interstitial callback"); }, false);
    return;
  }
  engine::Debug::Log("Interstitial not ready!");
  OnInterstitialStateChange();
  engine::Ref<UITestAds> self(this);
  CallFuncDelay::CallFunc(kRecheckDelay, true, [self] {
    if (self) self->OnInterstitialStateChange();
  });
}

void UITestAds::OnClick_OpenAdDebugger() {
  SimpleLog::Log("Ad OnClick MaxSDK Debugger");
  KravelAdsManager::ShowDebugInspector();
}

void UITestAds::OnClick_ShowBanner() { KravelAdsManager::ShowAd_Banner(); }
void UITestAds::OnClick_HideBanner() { KravelAdsManager::HideAd_Banner(); }
void UITestAds::OnClick_ShowMRECBanner() { KravelAdsManager::ShowAd_MRECBanner(); }
void UITestAds::OnClick_HideMRECBanner() { KravelAdsManager::HideAd_MRECBanner(); }

void UITestAds::Reflect(engine::TypeBuilder<UITestAds>& t) {
  t.Field("m_LbRewardedAd_Status", &UITestAds::m_LbRewardedAd_Status)
      .Field("m_LbInterstitialAd_Status", &UITestAds::m_LbInterstitialAd_Status)
      .Field("m_LbAppOpenAd_Status", &UITestAds::m_LbAppOpenAd_Status)
      .Method("OnRewardedVideoStateChange", &UITestAds::OnRewardedVideoStateChange)
      .Method("OnInterstitialStateChange", &UITestAds::OnInterstitialStateChange)
      .Method("OnAppOpenStateChange", &UITestAds::OnAppOpenStateChange)
      .Method("OnClick_ShowAppOpen", &UITestAds::OnClick_ShowAppOpen)
      .Method("OnClick_ShowRewardedVideo", &UITestAds::OnClick_ShowRewardedVideo)
      .Method("OnClick_ShowInterstitial", &UITestAds::OnClick_ShowInterstitial)
      .Method("OnClick_OpenAdDebugger", &UITestAds::OnClick_OpenAdDebugger)
      .Method("OnClick_ShowBanner", &UITestAds::OnClick_ShowBanner)
      .Method("OnClick_HideBanner", &UITestAds::OnClick_HideBanner)
      .Method("OnClick_ShowMRECBanner", &UITestAds::OnClick_ShowMRECBanner)
      .Method("OnClick_HideMRECBanner", &UITestAds::OnClick_HideMRECBanner);
}

ENGINE_REGISTER(UITestAds)

}  // namespace game
