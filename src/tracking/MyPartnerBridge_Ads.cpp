/*
 * Shows and hides ads through the AdsManager, which is resolved from the SDK kernel anew on each
 * call and checked for null. The show methods that take a callback wrap it in Once, so that
 * competing paths (the ad ending, no ad ready, an exception) can all answer and the caller hears
 * at most one. Interstitials and rewarded videos carry a log record filled from MyPartnerSDKBridge
 * when the ad is requested. Guarded keeps exceptions from the banner and app-open calls away from
 * the game.
 */
#include "tracking/MyPartnerBridge_Ads.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/Kernel.h"
#include "tracking/KravelAdsManager.h"
#include "tracking/MyPartnerBridge_Tracking.h"

namespace tracking {

using sdk::AdsManager;

namespace {

void ReportError(const char* what, const std::exception* e) {
  engine::Debug::LogError(std::string("MyPartnerBridge_Ads: ") + what + " failed" +
                          (e ? std::string(": ") + e->what() : std::string()));
}

template <typename... A>
std::function<void(A...)> Once(std::function<void(A...)> fn, const char* what) {
  // The flag is shared because std::function copies its target; with a plain captured bool each
  // copy could run fn once. It is set before fn runs, so a nested call, or one after an exception,
  // does nothing. It is not synchronised, so the copies must not be called from several threads at
  // once.
  auto done = std::make_shared<bool>(false);
  return [fn = std::move(fn), done, what](A... args) {
    if (*done) return;
    *done = true;
    if (!fn) return;
    try {
      fn(args...);
    } catch (const std::exception& e) {
      ReportError(what, &e);
    } catch (...) {
      ReportError(what, nullptr);
    }
  };
}

template <typename F>
void Guarded(const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportError(what, &e);
  } catch (...) {
    ReportError(what, nullptr);
  }
}

}  // namespace

AdsManager* MyPartnerBridge_Ads::Manager() { return sdk::Kernel::Resolve<AdsManager>(); }

bool MyPartnerBridge_Ads::IsInterstitialReady() {
  auto* m = Manager();
  return m && m->IsInterstitialAdsReady();
}

bool MyPartnerBridge_Ads::IsInterstitialValid(bool isOnFocus, const std::optional<std::string>& placement) {
  auto* m = Manager();
  if (!m || !m->IsInterstitialAdsReady()) return false;
  int level = MyPartnerSDKBridge::GetCurrentLevel();
  if (!m->ValidTimePlayShowAds()) return false;
  // A given placement is judged by its own rule; without one, a non-null answer from the manager
  // counts as valid.
  if (placement) return m->IsInterstitialAllowed(*placement, level, true, isOnFocus);
  return m->IsInterstitialAdsValid(level, true, isOnFocus) != nullptr;
}

void MyPartnerBridge_Ads::ShowAd_Interstitial(const std::string& placement, std::function<void()> action,
                                              bool showAdsBreak, int loadingIndex) {
  auto done = Once<>(std::move(action), "the interstitial's action");
  try {
    AdsManager* m = Manager();
    if (!m || !m->IsInterstitialAdsReady()) {
      done();
      return;
    }
    // The lambdas below can run after this method has returned, so they hold a Ref and test it
    // before use.
    engine::Ref<AdsManager> manager(m);
    // Counted once, when the manager reports this request's ad on screen.
    auto counted = std::make_shared<bool>(false);
    auto handle = std::make_shared<engine::DelegateHandle>();
    *handle = m->onInterstitialShow->Action.Add([counted](bool shown) {
      if (!shown || *counted) return;
      *counted = true;
      MyPartnerSDKBridge::IncreaseCountNumberAdShow_Inter();
    });
    // The listener is removed before the caller's action runs, so an interstitial started by that
    // action is not counted by this request's listener.
    auto after = [manager, handle, done] {
      if (manager) manager->onInterstitialShow->Action.Remove(*handle);
      done();
    };
    auto log = std::make_shared<sdk::Pelvo::PelvoLogShowInterstitial>();
    log->location = MyPartnerSDKBridge::GetCurrentLocation();
    log->screen = MyPartnerSDKBridge::GetCurrentScreen();
    log->level = MyPartnerSDKBridge::GetCurrentLevel();
    log->placement = placement;
    auto* retriever = sdk::Kernel::ParameterValueRetriever();
    log->mode = retriever ? retriever->Mode() : std::string("classic");
    std::function<void()> show = [manager, log, after, loadingIndex] {
      if (!manager) {
        after();
        return;
      }
      manager->ShowInterstitial(log, false, true, after, loadingIndex);
    };
    if (!showAdsBreak) {
      show();
    } else if (KravelAdsManager::showAdBreak) {
      // Once keeps a popup that calls back twice from asking for two ads.
      KravelAdsManager::showAdBreak(Once<>(show, "the interstitial after its ad break"));
    } else {
      engine::Debug::Log("MyPartnerBridge_Ads: no ad-break popup; the interstitial is asked for at once");
      show();
    }
  } catch (const std::exception& e) {
    ReportError("ShowAd_Interstitial", &e);
    // Has no effect if the action already ran; otherwise the game can go on after the failure.
    done();
  }
}

bool MyPartnerBridge_Ads::IsAppOpenReady() {
  auto* m = Manager();
  return m && m->IsAppOpenAdsReady();
}

void MyPartnerBridge_Ads::ShowAd_AppOpen(const std::string& /*screen*/, std::function<void()> action) {
  auto done = Once<>(std::move(action), "the app-open action");
  Guarded("ShowAd_AppOpen", [] {
    AdsManager* m = Manager();
    if (m && m->IsAppOpenAdsReady()) {
      if (m->ShowAppOpenAds()) MyPartnerSDKBridge::IncreaseCountNumberAdShow_AppOpen();
    } else {
      engine::Debug::Log("App Open Ad not ready");
    }
  });
  // Runs when the attempt returns, whether an ad was shown, none was ready or the call threw; no
  // signal that the ad has closed is awaited.
  done();
}

bool MyPartnerBridge_Ads::IsRewardedVideoReady() {
  auto* m = Manager();
  return m && m->IsVideoAdsReady();
}

void MyPartnerBridge_Ads::ShowAd_RewardedVideo(const std::string& item_id, const std::string& item_type,
                                               const std::string& placement, std::function<void(bool)> rewardAction) {
  auto answer = Once<bool>(std::move(rewardAction), "the rewarded answer");
  try {
    AdsManager* m = Manager();
    if (m && m->IsVideoAdsReady()) {
      auto log = std::make_shared<sdk::Pelvo::PelvoLogVideoRewarded>();
      log->mode = MyPartnerSDKBridge::GetCurrentGameMode();
      log->level = MyPartnerSDKBridge::GetCurrentLevel();
      log->location = MyPartnerSDKBridge::GetCurrentLocation();
      log->screen = MyPartnerSDKBridge::GetCurrentScreen();
      log->placement = placement;
      log->item_type = item_type;
      log->item_id = item_id;
      MyPartnerSDKBridge::IncreaseCountNumberAdShow_RewardedVideo();
      // The manager reports the watched video to attribution with the item.
      m->ShowVideoAds([answer] { answer(true); }, log, [answer] { answer(false); });
      // Skips the answer(false) at the end: falling through would use up the single answer before
      // the video's result is known, and a later true would be ignored.
      return;
    }
    KravelAdsManager::ShowToast("No videos available!", 2);
  } catch (const std::exception& e) {
    ReportError("ShowAd_RewardedVideo", &e);
  }
  // Reached when no video is ready or an exception was caught; if the manager has already
  // answered, this changes nothing.
  answer(false);
}

void MyPartnerBridge_Ads::ShowAd_Banner() {
  Guarded("ShowAd_Banner", [] {
    if (auto* m = Manager()) m->ShowBanner();
  });
}
void MyPartnerBridge_Ads::HideAd_Banner() {
  Guarded("HideAd_Banner", [] {
    if (auto* m = Manager()) m->HideBanner();
  });
}
void MyPartnerBridge_Ads::ShowAd_MRECBanner() {
  Guarded("ShowAd_MRECBanner", [] {
    if (auto* m = Manager()) m->ShowMrecBanner();
  });
}
void MyPartnerBridge_Ads::HideAd_MRECBanner() {
  Guarded("HideAd_MRECBanner", [] {
    if (auto* m = Manager()) m->HideMrecBanner();
  });
}

void MyPartnerBridge_Ads::AddRewardedVideoLoadedEvent(std::function<void(bool)> onLoaded) {
  // Without a manager the callback is dropped, not queued, so it must be registered once the
  // manager exists. It is not wrapped in Once, so it can run for more than one load.
  if (auto* m = Manager()) m->AddOnVideoLoaded(std::move(onLoaded));
}

}  // namespace tracking
