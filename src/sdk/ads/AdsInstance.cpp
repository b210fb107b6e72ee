/*
 * Shared half of the ad adapters, with two adapters that serve no ads. SetupAction stores the
 * manager's callback holders, through which later events are raised; the Initialized and
 * ConsentReady flags together gate the initialised event. Full-screen ads freeze the game through
 * the AdPause state that the adapters share, and closing restores the time scale before the
 * manager's after-ad action runs. The two placeholder adapters set both flags during set-up and so
 * report themselves initialised inside that call.
 */
#include "sdk/ads/AdsInstance.h"

#include <iostream>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "sdk/ads/AdDurationTracker.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/RemoteConfigHelper.h"

namespace sdk {

// ---- AdsInstance ----

bool AdsInstance::LoadNative() { return RemoteConfigHelper::GetValueBoolean(RemoteConfigKey::load_native_ads, false); }
bool AdsInstance::LoadMrec() { return RemoteConfigHelper::GetValueBoolean(RemoteConfigKey::load_mrec_ads, false); }
bool AdsInstance::LoadCollapsible() {
  return RemoteConfigHelper::GetValueBoolean(RemoteConfigKey::load_collapsible_ads, false);
}

// Replaces the default holders made with the object; any of them may be null afterwards, so each
// use tests first. It must run before an event is raised, or the event goes to the defaults
// instead of the manager's holders.
void AdsInstance::SetupAction(int index, std::shared_ptr<IntAction> onInitialized,
                              std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                              std::shared_ptr<BaseAction> onVideoAdsRewarded, std::shared_ptr<BooleanAction> bannerShowed,
                              bool bannerShow, std::shared_ptr<BaseAction> onPaidAd) {
  adDurationTracker = &AdDurationTracker::Instance();
  _index = index;
  InitializedEvent = std::move(onInitialized);
  VideoLoaded = std::move(onVideoAdsLoaded);
  VideoRewarded = std::move(onVideoAdsRewarded);
  OnBannerShow = std::move(bannerShowed);
  OnPaidAd = std::move(onPaidAd);
  showBanner = bannerShow;
}

bool AdsInstance::SwitchNativeBanner(bool toNative) {
  if (toNative == isNative) return false;
  if (toNative) {
    // Tested before anything is hidden, so the ordinary banner stays up when no native one can
    // take its place.
    if (!IsNativeReady()) return false;
    HideBanner();
    ShowNativeBanner();
    isNative = true;
  } else {
    isNative = false;
    HideNativeBanner();
    ShowBanner();
  }
  return true;
}

AdsManager* AdsInstance::Manager() const {
  // The kernel's manager wins; the one on the same object serves only as a fallback, and null is
  // possible, which callers test.
  if (auto* m = Kernel::Resolve<AdsManager>()) return m;
  return GetComponent<AdsManager>();
}

void AdsInstance::OnAdsShowed() {
  // Only the first ad stores the scale: with the game at 0.5, a second ad before the close finds
  // active set and keeps 0.5 instead of storing the 0 already in force, which would leave the game
  // frozen.
  if (!AdPause::active) {
    AdPause::active = true;
    AdPause::scaleBefore = engine::Time::timeScale;
  }
  engine::Time::timeScale = 0;
}

void AdsInstance::OnAdsClosed() {
  if (AdPause::active) {
    AdPause::active = false;
    engine::Time::timeScale = AdPause::scaleBefore;
  }
  if (auto* m = Manager()) m->StartCallbackInter();
}

void AdsInstance::ResetTimeShowOnFocusInter() {
  if (auto* m = Manager()) m->ResetTimeShowOnFocusInter();
}

void AdsInstance::OnInterstitialDisplayed() {
  if (auto* m = Manager()) m->OnInterstitialDisplayed();
}

void AdsInstance::OnVideoAdsEnded(bool failedToShow) {
  if (auto* m = Manager()) m->OnVideoAdsEnded(failedToShow);
}

void AdsInstance::CheckInitialized() {
  // Nothing remembers that the event was raised, so each call with both flags set raises it again.
  if (m_Initialized && m_ConsentReady && InitializedEvent) InitializedEvent->Invoke(_index);
}

std::string AdsInstance::GetLast(const std::string& source, int tailLength) {
  // A negative length is ruled out before the cast, which would turn it into a huge number;
  // "abcdef" with 4 gives "cdef", and with 7 gives an empty string.
  if (tailLength < 0 || source.size() < static_cast<size_t>(tailLength)) return "";
  return source.substr(source.size() - static_cast<size_t>(tailLength));
}

void AdsInstance::Reflect(engine::TypeBuilder<AdsInstance>& t) {
  t.Field("testAds", &AdsInstance::testAds).Field("isDefault", &AdsInstance::isDefault);
}

// ---- AdsInstanceAdmob ----

void AdsInstanceAdmob::SetupAction(int index, std::shared_ptr<IntAction> onInitialized,
                                   std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                                   std::shared_ptr<BaseAction> onVideoAdsRewarded,
                                   std::shared_ptr<BooleanAction> bannerShowed, bool bannerShow,
                                   std::shared_ptr<BaseAction> /*onPaidAd*/) {
  // The holders must be in place before the events below; OnPaidAd becomes null here, as the
  // caller's is not passed on.
  AdsInstance::SetupAction(index, std::move(onInitialized), std::move(onVideoAdsLoaded), std::move(onVideoAdsRewarded),
                           std::move(bannerShowed), bannerShow, nullptr);
  if (VideoLoaded) VideoLoaded->Invoke(true);
  SetConsentReady(true);
  SetInitialized(true);
  CheckInitialized();
}

void AdsInstanceAdmob::ShowVideoAds() {
  if (VideoRewarded) VideoRewarded->Invoke();
  std::cout << "Dummy : ShowVideoAds" << std::endl;
}

void AdsInstanceAdmob::LoadVideoAds() {
  if (VideoLoaded) VideoLoaded->Invoke(true);
}

void AdsInstanceAdmob::RequestNewAds() {
  if (VideoLoaded) VideoLoaded->Invoke(true);
}

void AdsInstanceAdmob::Reflect(engine::TypeBuilder<AdsInstanceAdmob>& t) {
  t.Field("loadGDPR", &AdsInstanceAdmob::loadGDPR)
      .Field("androidAppId", &AdsInstanceAdmob::androidAppId)
      .Field("iosAppId", &AdsInstanceAdmob::iosAppId)
      .Field("testDeviceIds", &AdsInstanceAdmob::testDeviceIds)
      .Field("bannerId", &AdsInstanceAdmob::bannerId)
      .Field("interstitialId", &AdsInstanceAdmob::interstitialId)
      .Field("videoId", &AdsInstanceAdmob::videoId)
      .Field("openId", &AdsInstanceAdmob::openId)
      .Field("bannerId_ios", &AdsInstanceAdmob::bannerId_ios)
      .Field("interstitialId_ios", &AdsInstanceAdmob::interstitialId_ios)
      .Field("videoId_ios", &AdsInstanceAdmob::videoId_ios)
      .Field("openId_ios", &AdsInstanceAdmob::openId_ios);
}

// ---- AdsInstanceIronSource ----

void AdsInstanceIronSource::SetupAction(int index, std::shared_ptr<IntAction> onInitialized,
                                        std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                                        std::shared_ptr<BaseAction> onVideoAdsRewarded,
                                        std::shared_ptr<BooleanAction> bannerShowed, bool bannerShow,
                                        std::shared_ptr<BaseAction> onPaidAd) {
  SetConsentReady(true);
  SetInitialized(true);
  AdsInstance::SetupAction(index, std::move(onInitialized), std::move(onVideoAdsLoaded), std::move(onVideoAdsRewarded),
                           std::move(bannerShowed), bannerShow, std::move(onPaidAd));
  // Comes after the base set-up, as it needs the stored event and _index; the flags may be set
  // earlier because the base leaves them alone.
  CheckInitialized();
}

bool AdsInstanceIronSource::IsRemoteActive() {
  return RemoteConfigHelper::GetValueString(RemoteConfigKey::mediation_platform, true) == "iron_source";
}

void AdsInstanceIronSource::Reflect(engine::TypeBuilder<AdsInstanceIronSource>& t) {
  t.Field("sdkKey", &AdsInstanceIronSource::sdkKey);
}

ENGINE_REGISTER(AdsInstance)
ENGINE_REGISTER(PlaceholderAdsInstance)
ENGINE_REGISTER(AdsInstanceAdmob)
ENGINE_REGISTER(AdsInstanceIronSource)

}  // namespace sdk
