#pragma once
// The SDK's advertising service: a kernel service on one object with its ad
// adapters. It picks the active adapters, sets them up, tracks when they are
// ready and decides for every request whether an ad may be shown.
//
// Interstitials: a request passes the first-run countdown, the remote ignore
// list and the validity gates (custom hook, no-ads, open ads, a request in
// progress, the leaving window, the start level, the time gaps, readiness);
// the loading overlay fades in, the first ready adapter shows, and the
// caller's after-ad action runs exactly once: after the close, after a
// fallback of `timeOutInter` real seconds without an ad on screen, or at once
// on a refusal. The show is counted and reported when the adapter reports the
// ad really on screen.
//
// Rewarded videos: the reward is granted only on the adapter's reward
// callback, once per request; a video that closes without its reward or
// cannot be shown answers the request's not-rewarded callback instead.
//
// Every request answers and never throws: an exception of an adapter or of a
// caller's action is logged at this boundary.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "sdk/ads/AdsInstance.h"
#include "sdk/analytics/LogParameter.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/Actions.h"
#include "sdk/core/BaseService.h"
#include "sdk/core/SavedValues.h"

namespace sdk {

class LoadingTransition;

class AdsManager : public BaseService {
  ENGINE_OBJECT(AdsManager, BaseService)
 public:
  using ShowInterstitialLog = std::shared_ptr<Pelvo::PelvoLogShowInterstitial>;
  using VideoRewardedLog = std::shared_ptr<Pelvo::PelvoLogVideoRewarded>;

  // ---- editor settings ----
  // Report initialised only once consent is ready.
  bool waitConsentForm = false;
  // Focus-return interstitials apply the start-level gate.
  bool inFocusIntersLevelCondition = true;
  // Seconds of the first-run countdown before any interstitial.
  int countDownFirstTime = 0;
  int testSwitch = 0;  // not read
  // Real seconds after the show call (not counting time with an ad on
  // screen) after which the after-ad action runs without a close report.
  float timeOutInter = 5;

  // ---- callback holders ----
  std::shared_ptr<BaseAction> onReady = std::make_shared<BaseAction>();
  std::shared_ptr<BaseAction> onVideoRewarded = std::make_shared<BaseAction>();
  std::shared_ptr<BooleanAction> onVideoLoaded = std::make_shared<BooleanAction>();
  std::shared_ptr<BaseAction> onPaidAdEvent = std::make_shared<BaseAction>();
  std::shared_ptr<BooleanAction> onBannerShow = std::make_shared<BooleanAction>();
  // Raised with true whenever an interstitial is really on screen.
  std::shared_ptr<BooleanAction> onInterstitialShow = std::make_shared<BooleanAction>();
  bool isVideoReady = false;
  std::function<void(bool)> OnNoAdsUpdate;
  PlayerPrefRemoteString mediation_platform;

  // ---- shared state (read by the adapters) ----
  static inline bool GDPRRequested = false;
  static inline bool showBannerOnLoad = true;
  static inline int AppLeaving = 0;
  static inline bool VideoOpened = false;
  static inline bool OpenAdsOrInterstitialOpened = false;
  static inline bool BannerOpened = false;
  static inline float BannerHeight = 0;
  static inline double _lastTimeShowInters = -999;
  static inline double _lastTimeShowInGameInter = -999;
  static inline double _lastTimeShowOnFocusInter = -999;
  static inline double _lastTimeShowRewardAds = -999;
  static inline bool NotShowBanner = false;
  static inline bool WaitAtt = false;
  static inline std::function<void(bool)> OnInterstitialAdsNotShow;
  static inline bool countingDown = false;
  // Saved integer "NoAds" == 1.
  static bool NoAds();
  static int PlayTimesOrLevel();
  static void SetPlayTimesOrLevel(int v);
  // Back to the start-of-run state of the statics (tests, a fresh run).
  static void ResetStatics();

  // ---- set-up and state ----
  bool Initialized() const override;
  void Register() override;
  bool CalculateWaitConsent() const;
  bool TrueInitialized() const { return m_TrueInitialized; }
  void SetTrueInitialized(bool v) { m_TrueInitialized = v; }
  void ForceConsenReady() { m_ConsentReady = true; }
  bool ValidTimePlayShowAds() const { return m_ValidTimePlayShowAds; }
  float TimeStartVideo() const { return m_TimeStartVideo; }
  float TimeStartInters() const { return m_TimeStartInters; }
  // The active adapters in order, and those that reported in (report order).
  const std::vector<engine::Ref<AdsInstance>>& AdsInstances() const { return _adsInstances; }
  const std::vector<engine::Ref<AdsInstance>>& ReadyAdsInstances() const { return _readyAdsInstances; }
  template <typename T>
  T* Resolve() const {
    auto it = _screenContainer.find(&T::StaticType());
    return it == _screenContainer.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  void AddOnVideoLoaded(std::function<void(bool)> action);
  static bool IsAdsOpened();
  static void FakeLastTimeShowBanner();
  void test();

  // ---- no-ads switch ----
  virtual bool IsNoAds();
  virtual void EnableNoAds();
  void DisableNoAds();
  void CheckNoAds();

  // ---- interstitials ----
  // True when an ad is being shown (the action runs after it); false when
  // refused (the action has then already run).
  bool ShowInterstitial(ShowInterstitialLog log, bool isOnFocus, bool conditionLevel,
                        std::function<void()> actionAfterAds, int loadingIndex);
  bool ShowInterstitial(const std::string& placementName, bool isOnFocus, int level,
                        const std::vector<LogParameter>& logs);
  // The validity gates; the adapter that would show, or null.
  AdsInstance* IsInterstitialAdsValid(int level, bool conditionLevel, bool isOnFocus);
  // Every refusal rule of a request with this placement (first-run
  // countdown and ignore list included): whether it would show now.
  bool IsInterstitialAllowed(const std::string& placement, int level, bool conditionLevel, bool isOnFocus);
  bool IsInterstitialAdsReady();
  bool IsIntersShowing();
  // A full-screen ad is closed: runs the current request's after-ad action
  // (once per request).
  void StartCallbackInter();
  // An interstitial is really on screen: the show is counted and reported.
  void OnInterstitialDisplayed();
  void EnableTestAdsThenClearAds();
  void ShowAdsIds();
  void ShowDebugInspector();

  // ---- rewarded ----
  // rewardedAction runs on the adapter's reward callback, once; notRewarded
  // runs once when the request ends without the reward (no video ready, the
  // video could not be shown or closed early). True when a video is shown.
  bool ShowVideoAds(std::function<void()> rewardedAction, VideoRewardedLog log,
                    std::function<void()> notRewarded = {});
  bool ShowVideoAds(std::function<void()> rewardedAction, const std::string& placementName,
                    const std::vector<LogParameter>& logs);
  bool IsVideoAdsReady();
  bool IsVideoShowing();
  // The adapter reports a rewarded video closed or not shown.
  void OnVideoAdsEnded(bool failedToShow);

  // ---- banners, MREC, collapsible, native ----
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void CheckShowBanner();
  void StartEnableBanner();
  void RequestBannerForce();
  bool IsBannerShowing();
  void SwitchBanner(bool toNative);
  void HideNative();
  void HideNativeBanner();
  void ShowNativeBanner();
  void ShowMrecBanner();
  void HideMrecBanner();
  bool IsMrecBannerReady();
  void ShowCollapsibleBanner();
  void HideCollapsibleBanner();
  bool IsCollapsibleBannerReady();
  INativeAd* GetNativeAd();
  bool IsNativeAdReady();
  void HideNativeAd();

  // ---- app-open and leaving window ----
  // True when an adapter showed an app-open ad.
  bool ShowAppOpenAds();
  bool IsAppOpenAdsReady();
  void ResetTimeShowOnFocusInter();
  bool LeavingCountdownRunning() const { return m_CountdownRunning; }
  void LoadGdpr();
  static void AskAtt();
  engine::Routine ClearVideoOpenedLater();
  engine::Routine ClearOpenAdsLater();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool pauseStatus) override;

  static void Reflect(engine::TypeBuilder<AdsManager>& t);

 protected:
  virtual bool CustomValid() { return true; }
  virtual void SetRewardedLogName(const VideoRewardedLog& log);
  virtual bool OnApplicationFocusValid() { return true; }

 private:
  struct InterRequest;
  struct RewardRequest;
  struct PendingShow {
    ShowInterstitialLog log;
    bool isOnFocus = false;
  };

  std::vector<engine::Ref<AdsInstance>> ChooseAdapters();
  engine::Routine SetupAdapters();
  void CheckInitialized(int index);
  engine::Routine FirstRunCountdown();
  bool IgnoredByRemote(const std::string& placement, bool log);
  bool CheckConditionTimeGap(int level, bool isOnFocus);
  AdsInstance* GetInterstitialAds();
  LoadingTransition* Overlay();
  engine::Routine OverlayPath(std::shared_ptr<InterRequest> request, engine::Ref<AdsInstance> source, int loadingIndex);
  engine::Routine Fallback(std::shared_ptr<InterRequest> request);
  void ShowInters(const std::shared_ptr<InterRequest>& request, AdsInstance* source);
  engine::Routine AfterAd(std::shared_ptr<InterRequest> request);
  bool FullScreenAdShowing();
  void OnVideoRewardedHandler();
  void OnVideoLoadedHandler(bool loaded);
  void StartLeavingCountdown();
  engine::Routine LeavingCountdown();
  engine::Routine FocusInterstitialLater();
  void FocusReturnInterstitial();
  // Calls fn for each ready adapter; an adapter that throws is logged and
  // the others still get the call.
  template <typename F>
  void ForEachReady(const char* what, F&& fn);
  template <typename F>
  AdsInstance* FirstReady(const char* what, F&& ready);
  template <typename F>
  bool AnyReady(const char* what, F&& query);

  bool m_ConsentReady = false;
  bool m_TrueInitialized = false;
  bool m_ValidTimePlayShowAds = false;
  float m_TimeStartVideo = 0;
  float m_TimeStartInters = 0;
  double _lastTimeFailed = 0;
  std::vector<engine::Ref<AdsInstance>> _adsInstances;
  std::vector<engine::Ref<AdsInstance>> _readyAdsInstances;
  std::map<const engine::TypeInfo*, engine::Ref<AdsInstance>> _screenContainer;
  std::shared_ptr<IntAction> _onAnAdsInstanceInitialized = std::make_shared<IntAction>();
  PlayerPrefInt showInterCount{"PELVO_INTER_COUNT"};
  // The current interstitial request; the after-ad routine of the last one.
  std::shared_ptr<InterRequest> m_Inter;
  bool m_CallbackStarted = false;
  std::shared_ptr<PendingShow> m_PendingShow;
  std::shared_ptr<RewardRequest> m_Reward;
  bool m_CountdownRunning = false;
  // Focus bookkeeping.
  bool m_OutRecorded = false;         // a focus loss or pause since the last return
  bool m_FocusLossRecorded = false;   // a focus loss since the last return
  double _applicationOutTime = 0;     // real time
  std::chrono::system_clock::time_point _lastOutFocusTime{};
  float m_TimeScaleAtFocusLoss = 1;
  std::vector<engine::DelegateHandle> m_Handles;
  engine::DelegateHandle m_BannerStart;
};

}  // namespace sdk
