/*
 * Connects the ad manager to the MAX SDK for banner, MREC, interstitial, rewarded and app-open
 * ads. Set-up fills in missing ids, subscribes to the SDK's events and starts it; the initialised
 * event then sends the first requests. The full-screen formats loop from there: request, loaded or
 * failed event, show, and a hidden event that leads to the next request, with growing delays after
 * load failures. A banner or MREC, once created, is shown and hidden instead. State fields follow
 * these steps, and static flags of AdsManager are shared with the rest of the ad code.
 */
#include "sdk/ads/AdsInstanceMaxLovin.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "platform/Android.h"
#include "platform/EventLog.h"
#include "platform/VendorSettings.h"
#include "sdk/ads/AdDurationTracker.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/RemoteConfigHelper.h"
#include "sdk/core/UIDebugLog.h"
#include "engine/ui/Mask.h"

namespace platform {
ENGINE_ENUM(AdViewPosition, {AdViewPosition::TopLeft, "TopLeft"}, {AdViewPosition::TopCenter, "TopCenter"},
            {AdViewPosition::TopRight, "TopRight"}, {AdViewPosition::Centered, "Centered"},
            {AdViewPosition::CenterLeft, "CenterLeft"}, {AdViewPosition::CenterRight, "CenterRight"},
            {AdViewPosition::BottomLeft, "BottomLeft"}, {AdViewPosition::BottomCenter, "BottomCenter"},
            {AdViewPosition::BottomRight, "BottomRight"})
}  // namespace platform

namespace sdk {

using platform::AdInfo;
using platform::ErrorInfo;
using platform::MaxSdk;
using platform::MaxSdkCallbacks;
using State = AdsInstance::AdsState;

namespace {

const char* StateName(State s) {
  switch (s) {
    case State::NotStart: return "NotStart";
    case State::Requesting: return "Requesting";
    case State::Failed: return "Failed";
    case State::Loaded: return "Loaded";
    case State::Showing: return "Showing";
    case State::Closed: return "Closed";
    case State::Hidden: return "Hidden";
  }
  return "";
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }
void Log(const std::string& s) { UIDebugLog::Log(s); }
void LogAdsType(const std::string& s) { UIDebugLog::Log(s, false, LogType::Ads); }

// Runs an SDK event handler; an exception stops here.
template <typename F>
void Guarded(const char* what, F&& fn) {
  // The handlers are called from the SDK's events, so an exception must not travel out into the
  // caller; it is logged with the handler's name instead. Whatever the handler had not yet done
  // stays undone, which makes the order of steps inside a handler matter.
  try {
    fn();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("AdsInstanceMaxLovin: ") + what + " failed: " + e.what());
  } catch (...) {
    engine::Debug::LogError(std::string("AdsInstanceMaxLovin: ") + what + " failed");
  }
}

void PostLastScreenView() { std::make_shared<Pelvo::PelvoLogLastScreenView>()->Post(); }

}  // namespace

// The exponent never drops below 3, so attempts 1 and 2 both wait 8 seconds, attempt 3 waits 16
// and attempt 4 waits 32. With maxExponent 7 the wait stops growing at 128 seconds, with 8 at 256.
// maxExponent must be at least 3, as std::clamp needs its lower bound not to exceed the upper.
double AdsInstanceMaxLovin::RetryDelay(int attempt, int maxExponent) {
  int e = std::clamp(attempt + 1, 3, maxExponent);
  return std::pow(2.0, e);
}

// ---- set-up ----

void AdsInstanceMaxLovin::FillFromSettings() {
  // Settings are loaded only when the key or one of these units is empty, and a value already set
  // on the component is not overwritten. An empty testDeviceIds alone does not cause a load; it is
  // filled only when something else was missing.
  std::string* units[] = {&bannerId, &interstitialId, &videoId, &openId, &mrecBannerId, &nativeBannerId};
  bool missing = sdkKey.empty();
  for (auto* u : units) missing = missing || u->empty();
  if (!missing) return;
  platform::VendorSettings v = platform::VendorSettings::Load();
  if (sdkKey.empty()) sdkKey = v.mediationSdkKey;
  const std::pair<std::string*, const char*> byFormat[] = {{&bannerId, "banner"},     {&interstitialId, "interstitial"},
                                                           {&videoId, "rewarded"},    {&openId, "appOpen"},
                                                           {&mrecBannerId, "mrec"},   {&nativeBannerId, "nativeBanner"}};
  for (auto& [field, format] : byFormat)
    if (field->empty()) *field = v.AdUnit(format);
  if (testDeviceIds.empty()) testDeviceIds = v.testDeviceIds;
}

void AdsInstanceMaxLovin::SetupAction(int index, std::shared_ptr<IntAction> onInitialized,
                                      std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                                      std::shared_ptr<BaseAction> onVideoAdsRewarded,
                                      std::shared_ptr<BooleanAction> bannerShowed, bool bannerShow,
                                      std::shared_ptr<BaseAction> onPaidAd) {
  // Runs first because ResolveUnit hands the unit fields over as defaults once, at first use; ids
  // filled in later would not reach them.
  FillFromSettings();
  AdsInstance::SetupAction(index, std::move(onInitialized), std::move(onVideoAdsLoaded), std::move(onVideoAdsRewarded),
                           std::move(bannerShowed), bannerShow, std::move(onPaidAd));
  // Consent counts as settled when the component does not wait for it, or when an earlier run
  // stored the key that OnSdkInitialized writes.
  if (!waitMaxPolicy || engine::PlayerPrefs::HasKey("TRACKING_GDPR_FIREBASE_MAX")) SetConsentReady(true);
  // Every event is subscribed once here, whatever the first request of a
  // format does, so an ad loaded later always has its handlers.
  SubscribeEvents();
  // Last, so that events raised during initialisation already find their handlers and the holders
  // set above.
  InitializeSdk();
}

void AdsInstanceMaxLovin::InitializeSdk() {
  engine::Ref<AdsInstanceMaxLovin> self(this);
  // The handle test keeps a repeated call from adding a second handler, which would send the first
  // requests twice.
  if (!m_InitHandle)
    m_InitHandle = MaxSdkCallbacks::OnSdkInitializedEvent.Add([self](const platform::SdkConfiguration&) {
      if (self) Guarded("the initialised event", [&] { self->OnSdkInitialized(); });
    });
  MaxSdk::SetSdkKey(sdkKey);
  if (!test) {
    MaxSdk::InitializeSdk();
    return;
  }
  // In test mode the SDK starts from the callback, so that the device list is set before
  // initialisation. On a false return it is started directly below, without the test devices.
  bool asked = platform::Device::RequestAdvertisingIdentifierAsync(
      [self](const std::string& id, bool trackingEnabled, const std::string& error) {
        if (!self) return;
        // The identifier is personal: only its masked form is written.
        engine::Debug::Log("querno advertisingId " + platform::Mask(id) + " " + TrueFalse(trackingEnabled) + " " +
                           error);
        std::vector<std::string> devices;
        if (!id.empty()) devices.push_back(id);
        devices.insert(devices.end(), self->testDeviceIds.begin(), self->testDeviceIds.end());
        MaxSdk::SetTestDeviceAdvertisingIdentifiers(devices);
        MaxSdk::InitializeSdk();
      });
  if (!asked) MaxSdk::InitializeSdk();
}

void AdsInstanceMaxLovin::SubscribeEvents() {
  // One subscription until OnDestroy clears the flag; a second would run each handler twice,
  // doubling rewards and revenue reports.
  if (m_Subscribed) return;
  m_Subscribed = true;
  engine::Ref<AdsInstanceMaxLovin> self(this);
  using InfoFn = std::function<void(AdsInstanceMaxLovin&, const AdInfo&)>;
  using ErrorFn = std::function<void(AdsInstanceMaxLovin&, const ErrorInfo&)>;
  // Wraps a handler for one SDK event: the stored function copies self, what and fn, since the
  // helper's own references end with this method, and it skips its work once the component is
  // gone. The delegate's address is kept beside the handle so that OnDestroy can remove it there;
  // the delegate must therefore outlive this component, as the static MaxSdkCallbacks members do.
  auto onInfo = [&](engine::Delegate<const std::string&, const AdInfo&>& d, const char* what, InfoFn fn) {
    m_InfoHandles.emplace_back(&d, d.Add([self, what, fn](const std::string&, const AdInfo& info) {
      if (self) Guarded(what, [&] { fn(*self, info); });
    }));
  };
  auto onError = [&](engine::Delegate<const std::string&, const ErrorInfo&>& d, const char* what, ErrorFn fn) {
    m_ErrorHandles.emplace_back(&d, d.Add([self, what, fn](const std::string&, const ErrorInfo& error) {
      if (self) Guarded(what, [&] { fn(*self, error); });
    }));
  };
  auto onDisplayFailed = [&](platform::MaxAdEvents& e, const char* what, ErrorFn fn) {
    m_DisplayFailHandles.emplace_back(
        &e.OnAdDisplayFailedEvent,
        e.OnAdDisplayFailedEvent.Add([self, what, fn](const std::string&, const ErrorInfo& error, const AdInfo&) {
          if (self) Guarded(what, [&] { fn(*self, error); });
        }));
  };

  auto& banner = MaxSdkCallbacks::Banner;
  onInfo(banner.OnAdLoadedEvent, "banner loaded", [](auto& a, const AdInfo& i) { a.OnBannerLoaded(i); });
  onError(banner.OnAdLoadFailedEvent, "banner load failed", [](auto& a, const ErrorInfo& e) { a.OnBannerFailed(e); });
  onInfo(banner.OnAdClickedEvent, "banner clicked", [](auto& a, const AdInfo&) { a.PostAdsState("banner", "clicked"); });
  onInfo(banner.OnAdRevenuePaidEvent, "banner revenue", [](auto& a, const AdInfo& i) {
    a.PostAdsState("banner", "paid");
    // The adapter name is the one stored by the last load, here and in the other revenue handlers.
    a.Revenue(i, a.bannerAdapter, AdTypeLog::banner, std::string("banner"));
  });

  auto& mrec = MaxSdkCallbacks::MRec;
  onInfo(mrec.OnAdLoadedEvent, "MREC loaded", [](auto& a, const AdInfo& i) {
    a._mrecBannerState = State::Loaded;
    a.mrecAdapter = i.NetworkName;
  });
  onError(mrec.OnAdLoadFailedEvent, "MREC load failed",
          [](auto&, const ErrorInfo& e) { engine::Debug::Log("MrecFailed : " + e.Message); });
  onInfo(mrec.OnAdClickedEvent, "MREC clicked", [](auto&, const AdInfo&) { engine::Debug::Log("MrecClicked"); });
  onInfo(mrec.OnAdRevenuePaidEvent, "MREC revenue", [](auto& a, const AdInfo& i) {
    a.Revenue(i, a.mrecAdapter, AdTypeLog::mrec, std::string("mrec_banner"));
  });

  auto& inter = MaxSdkCallbacks::Interstitial;
  onInfo(inter.OnAdLoadedEvent, "interstitial loaded", [](auto& a, const AdInfo& i) { a.OnInterstitialLoaded(i); });
  onError(inter.OnAdLoadFailedEvent, "interstitial load failed",
          [](auto& a, const ErrorInfo& e) { a.OnInterstitialFailed(e); });
  // The manager hears of an interstitial from this event, not from the show call, so a show that
  // failed is not reported as displayed.
  onInfo(inter.OnAdDisplayedEvent, "interstitial displayed", [](auto& a, const AdInfo&) {
    a._intersState = State::Showing;
    a.OnInterstitialDisplayed();
  });
  onInfo(inter.OnAdClickedEvent, "interstitial clicked", [](auto& a, const AdInfo&) {
    a._intersState = State::Showing;
    AdDurationTracker::Instance().OnUserClickedAd();
  });
  onInfo(inter.OnAdHiddenEvent, "interstitial hidden", [](auto& a, const AdInfo& i) { a.OnInterstitialHidden(i); });
  onDisplayFailed(inter, "interstitial display failed",
                  [](auto& a, const ErrorInfo& e) { a.OnInterstitialDisplayFailed(e); });
  onInfo(inter.OnAdRevenuePaidEvent, "interstitial revenue", [](auto& a, const AdInfo& i) {
    a.PostAdsState("inter", "paid");
    a.Revenue(i, a.interstitialAdapter, AdTypeLog::interstitial, Pelvo::PelvoAnalyticTracker::InterstitialLogName);
  });

  auto& rewarded = MaxSdkCallbacks::Rewarded;
  onInfo(rewarded.OnAdLoadedEvent, "rewarded loaded", [](auto& a, const AdInfo& i) { a.OnRewardedLoaded(i); });
  onError(rewarded.OnAdLoadFailedEvent, "rewarded load failed",
          [](auto& a, const ErrorInfo& e) { a.OnRewardedFailed(e); });
  onInfo(rewarded.OnAdDisplayedEvent, "rewarded displayed",
         [](auto& a, const AdInfo&) { a._videoState = State::Showing; });
  onInfo(rewarded.OnAdClickedEvent, "rewarded clicked",
         [](auto&, const AdInfo&) { AdDurationTracker::Instance().OnUserClickedAd(); });
  // The reward event has its own signature, so it is subscribed without the helpers. It is the one
  // place in this adapter that raises VideoRewarded; closing the video does not.
  m_RewardHandles.emplace_back(
      &rewarded.OnAdReceivedRewardEvent,
      rewarded.OnAdReceivedRewardEvent.Add([self](const std::string&, const platform::Reward&, const AdInfo&) {
        if (!self) return;
        Guarded("the reward", [&] {
          Log("OnAdReceivedRewardEvent");
          if (self->VideoRewarded) self->VideoRewarded->Invoke();
        });
      }));
  onInfo(rewarded.OnAdHiddenEvent, "rewarded hidden", [](auto& a, const AdInfo& i) { a.OnRewardedHidden(i); });
  onDisplayFailed(rewarded, "rewarded display failed",
                  [](auto& a, const ErrorInfo& e) { a.OnRewardedDisplayFailed(e); });
  onInfo(rewarded.OnAdRevenuePaidEvent, "rewarded revenue", [](auto& a, const AdInfo& i) {
    a.Revenue(i, a.rewardedAdapter, AdTypeLog::rewarded, Pelvo::PelvoAnalyticTracker::RewardedLogPlacement);
  });

  auto& open = MaxSdkCallbacks::AppOpen;
  onInfo(open.OnAdLoadedEvent, "app-open loaded", [](auto& a, const AdInfo& i) { a.OnAppOpenLoaded(i); });
  onError(open.OnAdLoadFailedEvent, "app-open load failed", [](auto& a, const ErrorInfo& e) { a.OnAppOpenFailed(e); });
  onInfo(open.OnAdDisplayedEvent, "app-open displayed", [](auto& a, const AdInfo&) { a.OnAppOpenDisplayed(); });
  onInfo(open.OnAdHiddenEvent, "app-open hidden", [](auto& a, const AdInfo&) { a.OnAppOpenHidden(); });
  onDisplayFailed(open, "app-open display failed", [](auto& a, const ErrorInfo& e) { a.OnAppOpenDisplayFailed(e); });
  onInfo(open.OnAdRevenuePaidEvent, "app-open revenue", [](auto& a, const AdInfo& i) {
    a.Revenue(i, a.openAppAdapter, AdTypeLog::app_open, Pelvo::PelvoAnalyticTracker::InterstitialLogName);
  });
}

void AdsInstanceMaxLovin::OnDestroy() {
  // Each handle is removed from the delegate it was added to before the lists are cleared. With
  // the flag and the init handle reset, a later SetupAction would subscribe afresh.
  for (auto& [d, h] : m_InfoHandles) d->Remove(h);
  for (auto& [d, h] : m_ErrorHandles) d->Remove(h);
  for (auto& [d, h] : m_DisplayFailHandles) d->Remove(h);
  for (auto& [d, h] : m_RewardHandles) d->Remove(h);
  if (m_InitHandle) MaxSdkCallbacks::OnSdkInitializedEvent.Remove(m_InitHandle);
  m_InfoHandles.clear();
  m_ErrorHandles.clear();
  m_DisplayFailHandles.clear();
  m_RewardHandles.clear();
  m_InitHandle = {};
  m_Subscribed = false;
}

void AdsInstanceMaxLovin::OnSdkInitialized() {
  // The flag comes first, as RequestBanner and RequestMrecBanner create nothing without it.
  _initialized = true;
  SetInitialized(true);
  // Consent is marked ready here whatever SetupAction decided, so both conditions hold and the
  // event is raised directly, without CheckInitialized.
  SetConsentReady(true);
  if (InitializedEvent) InitializedEvent->Invoke(_index);
  engine::Debug::Log("pelvo max : _initialized");
  RequestBanner();
  RequestAfter(_requestInterstitial, 1, &AdsInstanceMaxLovin::RequestInterstitial);
  RequestAfter(_requestReward, 1, &AdsInstanceMaxLovin::RequestRewardedAd);
  int minOpens = 0;
  std::string minText = RemoteConfigHelper::GetValueString("min_to_show_app_open_ads");
  // An empty, non-numeric or too large text leaves the minimum at 0, while a text such as "5x"
  // gives 5, since only the leading digits are read.
  if (auto r = std::from_chars(minText.data(), minText.data() + minText.size(), minOpens); r.ec != std::errc())
    minOpens = 0;
  // The comparison is strict: with a minimum of 3 the stored count must be at least 4 before an
  // app-open ad is requested.
  if (!OpenId().empty() && RemoteConfigHelper::GetValueBoolean(RemoteConfigKey::show_app_open_ads, false) &&
      minOpens < engine::PlayerPrefs::GetInt("PELVO_APP_OPEN_COUNT", 0))
    RequestAfter(_requestOpenAppAds, 0.2, &AdsInstanceMaxLovin::RequestOpenAppAds);
  if (!MRECBannerId().empty())
    RequestAfter(_requestMrec, 1, &AdsInstanceMaxLovin::RequestMrecBanner, "IeRequestMrecBanner");
  // The key is written on the first initialisation, so this block is skipped as long as the stored
  // preferences survive, and the next run's SetupAction can mark consent ready at once.
  if (!engine::PlayerPrefs::HasKey("TRACKING_GDPR_FIREBASE_MAX")) {
    engine::PlayerPrefs::SetInt("TRACKING_GDPR_FIREBASE_MAX", 1);
    // The lambda must capture nothing: its closure is a temporary that is gone when this statement
    // ends, while the coroutine still waits its 3 seconds. Consent is read after the wait, so the
    // report gives the answer as it stands then.
    if (gameObject()->activeInHierarchy())
      StartCoroutine([]() -> engine::Routine {
        co_await engine::Seconds{3};
        auto e = std::make_shared<Pelvo::PelvoLogGDPR>();
        e->status = MaxSdk::HasUserConsent() ? "true" : "false";
        e->Post();
      }());
  }
  if (showDebugger) MaxSdk::ShowMediationDebugger();
}

void AdsInstanceMaxLovin::OnTrackingYes(bool value) { MaxSdk::SetHasUserConsent(value); }

void AdsInstanceMaxLovin::ShowId() {
  UIDebugLog::Log0("MaxId :InterstitialId:" + GetLast(InterstitialId(), 6), false, LogType::Ads);
  UIDebugLog::Log0("MaxId :VideoId:" + GetLast(VideoId(), 6), false, LogType::Ads);
  UIDebugLog::Log0("MaxId :OpenId:" + GetLast(OpenId(), 6), false, LogType::Ads);
  UIDebugLog::Log0("MaxId :MRECBannerId:" + GetLast(MRECBannerId(), 6), false, LogType::Ads);
  UIDebugLog::Log0("MaxId :NativeBannerId:" + GetLast(NativeBannerId(), 6), false, LogType::Ads);
}

bool AdsInstanceMaxLovin::IsRemoteActive() {
  return RemoteConfigHelper::GetValueString(RemoteConfigKey::mediation_platform, true) == "max";
}

// ---- ad units ----

std::string AdsInstanceMaxLovin::ResolveUnit(const char* testUnit, PlayerPrefRemoteString& pref, bool& made,
                                             const UnitKeys& keys, const std::string& editorUnit) {
  // Decides the unit in a fixed order: the test unit, then the yim unit when that switch is on and
  // its value is not empty, then the value by level. The fallback for the last step comes from
  // pref, built from the remote key and the component's unit; without a controller that fallback
  // is the answer.
  if (testAds) return testUnit;
  // Built once per format, so a later change of the component's unit is not picked up here.
  if (!made) {
    pref = PlayerPrefRemoteString(keys.remote, editorUnit);
    made = true;
  }
  if (RemoteConfigHelper::GetValueBoolean(RemoteConfigKey::enabled_yim, false)) {
    std::string yim = RemoteConfigHelper::GetValueString(keys.yim, false);
    if (!yim.empty()) return yim;
  }
  std::string fallback = pref.DefaultValueWhenEmpty();
  auto* c = RemoteConfigHelper::Controller();
  return c ? c->GetValueByLevel(keys.byLevel, fallback) : fallback;
}

// Resolved at each call, like the other ids below: the answer can change with the configuration,
// which is why the banner and MREC code keeps the id it created with.
std::string AdsInstanceMaxLovin::BannerId() {
  return ResolveUnit(TestBannerId, playerPrefBannerId, m_MadeBanner,
                     {RemoteConfigKey::max_banner_ad_id, RemoteConfigKey::yim_max_banner_id,
                      RemoteConfigKey::by_level_condition_max_banner_id},
                     bannerId);
}
std::string AdsInstanceMaxLovin::InterstitialId() {
  return ResolveUnit(TestInterstitialId, playerPrefInterstitialId, m_MadeInterstitial,
                     {RemoteConfigKey::max_inter_ad_id, RemoteConfigKey::yim_max_interstitial_id,
                      RemoteConfigKey::by_level_condition_max_interstitial_id},
                     interstitialId);
}
std::string AdsInstanceMaxLovin::VideoId() {
  return ResolveUnit(TestVideoId, playerPrefRewardedId, m_MadeRewarded,
                     {RemoteConfigKey::max_rewarded_ad_id, RemoteConfigKey::yim_max_rewarded_id,
                      RemoteConfigKey::by_level_condition_max_rewarded_id},
                     videoId);
}
std::string AdsInstanceMaxLovin::OpenId() {
  return ResolveUnit(TestOpenId, playerPrefOpenId, m_MadeOpen,
                     {RemoteConfigKey::max_open_ad_id, RemoteConfigKey::yim_max_open_id,
                      RemoteConfigKey::by_level_condition_max_open_id},
                     openId);
}
std::string AdsInstanceMaxLovin::MRECBannerId() {
  return ResolveUnit(TestMrecBannerId, playerPrefMrecBannerId, m_MadeMrec,
                     {RemoteConfigKey::max_mrec_banner_ad_id, RemoteConfigKey::yim_max_mrec_id,
                      RemoteConfigKey::by_level_condition_max_merec_id},
                     mrecBannerId);
}
std::string AdsInstanceMaxLovin::NativeBannerId() {
  return ResolveUnit(TestNativeBannerId, playerPrefNativeBannerId, m_MadeNative,
                     {RemoteConfigKey::max_native_banner_ad_id, RemoteConfigKey::yim_max_native_id,
                      RemoteConfigKey::by_level_condition_max_native_id},
                     nativeBannerId);
}

// ---- delayed requests and reports ----

engine::Routine AdsInstanceMaxLovin::RequestLater(double seconds, void (AdsInstanceMaxLovin::*request)(),
                                                  const char* logLine) {
  if (logLine) LogAdsType(logLine);
  co_await engine::Seconds{seconds};
  // The guard is needed here because this call comes from the coroutine, outside the guarded SDK
  // handlers.
  Guarded("a delayed request", [&] { (this->*request)(); });
}

void AdsInstanceMaxLovin::RequestAfter(engine::Coroutine& slot, double seconds, void (AdsInstanceMaxLovin::*request)(),
                                       const char* logLine) {
  // Each format has one slot, so a newer request replaces a waiting one and its delay counts: an
  // interstitial waiting 64 seconds after a failure gives way to the 2 seconds asked for by
  // OnApplicationFocus.
  if (slot.IsRunning()) StopCoroutine(slot);
  // With the object inactive no coroutine is started; the request runs at once, without the delay
  // and without logLine, and an exception reaches the caller.
  if (!gameObject()->activeInHierarchy()) {
    slot = {};
    (this->*request)();
    return;
  }
  slot = StartCoroutine(RequestLater(seconds, request, logLine));
}

void AdsInstanceMaxLovin::PostAdsState(const char* type, const char* state) {
  std::make_shared<Pelvo::PelvoLogAdsState>(std::string(type), std::string(state))->Post();
}

void AdsInstanceMaxLovin::PostAdDuration(const AdInfo& info) {
  AdDurationTracker& tracker = adDurationTracker ? *adDurationTracker : AdDurationTracker::Instance();
  // Ends the measurement started at the show, so it must run before the next full-screen ad starts
  // a new one.
  auto metrics = tracker.OnAdDismissedFullScreenContent();
  std::make_shared<Pelvo::PelvoLogAdDuration>(std::string("applovinmax"), info.AdFormat, info.NetworkName,
                                              fmt::format("{}", info.Revenue), metrics)
      ->Post();
}

void AdsInstanceMaxLovin::Revenue(const AdInfo& info, const std::string& adapter, AdTypeLog type,
                                  const std::optional<std::string>& placement) {
  auto* fb = Kernel::Resolve<FireBaseController>();
  std::optional<std::string> instanceId;
  if (fb) instanceId = fb->FirebaseInstanceId;
  Pelvo::PelvoAnalyticTracker::LogRevenue(AdsPlatform::applovinmax, adapter, info.Revenue, info.RevenuePrecision, type,
                                          instanceId, placement, "USD");
}

// ---- banner ----

void AdsInstanceMaxLovin::RequestBanner() {
  // NotShowBanner is only logged here; OnBannerLoaded and CheckShowBanner are where it keeps a
  // loaded banner from being shown.
  if (AdsManager::NotShowBanner) Log("AdsManager.NotShowBanner True");
  std::string unit = BannerId();
  if (unit.empty() || !_initialized || AdsManager::NoAds()) return;
  // Later show, hide, layout and destroy calls use this stored id, since BannerId() may by then
  // resolve to another unit.
  lastBannerId = unit;
  PostAdsState("banner", "request");
  MaxSdk::CreateBanner(unit, platform::AdViewPosition::BottomCenter);
  if (setBannerBgr) MaxSdk::SetBannerBackgroundColor(unit, platform::AdColor{0, 0, 0, 1});
  _bannerState = State::Requesting;
}

void AdsInstanceMaxLovin::OnBannerLoaded(const AdInfo& info) {
  Log("querno Banner loaded " + platform::Mask(info.AdUnitIdentifier));
  bannerAdapter = info.NetworkName;
  _bannerState = State::Loaded;
  // The state is Loaded even when banners are not wanted, so CheckShowBanner can still show this
  // one once NotShowBanner is cleared.
  if (AdsManager::NotShowBanner || AdsManager::NoAds()) return;
  PostAdsState("banner", "loaded");
  // Set before ShowBanner, whose event makes listeners such as SyncToBanner read the height.
  AdsManager::BannerHeight = MaxSdk::GetBannerLayout(lastBannerId).height;
  // showBannerOnLoad holds the last wish: ShowBanner and HideBanner set it, so a hide during
  // loading is honoured when the load arrives.
  if (AdsManager::showBannerOnLoad)
    ShowBanner();
  else
    HideBanner();
}

void AdsInstanceMaxLovin::OnBannerFailed(const ErrorInfo& error) {
  _bannerState = State::Failed;
  if (OnBannerShow) OnBannerShow->Invoke(false);
  // The delay uses the counter before it grows; the limit 7 caps it at 128 seconds.
  double delay = RetryDelay(_retryBannerAttempt, 7);
  _retryBannerAttempt += 1;
  RequestAfter(_requestBanner, delay, &AdsInstanceMaxLovin::RequestBanner, "IeRequestBanner");
  Log(fmt::format("HandleBannerAdFailedToLoad retryDelay-{} :{}", delay, error.Message));
}

void AdsInstanceMaxLovin::ShowBanner() {
  // Needs a banner made by RequestBanner; without one nothing changes, not even showBannerOnLoad.
  if (lastBannerId.empty()) return;
  AdsManager::showBannerOnLoad = true;
  PostAdsState("banner", "show");
  MaxSdk::ShowBanner(lastBannerId);
  // Compared before the state changes, so repeated shows in a row raise the event once.
  if (_bannerState != State::Showing && OnBannerShow) OnBannerShow->Invoke(true);
  _bannerState = State::Showing;
}

void AdsInstanceMaxLovin::HideBanner() {
  // Set even without a banner, so one that loads later starts hidden.
  AdsManager::showBannerOnLoad = false;
  if (!lastBannerId.empty()) {
    PostAdsState("banner", "hide");
    MaxSdk::HideBanner(lastBannerId);
  }
  if (_bannerState != State::Hidden && OnBannerShow) OnBannerShow->Invoke(false);
  _bannerState = State::Hidden;
}

void AdsInstanceMaxLovin::DestroyBanner() {
  if (!lastBannerId.empty()) MaxSdk::DestroyBanner(lastBannerId);
  _bannerState = State::Failed;
  if (OnBannerShow) OnBannerShow->Invoke(false);
  DestroyMrecBanner();
}

void AdsInstanceMaxLovin::CheckShowBanner() {
  Log(GetType().name + ".CheckShowBanner()" + StateName(_bannerState));
  // Only a banner never requested, failed or loaded is acted on. One still requesting is left to
  // its events, one showing needs nothing, and a hidden one stays hidden until ShowBanner.
  switch (_bannerState) {
    case State::NotStart:
    case State::Failed: RequestBanner(); break;
    case State::Loaded:
      if (!AdsManager::NotShowBanner) {
        ShowBanner();
        if (OnBannerShow) OnBannerShow->Invoke(true);
      }
      break;
    default: break;
  }
  // An MREC is only requested here, not shown; that takes a call to ShowMrecBanner.
  switch (_mrecBannerState) {
    case State::NotStart:
    case State::Failed:
    case State::Closed: RequestMrecBanner(); break;
    default: break;
  }
}

// ---- MREC ----

AdsInstanceMaxLovin::MrecPlacement AdsInstanceMaxLovin::MrecPlacementFor(float density, engine::Rect safeArea,
                                                                         int screenHeight, bool tablet) const {
  // Three cases: bottom centre with a height offset, explicit coordinates, or the plain SDK
  // position. In the first, a box of 300 by 250 is centred and placed above the bottom, with
  // pixels divided by the density. For a phone with density 3, a safe area of 1080 by 1920, screen
  // height 1920 and mrecPosY 10, x is (360 - 300) / 2 = 30 and y is 640 - 250 - (50 + 10) = 330.
  MrecPlacement p;
  p.position = mrecPos;
  if (mrecPos == platform::AdViewPosition::BottomCenter && mrecPosY != 0) {
    // A density of zero or less would break the divisions, so 1 stands in and pixels are taken as
    // they are.
    float d = density > 0 ? density : 1;
    float bottom = tablet ? 90.0f : 50.0f;
    p.atPoint = true;
    p.x = (safeArea.width / d - 300) * 0.5f;
    // mrecPosY is scaled from a reference height of 1920: 20 on a screen 960 pixels high counts as
    // 10.
    p.y = safeArea.height / d - 250 - (bottom + mrecPosY * static_cast<float>(screenHeight) / 1920.0f);
  } else if (mrecPosX != 0 || mrecPosY != 0) {
    p.atPoint = true;
    p.x = mrecPosX;
    p.y = mrecPosY;
  }
  return p;
}

void AdsInstanceMaxLovin::RequestMrecBanner() {
  std::string unit = MRECBannerId();
  if (!LoadMrec() || unit.empty()) return;
  Log("RequestMrecBanner");
  if (!_initialized || AdsManager::NoAds()) return;
  MrecPlacement p =
      MrecPlacementFor(MaxSdk::GetScreenDensity(), engine::Screen::safeArea(), engine::Screen::height, MaxSdk::IsTablet());
  if (p.atPoint)
    MaxSdk::CreateMRec(unit, p.x, p.y);
  else
    MaxSdk::CreateMRec(unit, p.position);
  // Kept for show, hide and destroy, as MRECBannerId() may change later.
  m_LastMrecId = unit;
  _mrecBannerState = State::Requesting;
}

bool AdsInstanceMaxLovin::IsMrecBannerReady() {
  return _mrecBannerState == State::Loaded || _mrecBannerState == State::Hidden;
}

void AdsInstanceMaxLovin::ShowMrecBanner() {
  Log(fmt::format("{0} {1}", "ShowMrecBanner", StateName(_mrecBannerState)));
  if (_mrecBannerState != State::Hidden && _mrecBannerState != State::Loaded) return;
  MaxSdk::ShowMRec(m_LastMrecId);
  _mrecBannerState = State::Showing;
}

void AdsInstanceMaxLovin::HideMrecBanner() {
  if (!m_LastMrecId.empty()) MaxSdk::HideMRec(m_LastMrecId);
  _mrecBannerState = State::Hidden;
}

void AdsInstanceMaxLovin::DestroyMrecBanner() {
  _mrecBannerState = State::NotStart;
  if (OnBannerShow) OnBannerShow->Invoke(false);
  std::string unit = m_LastMrecId.empty() ? MRECBannerId() : m_LastMrecId;
  if (!unit.empty()) MaxSdk::DestroyMRec(unit);
}

// ---- interstitial ----

void AdsInstanceMaxLovin::RequestInterstitial() {
  std::string unit = InterstitialId();
  if (unit.empty()) return;
  Log("querno : RequestInterstitial:" + platform::Mask(unit));
  _intersState = State::Requesting;
  PostAdsState("inter", "load");
  MaxSdk::LoadInterstitial(unit);
}

bool AdsInstanceMaxLovin::IsInterstitialReady() {
  std::string unit = InterstitialId();
  // Asks about the unit in force now; after a change of configuration that may be one not yet
  // loaded.
  return !unit.empty() && MaxSdk::IsInterstitialReady(unit);
}

void AdsInstanceMaxLovin::ShowInterstitial(bool isOnFocus) {
  // The order of the conditions matters: ShowAppOpenAds really starts an ad, so it runs only after
  // the other two hold. When it returns false the ordinary interstitial is tried.
  if (isOnFocus && RemoteConfigHelper::GetValueBoolean(RemoteConfigKey::use_open_ads_as_interstitial, false) &&
      ShowAppOpenAds()) {
    // Makes OnAppOpenDisplayed report an interstitial and OnAppOpenDisplayFailed end the request;
    // the hidden and display-failed handlers clear it.
    m_OpenAsInterstitial = true;
    return;
  }
  if (!IsInterstitialReady()) return;
  PostAdsState("inter", "show");
  (adDurationTracker ? *adDurationTracker : AdDurationTracker::Instance()).OnAdShowedFullScreenContent();
  MaxSdk::ShowInterstitial(InterstitialId(), Pelvo::PelvoAnalyticTracker::InterstitialLogName.value_or(""));
}

void AdsInstanceMaxLovin::OnInterstitialLoaded(const AdInfo& info) {
  PostAdsState("inter", "loaded");
  // Back to 1, so the next failure waits 8 seconds again.
  retryIntersAttempt_ = 1;
  interstitialAdapter = info.NetworkName;
  Log(std::string("HandleOnInterstitialAdLoaded event received") + TrueFalse(IsInterstitialReady()));
}

void AdsInstanceMaxLovin::OnInterstitialFailed(const ErrorInfo& error) {
  PostAdsState("inter", "load_failed");
  double delay = RetryDelay(retryIntersAttempt_, 8);
  retryIntersAttempt_ += 1;
  Log(fmt::format("HandleOnInterstitialAdFailedToLoad event received with message: ({}) {}", delay, error.Message));
  RequestAfter(_requestInterstitial, delay, &AdsInstanceMaxLovin::RequestInterstitial);
}

void AdsInstanceMaxLovin::OnInterstitialHidden(const AdInfo& info) {
  PostAdsState("inter", "closed");
  // With no pause in force this leaves the time scale alone and only starts the manager's after-ad
  // action.
  OnAdsClosed();
  _intersState = State::Closed;
  PostLastScreenView();
  AdsManager::OpenAdsOrInterstitialOpened = false;
  Log("HandleOnInterstitialAdClosed event received");
  PostAdDuration(info);
  RequestInterstitial();
}

void AdsInstanceMaxLovin::OnInterstitialDisplayFailed(const ErrorInfo& error) {
  PostAdsState("inter", "failed_to_show");
  // Set before the request, which moves the state on to Requesting when there is a unit; the other
  // way round Failed would overwrite it.
  _intersState = State::Failed;
  RequestInterstitial();
  Log("HandleOnInterstitialAdFailedToShow event received with message: " + error.Message);
  // The failed show still ends the request, so the manager's after-ad action runs as after a
  // normal close.
  OnAdsClosed();
}

// ---- rewarded ----

void AdsInstanceMaxLovin::RequestRewardedAd() {
  std::string unit = VideoId();
  if (unit.empty()) return;
  _videoState = State::Requesting;
  Log("RequestRewardedAd Rewarded Ads Id :" + platform::Mask(unit));
  MaxSdk::LoadRewardedAd(unit);
}

bool AdsInstanceMaxLovin::IsVideoAdsReady() {
  std::string unit = VideoId();
  return !unit.empty() && MaxSdk::IsRewardedAdReady(unit);
}

void AdsInstanceMaxLovin::ShowVideoAds() {
  if (!IsVideoAdsReady()) {
    // Nothing will be shown: the request is answered now.
    Log("ShowVideoAds: no rewarded video ready");
    OnVideoAdsEnded(true);
    return;
  }
  (adDurationTracker ? *adDurationTracker : AdDurationTracker::Instance()).OnAdShowedFullScreenContent();
  MaxSdk::ShowRewardedAd(VideoId(), Pelvo::PelvoAnalyticTracker::RewardedLogPlacement.value_or(""));
  _earned = false;
}

void AdsInstanceMaxLovin::OnRewardedLoaded(const AdInfo& info) {
  _retryRewardAttempt = 1;
  rewardedAdapter = info.NetworkName;
  Log(std::string("HandleRewardedAdLoaded - Rewarded video loaded:") + TrueFalse(IsVideoAdsReady()));
  if (VideoLoaded) VideoLoaded->Invoke(true);
}

void AdsInstanceMaxLovin::OnRewardedFailed(const ErrorInfo& error) {
  // Load and display failures lengthen the same wait through one counter, and a successful load
  // sets it back to 1.
  double delay = RetryDelay(_retryRewardAttempt, 7);
  _retryRewardAttempt += 1;
  Log(fmt::format("HandleOnRewardAdFailedToLoad retryDelay-{} :{}", delay, error.Message));
  RequestAfter(_requestReward, delay, &AdsInstanceMaxLovin::RequestRewardedAd);
}

void AdsInstanceMaxLovin::OnRewardedHidden(const AdInfo& info) {
  PostLastScreenView();
  std::string line = std::string("HandleRewardedAdClosed _earned ") + TrueFalse(_earned);
  Log(line);
  _videoState = State::Closed;
  RequestAfter(_requestReward, 1, &AdsInstanceMaxLovin::RequestRewardedAd);
  LogAdsType(line);
  // VideoOpened is cleared 3 seconds after the close, not at once. The lambda captures nothing,
  // since its closure is gone before the coroutine resumes.
  if (gameObject()->activeInHierarchy())
    StartCoroutine([]() -> engine::Routine {
      co_await engine::Seconds{3};
      AdsManager::VideoOpened = false;
    }());
  // Comes before OnVideoAdsEnded below, so the measurement is finished before the manager reacts
  // and could show another ad.
  PostAdDuration(info);
  // A request the reward did not answer is answered now.
  OnVideoAdsEnded(false);
}

void AdsInstanceMaxLovin::OnRewardedDisplayFailed(const ErrorInfo& error) {
  PostLastScreenView();
  // The interstitial and app-open handlers reload at once after a failed show; this one waits the
  // growing delay instead.
  double delay = RetryDelay(_retryRewardAttempt, 7);
  _retryRewardAttempt += 1;
  Log(fmt::format("OnAdDisplayFailedEvent retryDelay-{} :{}", delay, error.Message));
  RequestAfter(_requestReward, delay, &AdsInstanceMaxLovin::RequestRewardedAd);
  // The video was never up: interstitials are allowed again and the caller hears no.
  OnVideoAdsEnded(true);
}

// ---- app-open ----

void AdsInstanceMaxLovin::RequestOpenAppAds() {
  std::string unit = OpenId();
  if (unit.empty()) return;
  Log("querno : RequestOpenAppAds:" + platform::Mask(unit));
  _appOpenAdsState = State::Requesting;
  MaxSdk::LoadAppOpenAd(unit);
}

bool AdsInstanceMaxLovin::IsAppOpenAdsReady() {
  std::string unit = OpenId();
  return !unit.empty() && MaxSdk::IsAppOpenAdReady(unit);
}

bool AdsInstanceMaxLovin::ShowAppOpenAds() {
  // A true result means the show was asked for; the state turns to Showing only with the displayed
  // event.
  if (!IsAppOpenAdsReady() || _appOpenAdsState == State::Showing || AdsManager::NoAds()) return false;
  MaxSdk::ShowAppOpenAd(OpenId(), Pelvo::PelvoAnalyticTracker::InterstitialLogName.value_or(""));
  return true;
}

void AdsInstanceMaxLovin::OnAppOpenLoaded(const AdInfo& info) {
  retryOpenAppAdsAttempt_ = 1;
  openAppAdapter = info.NetworkName;
  _appOpenAdsState = State::Loaded;
  Log(std::string("HandleOnAppOpenAdLoaded event received") + TrueFalse(IsAppOpenAdsReady()));
}

void AdsInstanceMaxLovin::OnAppOpenFailed(const ErrorInfo& error) {
  double delay = RetryDelay(retryOpenAppAdsAttempt_, 8);
  retryOpenAppAdsAttempt_ += 1;
  Log(fmt::format("HandleOnAppOpenAdFailedToLoad retryDelay-{} :{}", delay, error.Message));
  _appOpenAdsState = State::Failed;
  RequestAfter(_requestOpenAppAds, delay, &AdsInstanceMaxLovin::RequestOpenAppAds);
}

void AdsInstanceMaxLovin::OnAppOpenDisplayed() {
  _appOpenAdsState = State::Showing;
  Log("HandleOnAppOpenAdOpened event received");
  OnAdsShowed();
  if (m_OpenAsInterstitial) OnInterstitialDisplayed();
}

void AdsInstanceMaxLovin::OnAppOpenHidden() {
  // Cleared so that an app-open ad shown later for its own sake is not reported as an
  // interstitial.
  m_OpenAsInterstitial = false;
  OnAdsClosed();
  _appOpenAdsState = State::Closed;
  PostLastScreenView();
  RequestAfter(_requestOpenAppAds, 0.5, &AdsInstanceMaxLovin::RequestOpenAppAds);
  ResetTimeShowOnFocusInter();
  Log("HandleOnAppOpenAdClosed event received");
}

void AdsInstanceMaxLovin::OnAppOpenDisplayFailed(const ErrorInfo& error) {
  _appOpenAdsState = State::Failed;
  RequestOpenAppAds();
  Log("HandleOnAppOpenAdFailedToShow event received with message: " + error.Message);
  // An app-open ad shown on its own has paused nothing at this point and stood for no request, so
  // nothing has to be closed for it.
  if (m_OpenAsInterstitial) {
    // It stood in for an interstitial: that request ends now.
    m_OpenAsInterstitial = false;
    OnAdsClosed();
  }
}

// ---- re-requests ----

void AdsInstanceMaxLovin::RequestNewAds() {
  showBanner = false;
  // Failed lets CheckShowBanner ask again for banner and MREC; app-open is left as it is, here and
  // in the requests below.
  _bannerState = _mrecBannerState = _intersState = _videoState = State::Failed;
  if (VideoLoaded) VideoLoaded->Invoke(false);
  // The waits of 1, 1, 2 and 3 seconds spread the loads, and RequestAfter drops a request of the
  // same format that was still waiting.
  RequestAfter(_requestMrec, 1, &AdsInstanceMaxLovin::RequestMrecBanner, "IeRequestMrecBanner");
  RequestAfter(_requestBanner, 1, &AdsInstanceMaxLovin::RequestBanner);
  RequestAfter(_requestInterstitial, 2, &AdsInstanceMaxLovin::RequestInterstitial);
  RequestAfter(_requestReward, 3, &AdsInstanceMaxLovin::RequestRewardedAd);
  if (auto* fb = Kernel::Resolve<FireBaseController>()) fb->LogEvent("RequestNewAds");
}

void AdsInstanceMaxLovin::OnApplicationFocus(bool focused) {
  if (!focused) return;
  double now = engine::Time::realtimeSinceStartup;
  // Measured from the previous return to the app, not from when it was left: returns at 100 and
  // 2000 seconds are 1900 apart, so the ads are requested anew; at exactly 1800 apart they are
  // not. Before initialisation only the time is stored, as OnSdkInitialized sends the first
  // requests.
  if (_initialized && now - _lastTimeFocus > 1800) {
    RequestBanner();
    RequestAfter(_requestMrec, 2, &AdsInstanceMaxLovin::RequestMrecBanner, "IeRequestMrecBanner");
    RequestAfter(_requestInterstitial, 2, &AdsInstanceMaxLovin::RequestInterstitial);
    RequestAfter(_requestReward, 3, &AdsInstanceMaxLovin::RequestRewardedAd);
  }
  _lastTimeFocus = now;
}

void AdsInstanceMaxLovin::Reflect(engine::TypeBuilder<AdsInstanceMaxLovin>& t) {
  // Only settings are registered; states, retry counters, coroutine slots and handles are set at
  // run time.
  t.Field("testDeviceIds", &AdsInstanceMaxLovin::testDeviceIds)
      .Field("sdkKey", &AdsInstanceMaxLovin::sdkKey)
      .Field("bannerId", &AdsInstanceMaxLovin::bannerId)
      .Field("bannerId_ios", &AdsInstanceMaxLovin::bannerId_ios)
      .Field("interstitialId", &AdsInstanceMaxLovin::interstitialId)
      .Field("interstitialId_ios", &AdsInstanceMaxLovin::interstitialId_ios)
      .Field("videoId", &AdsInstanceMaxLovin::videoId)
      .Field("videoId_ios", &AdsInstanceMaxLovin::videoId_ios)
      .Field("openId", &AdsInstanceMaxLovin::openId)
      .Field("openId_ios", &AdsInstanceMaxLovin::openId_ios)
      .Field("mrecBannerId", &AdsInstanceMaxLovin::mrecBannerId)
      .Field("mrecBannerId_ios", &AdsInstanceMaxLovin::mrecBannerId_ios)
      .Field("nativeBannerId", &AdsInstanceMaxLovin::nativeBannerId)
      .Field("nativeBannerId_ios", &AdsInstanceMaxLovin::nativeBannerId_ios)
      .Field("setBannerBgr", &AdsInstanceMaxLovin::setBannerBgr)
      .Field("waitMaxPolicy", &AdsInstanceMaxLovin::waitMaxPolicy)
      .Field("showDebugger", &AdsInstanceMaxLovin::showDebugger)
      .Field("test", &AdsInstanceMaxLovin::test)
      .Field("mrecPosX", &AdsInstanceMaxLovin::mrecPosX)
      .Field("mrecPosY", &AdsInstanceMaxLovin::mrecPosY)
      .Field("mrecPos", &AdsInstanceMaxLovin::mrecPos);
}

ENGINE_REGISTER(AdsInstanceMaxLovin)

}  // namespace sdk
