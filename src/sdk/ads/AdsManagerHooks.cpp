#include "sdk/ads/AdsManagerHooks.h"

#include <memory>
#include <string>

#include "sdk/ads/AdsManager.h"
#include "sdk/core/FacebookController.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/SdkTestPanels.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

namespace {

// The kernel's ad manager, or null with a line in the SDK log.
AdsManager* Manager(const char* what) {
  if (auto* m = Kernel::Resolve<AdsManager>()) return m;
  UIDebugLog::Log(std::string("no ad manager: ") + what + " is not run", false, LogType::Ads);
  return nullptr;
}

// A hook that calls an ad-manager operation without arguments.
std::function<void()> Forward(const char* what, void (AdsManager::*op)()) {
  return [what, op] {
    if (auto* m = Manager(what)) (m->*op)();
  };
}

void ConnectTestHooks() {
  AdsTestHooks& h = AdsTestHooks::Get();
  h.IsVideoAdsReady = [] {
    auto* m = Kernel::Resolve<AdsManager>();
    return m && m->IsVideoAdsReady();
  };
  h.OnVideoLoaded = [](std::function<void(bool)> handler) -> std::function<void()> {
    auto* m = Manager("OnVideoLoaded");
    if (!m || !handler) return {};
    // The holder is shared: removing stays safe after the manager is gone.
    std::shared_ptr<BooleanAction> holder = m->onVideoLoaded;
    engine::DelegateHandle handle = holder->Action.Add(std::move(handler));
    return [holder, handle] { holder->Action.Remove(handle); };
  };
  h.ShowVideoAds = [](std::function<void()> onReward, std::shared_ptr<Pelvo::PelvoLogVideoRewarded> log) {
    if (auto* m = Manager("ShowVideoAds")) m->ShowVideoAds(std::move(onReward), std::move(log));
  };
  h.ShowBanner = Forward("ShowBanner", &AdsManager::ShowBanner);
  h.HideBanner = Forward("HideBanner", &AdsManager::HideBanner);
  h.SwitchBanner = [](bool native) {
    if (auto* m = Manager("SwitchBanner")) m->SwitchBanner(native);
  };
  h.ShowInterstitial = [](std::shared_ptr<Pelvo::PelvoLogShowInterstitial> log, bool isOnFocus, bool conditionLevel,
                          std::function<void()> actionAfterAds, int loadingIndex) {
    if (auto* m = Manager("ShowInterstitial")) {
      m->ShowInterstitial(std::move(log), isOnFocus, conditionLevel, std::move(actionAfterAds), loadingIndex);
    } else if (actionAfterAds) {
      actionAfterAds();  // refused: the caller's next step still runs
    }
  };
  h.ShowMrecBanner = Forward("ShowMrecBanner", &AdsManager::ShowMrecBanner);
  h.HideMrecBanner = Forward("HideMrecBanner", &AdsManager::HideMrecBanner);
  h.ShowCollapsibleBanner = Forward("ShowCollapsibleBanner", &AdsManager::ShowCollapsibleBanner);
  h.HideCollapsibleBanner = Forward("HideCollapsibleBanner", &AdsManager::HideCollapsibleBanner);
  h.IsNativeAdReady = [] {
    auto* m = Kernel::Resolve<AdsManager>();
    return m && m->IsNativeAdReady();
  };
  h.ShowNativeAd = [](engine::Text* text, engine::Image* icon, engine::GameObject* clickable) {
    auto* m = Manager("ShowNativeAd");
    INativeAd* ad = m ? m->GetNativeAd() : nullptr;
    if (!ad) return false;
    ad->ShowNativeAds(text, icon, clickable);
    return true;
  };
  h.HideNativeAd = Forward("HideNativeAd", &AdsManager::HideNativeAd);
  h.EnableTestAdsThenClearAds = Forward("EnableTestAdsThenClearAds", &AdsManager::EnableTestAdsThenClearAds);
  h.ShowAdsIds = Forward("ShowAdsIds", &AdsManager::ShowAdsIds);
  h.ShowDebugInspector = Forward("ShowDebugInspector", &AdsManager::ShowDebugInspector);
  h.CheckShowBanner = Forward("CheckShowBanner", &AdsManager::CheckShowBanner);
}

}  // namespace

void ConnectAdsManagerHooks() {
  ConnectTestHooks();
  // A login sends the player away: the ad manager refuses interstitials for
  // that many seconds. The window only is set; its countdown starts on the
  // player's return.
  static engine::DelegateHandle leaving;
  FacebookController::AppLeavingRequested.Remove(leaving);
  leaving = FacebookController::AppLeavingRequested.Add([](int seconds) { AdsManager::AppLeaving = seconds; });
}

}  // namespace sdk
