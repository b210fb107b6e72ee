#include "tracking/KravelAdsManager.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "foundation/application/ApplicationConfig.h"
#include "platform/Android.h"
#include "platform/EventLog.h"
#include "platform/MaxSdk.h"
#include "sdk/ads/AdsManager.h"
#include "tracking/MyPartnerBridge_Ads.h"
#include "engine/ui/Mask.h"

namespace tracking {

using game::ApplicationConfig;

namespace {

bool AdsSkipped() { return ApplicationConfig::CHEAT_MODE || ApplicationConfig::SKIP_ADS; }

template <typename F, typename... A>
void Call(const char* what, F& fn, A&&... args) {
  if (!fn) return;
  try {
    fn(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("KravelAdsManager: ") + what + " failed: " + e.what());
  } catch (...) {
    engine::Debug::LogError(std::string("KravelAdsManager: ") + what + " failed");
  }
}

}  // namespace

void KravelAdsManager::ShowLoading(const std::string& text, float seconds) { Call("the loading blocker", showLoading, text, seconds); }
void KravelAdsManager::HideLoading() { Call("hiding the loading blocker", hideLoading); }

void KravelAdsManager::ShowToast(const std::string& text, float seconds) {
  if (showToast)
    Call("the toast", showToast, text, seconds);
  else
    engine::Debug::Log("KravelAdsManager: " + text);
}

void KravelAdsManager::ResetHooks() {
  showLoading = nullptr;
  hideLoading = nullptr;
  showAdBreak = nullptr;
  showToast = nullptr;
}

void KravelAdsManager::ShowAd_Interstitial(const std::string& placement, std::function<void()> action,
                                           bool showAdBreakPopup) {
  if (AdsSkipped() || !MyPartnerBridge_Ads::IsInterstitialValid(false, placement)) {
    Call("the interstitial's action", action);
    return;
  }
  MyPartnerBridge_Ads::ShowAd_Interstitial(
      placement,
      [action] {
        HideLoading();
        Call("the interstitial's action", action);
      },
      showAdBreakPopup, 0);
}

bool KravelAdsManager::IsInterstitialReady() { return MyPartnerBridge_Ads::IsInterstitialReady(); }
bool KravelAdsManager::IsInterstitialValid(bool isOnFocus) { return MyPartnerBridge_Ads::IsInterstitialValid(isOnFocus); }

void KravelAdsManager::ShowAd_AppOpen(const std::string& placement, std::function<void()> action) {
  if (AdsSkipped()) {
    Call("the app-open action", action);
    return;
  }
  ShowLoading("Loading", 1);
  MyPartnerBridge_Ads::ShowAd_AppOpen(placement, [action] {
    HideLoading();
    Call("the app-open action", action);
  });
}

bool KravelAdsManager::IsAppOpenReady() { return MyPartnerBridge_Ads::IsAppOpenReady(); }

void KravelAdsManager::ShowAd_RewardedVideo(const std::string& item_id, const std::string& item_type,
                                            const std::string& placement, std::function<void(bool)> reward) {
  if (AdsSkipped()) {
    Call("the reward", reward, true);
    return;
  }
  ShowLoading("Loading", 1);
  MyPartnerBridge_Ads::ShowAd_RewardedVideo(item_id, item_type, placement, [reward](bool ok) {
    HideLoading();
    Call("the reward", reward, ok);
  });
}

bool KravelAdsManager::IsRewardedVideoReady() { return MyPartnerBridge_Ads::IsRewardedVideoReady(); }

void KravelAdsManager::ShowAd_Banner() {
  if (!AdsSkipped()) MyPartnerBridge_Ads::ShowAd_Banner();
}
void KravelAdsManager::HideAd_Banner() { MyPartnerBridge_Ads::HideAd_Banner(); }
void KravelAdsManager::ShowAd_MRECBanner() {
  if (!AdsSkipped()) MyPartnerBridge_Ads::ShowAd_MRECBanner();
}
void KravelAdsManager::HideAd_MRECBanner() { MyPartnerBridge_Ads::HideAd_MRECBanner(); }

void KravelAdsManager::SetupTestENV() {
  platform::Device::RequestAdvertisingIdentifierAsync(
      [](const std::string& id, bool trackingEnabled, const std::string& error) {
        // The identifier is personal: the log shows only its masked form.
        engine::Debug::Log("AdvertisingId " + platform::Mask(id) + " " + (trackingEnabled ? "True" : "False") + " " +
                           error);
        SetTestDevice(id);
      });
}

void KravelAdsManager::SetTestDevice(const std::string& advertisingId) {
  platform::MaxSdk::SetTestDeviceAdvertisingIdentifiers({advertisingId});
}

void KravelAdsManager::ShowDebugInspector() {
  if (auto* m = MyPartnerBridge_Ads::Manager()) m->ShowDebugInspector();
}

}  // namespace tracking
