#pragma once
// The ad adapter over the mediation SDK: banner, medium rectangle (MREC),
// interstitial, rewarded video and app-open ad. It starts the SDK, resolves
// the ad unit of each format, loads each format and reloads it after a
// failure with an exponential back-off (2^e seconds of game time, e being the
// failures so far plus one, clamped to 3..8 for interstitial and app-open,
// 3..7 for banner and rewarded; the MREC is not retried), shows ads when the
// manager asks and turns the SDK's events into the contract's callbacks,
// with ad states, durations and revenue reported to analytics.
//
// The SDK key and the ad units are per-app settings: fields of the component
// when set, else the vendor settings file. Native banners, native ads and
// collapsible banners are not served.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "platform/MaxSdk.h"
#include "sdk/ads/AdsInstance.h"
#include "sdk/analytics/AnalyticsNames.h"
#include "sdk/core/RemoteConfigKey.h"
#include "sdk/core/SavedValues.h"

namespace sdk {

class AdsInstanceMaxLovin : public AdsInstance {
  ENGINE_OBJECT(AdsInstanceMaxLovin, AdsInstance)
 public:
  // The stand-in's test units (there is no test MREC).
  static constexpr const char* TestBannerId = "TEST_BANNER";
  static constexpr const char* TestInterstitialId = "TEST_INTERSTITIAL";
  static constexpr const char* TestVideoId = "TEST_REWARDED";
  static constexpr const char* TestOpenId = "TEST_APP_OPEN";
  static constexpr const char* TestNativeBannerId = "TEST_BANNER";
  static constexpr const char* TestMrecBannerId = "";

  std::vector<std::string> testDeviceIds;
  std::string lastBannerId;
  std::string sdkKey;
  std::string bannerId, bannerId_ios, interstitialId, interstitialId_ios, videoId, videoId_ios, openId, openId_ios,
      mrecBannerId, mrecBannerId_ios, nativeBannerId, nativeBannerId_ios;
  bool setBannerBgr = false;
  bool waitMaxPolicy = false;
  bool showDebugger = false;
  bool test = false;
  float mrecPosX = 0, mrecPosY = 0;
  platform::AdViewPosition mrecPos = platform::AdViewPosition::BottomCenter;

  // Network names of the last loaded ad of each format.
  std::string bannerAdapter, mrecAdapter, interstitialAdapter, rewardedAdapter, openAppAdapter, nativeAdapter;

  AdsState bannerState() const { return _bannerState; }
  AdsState mrecBannerState() const { return _mrecBannerState; }
  AdsState intersState() const { return _intersState; }
  AdsState videoState() const { return _videoState; }
  AdsState appOpenAdsState() const { return _appOpenAdsState; }
  int retryBannerAttempt() const { return _retryBannerAttempt; }
  int retryRewardAttempt() const { return _retryRewardAttempt; }
  int retryIntersAttempt() const { return retryIntersAttempt_; }
  int retryOpenAppAdsAttempt() const { return retryOpenAppAdsAttempt_; }

  // Seconds before the next request after a failure with `attempt` failures
  // counted before it (the counter is then attempt + 1).
  static double RetryDelay(int attempt, int maxExponent);
  // Where an MREC is created: a point (x, y in dp) or the named position.
  struct MrecPlacement {
    bool atPoint = false;
    float x = 0, y = 0;
    platform::AdViewPosition position = platform::AdViewPosition::BottomCenter;
  };
  MrecPlacement MrecPlacementFor(float density, engine::Rect safeArea, int screenHeight, bool tablet) const;

  void SetupAction(int index, std::shared_ptr<IntAction> onInitialized, std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                   std::shared_ptr<BaseAction> onVideoAdsRewarded, std::shared_ptr<BooleanAction> bannerShowed,
                   bool bannerShow, std::shared_ptr<BaseAction> onPaidAd) override;
  void OnTrackingYes(bool value) override;
  void ShowId() override;
  void ShowVideoAds() override;
  void LoadVideoAds() override {}
  bool IsVideoAdsReady() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial(bool isOnFocus) override;
  void CheckShowBanner() override;
  bool BannerIsShowing() override { return _bannerState == AdsState::Showing; }
  bool IntersIsShowing() override { return _intersState == AdsState::Showing; }
  bool VideoIsShowing() override { return _videoState == AdsState::Showing; }
  bool AppOpenIsShowing() override { return _appOpenAdsState == AdsState::Showing; }
  void DestroyBanner() override;
  bool IsInitialized() override { return _initialized; }
  void HideBanner() override;
  void ShowBanner() override;
  void HideNativeBanner() override {}
  void ShowNativeBanner() override {}
  bool IsNativeReady() override { return false; }
  void ShowMrecBanner() override;
  void HideMrecBanner() override;
  bool IsMrecBannerReady() override;
  bool ShowAppOpenAds() override;
  bool IsAppOpenAdsReady() override;
  void ShowCollapsibleBanner() override {}
  void HideCollapsibleBanner() override {}
  bool IsCollapsibleBannerReady() override { return false; }
  bool IsNativeAdReady() override { return false; }
  INativeAd* GetNativeAd() override { return nullptr; }
  void HideNativeAd() override {}
  bool IsRemoteActive() override;
  void RequestNewAds() override;
  void ShowDebugger() override {}
  void DestroyMrecBanner();

  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<AdsInstanceMaxLovin>& t);

 protected:
  virtual std::string BannerId();
  virtual std::string InterstitialId();
  virtual std::string VideoId();
  virtual std::string OpenId();
  virtual std::string MRECBannerId();
  virtual std::string NativeBannerId();

 private:
  struct UnitKeys {
    RemoteConfigKey remote, yim, byLevel;
  };
  std::string ResolveUnit(const char* testUnit, PlayerPrefRemoteString& pref, bool& made, const UnitKeys& keys,
                          const std::string& editorUnit);
  void FillFromSettings();
  void SubscribeEvents();
  void InitializeSdk();
  void OnSdkInitialized();
  // Requests; the delayed forms replace a pending delayed request of the format.
  void RequestBanner();
  void RequestMrecBanner();
  void RequestInterstitial();
  void RequestRewardedAd();
  void RequestOpenAppAds();
  engine::Routine RequestLater(double seconds, void (AdsInstanceMaxLovin::*request)(), const char* logLine);
  void RequestAfter(engine::Coroutine& slot, double seconds, void (AdsInstanceMaxLovin::*request)(),
                    const char* logLine = nullptr);
  void PostAdsState(const char* type, const char* state);
  void PostAdDuration(const platform::AdInfo& info);
  void Revenue(const platform::AdInfo& info, const std::string& adapter, AdTypeLog type,
               const std::optional<std::string>& placement);

  // SDK event handlers.
  void OnBannerLoaded(const platform::AdInfo& info);
  void OnBannerFailed(const platform::ErrorInfo& error);
  void OnInterstitialLoaded(const platform::AdInfo& info);
  void OnInterstitialFailed(const platform::ErrorInfo& error);
  void OnInterstitialHidden(const platform::AdInfo& info);
  void OnInterstitialDisplayFailed(const platform::ErrorInfo& error);
  void OnRewardedLoaded(const platform::AdInfo& info);
  void OnRewardedFailed(const platform::ErrorInfo& error);
  void OnRewardedHidden(const platform::AdInfo& info);
  void OnRewardedDisplayFailed(const platform::ErrorInfo& error);
  void OnAppOpenLoaded(const platform::AdInfo& info);
  void OnAppOpenFailed(const platform::ErrorInfo& error);
  void OnAppOpenDisplayed();
  void OnAppOpenHidden();
  void OnAppOpenDisplayFailed(const platform::ErrorInfo& error);

  PlayerPrefRemoteString playerPrefBannerId, playerPrefInterstitialId, playerPrefMrecBannerId, playerPrefOpenId,
      playerPrefRewardedId, playerPrefNativeBannerId;
  bool m_MadeBanner = false, m_MadeInterstitial = false, m_MadeMrec = false, m_MadeOpen = false,
       m_MadeRewarded = false, m_MadeNative = false;

  bool _initialized = false;
  AdsState _bannerState = AdsState::NotStart;
  AdsState _mrecBannerState = AdsState::NotStart;
  AdsState _intersState = AdsState::NotStart;
  AdsState _videoState = AdsState::NotStart;
  AdsState _appOpenAdsState = AdsState::NotStart;
  AdsState _nativeBannerState = AdsState::NotStart;
  double _lastTimeFocus = 0;
  int _retryBannerAttempt = 0;
  engine::Coroutine _requestBanner;
  bool _earned = false;
  int _retryRewardAttempt = 0;
  engine::Coroutine _requestReward;
  int retryIntersAttempt_ = 0;
  engine::Coroutine _requestInterstitial;
  engine::Coroutine _requestMrec;
  int retryOpenAppAdsAttempt_ = 0;
  engine::Coroutine _requestOpenAppAds;
  // The app-open ad standing in for a focus-return interstitial.
  bool m_OpenAsInterstitial = false;
  bool m_Subscribed = false;
  std::vector<std::pair<engine::Delegate<const std::string&, const platform::AdInfo&>*, engine::DelegateHandle>>
      m_InfoHandles;
  std::vector<std::pair<engine::Delegate<const std::string&, const platform::ErrorInfo&>*, engine::DelegateHandle>>
      m_ErrorHandles;
  std::vector<std::pair<engine::Delegate<const std::string&, const platform::ErrorInfo&, const platform::AdInfo&>*,
                        engine::DelegateHandle>>
      m_DisplayFailHandles;
  std::vector<std::pair<engine::Delegate<const std::string&, const platform::Reward&, const platform::AdInfo&>*,
                        engine::DelegateHandle>>
      m_RewardHandles;
  engine::DelegateHandle m_InitHandle;
  std::string m_LastMrecId;
};

}  // namespace sdk
