/*
 * Runs the game's advertising through the adapter components attached to the same object: Start
 * picks the adapters, each one reports in through an event, and later calls go to the list of
 * those that have reported. An interstitial must pass a chain of checks, then is shown either
 * directly or behind the loading overlay, and the caller's action runs once: on refusal, after the
 * adapter's callback, or after a timeout. A rewarded video is held as one pending request that
 * ends in a reward or a refusal. Focus loss and return are recorded so that a long enough absence
 * can lead to an on-focus interstitial. Static flags and timestamps shared by these paths keep
 * full-screen ads apart.
 */
#include "sdk/ads/AdsManager.h"

#include <fmt/format.h>

#include <exception>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/ads/AdDurationTracker.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/analytics/PelvoLogCreator.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/LoadingTransition.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/RemoteConfigHelper.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

using engine::Debug;
using engine::PlayerPrefs;
using engine::Time;

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

void LogAds(const std::string& text) { UIDebugLog::Log(text, false, LogType::Ads); }

// Pass null for e when the thrown object is not a std::exception; the message then has no detail
// after "failed".
void ReportError(const char* what, const std::exception* e) {
  Debug::LogError(std::string("AdsManager: ") + what + " failed" + (e ? std::string(": ") + e->what() : std::string()));
}

// Runs fn at most once; an exception of fn stops here.
std::function<void()> Once(std::function<void()> fn, const char* what) {
  // The flag lives on the heap so that all copies of the returned function share it. A bool
  // captured by value would be copied along with the std::function, and each copy could then run
  // fn once.
  auto done = std::make_shared<bool>(false);
  return [fn = std::move(fn), done, what] {
    // The flag goes up before fn is called, so a call made from inside fn returns here instead of
    // recursing.
    if (*done) return;
    *done = true;
    if (!fn) return;
    try {
      fn();
    } catch (const std::exception& e) {
      ReportError(what, &e);
    } catch (...) {
      ReportError(what, nullptr);
    }
  };
}

void PostScreenView(const char* screen) {
  auto e = std::make_shared<Pelvo::PelvoLogScreenView>();
  e->screen_name = screen;
  e->saveLastScreen = false;
  e->Post();
}

int64_t RemoteInt(RemoteConfigKey key, int64_t def) { return RemoteConfigHelper::GetValueInt(key, def); }

// Without a remote config controller the caller's default stands, so the time-gap checks still get
// a number.
int ByLevel(RemoteConfigKey key, int level, int def) {
  auto* c = RemoteConfigHelper::Controller();
  return c ? c->GetValueByLevel(key, level, def) : def;
}

}  // namespace

// One accepted interstitial, from the checks until its action has run. The coroutines hold it by
// shared_ptr and compare it with m_Inter to learn whether it is still the current request.
struct AdsManager::InterRequest {
  std::function<void()> action;  // runs at most once
  ShowInterstitialLog log;
  // Chooses which of the two per-kind timestamps the show updates.
  bool isOnFocus = false;
  // Set before the action runs. Coroutines that wake up after a wait read it and stop.
  bool ended = false;
};

// Lives in m_Reward while the video is pending. The handler that moves it out calls one of the two
// functions, and the other is dropped with the request.
struct AdsManager::RewardRequest {
  std::function<void()> rewarded;
  std::function<void()> notRewarded;
  VideoRewardedLog log;
};

// ---- statics ----

bool AdsManager::NoAds() { return PlayerPrefs::GetInt("NoAds", 0) == 1; }
int AdsManager::PlayTimesOrLevel() { return PlayerPrefs::GetInt("PlayTimesOrLevel", 0); }
void AdsManager::SetPlayTimesOrLevel(int v) { PlayerPrefs::SetInt("PlayTimesOrLevel", v); }

// These values are static and outlive the object, so without this a new session in the same
// process would inherit open-ad flags and old timestamps.
void AdsManager::ResetStatics() {
  GDPRRequested = false;
  showBannerOnLoad = true;
  AppLeaving = 0;
  VideoOpened = false;
  OpenAdsOrInterstitialOpened = false;
  BannerOpened = false;
  BannerHeight = 0;
  // Far enough in the past that ordinary gaps count as elapsed: at Time::time 0 the difference is
  // 999 seconds, so a gap of 60 passes at once, while a gap of 1200 still holds until second 201.
  _lastTimeShowInters = _lastTimeShowInGameInter = _lastTimeShowOnFocusInter = _lastTimeShowRewardAds = -999;
  NotShowBanner = false;
  WaitAtt = false;
  OnInterstitialAdsNotShow = nullptr;
  countingDown = false;
  AdPause::active = false;
  AdPause::scaleBefore = 1;
  // Overlay() searches the world again once this is null.
  LoadingTransition::Instance = nullptr;
  AdDurationTracker::Instance().Reset();
}

bool AdsManager::IsAdsOpened() { return VideoOpened || OpenAdsOrInterstitialOpened || BannerOpened; }
// Restarts the common interstitial gap as if one had just been shown. The in-game and on-focus
// timestamps stay as they are.
void AdsManager::FakeLastTimeShowBanner() { _lastTimeShowInters = Time::time; }
void AdsManager::test() { Debug::LogError(std::string("AdsManager._initilized: ") + TrueFalse(BaseService::Initialized())); }

// ---- fan-out helpers ----

template <typename F>
void AdsManager::ForEachReady(const char* what, F&& fn) {
  // Iterates over a copy, because an adapter call may lead to CheckInitialized, which appends to
  // the member vector and would invalidate the loop's iterators. The try block is inside the loop
  // so that one failing adapter does not keep the others from being called.
  auto ready = _readyAdsInstances;
  for (auto& a : ready) {
    if (!a) continue;
    try {
      fn(a.get());
    } catch (const std::exception& e) {
      ReportError(what, &e);
    } catch (...) {
      ReportError(what, nullptr);
    }
  }
}

// Asks the adapters in the order in which they reported in, so the earliest one wins when several
// are ready. An adapter that throws counts as not ready and the search goes on.
template <typename F>
AdsInstance* AdsManager::FirstReady(const char* what, F&& ready) {
  auto list = _readyAdsInstances;
  for (auto& a : list) {
    if (!a) continue;
    try {
      if (ready(a.get())) return a.get();
    } catch (const std::exception& e) {
      ReportError(what, &e);
    } catch (...) {
      ReportError(what, nullptr);
    }
  }
  // Null also covers an empty list; callers have to test for it.
  return nullptr;
}

// Stops at the first yes, so later adapters are not queried. Do not give it a query whose side
// effects every adapter needs.
template <typename F>
bool AdsManager::AnyReady(const char* what, F&& query) {
  return FirstReady(what, std::forward<F>(query)) != nullptr;
}

// ---- set-up ----

bool AdsManager::CalculateWaitConsent() const {
  return RemoteConfigHelper::GetValueBoolean(RemoteConfigKey::gdpr_force, false) || waitConsentForm;
}

// The need for consent is worked out on each call, so a changed remote value or field takes effect
// at once. When consent is needed, the answer rests on m_ConsentReady, which CheckInitialized sets
// after the last adapter has reported.
bool AdsManager::Initialized() const {
  if (!BaseService::Initialized()) return false;
  return CalculateWaitConsent() ? m_ConsentReady : true;
}

// The handler holds a checked reference rather than a raw this, and the returned handle is kept so
// that OnDestroy can remove it.
void AdsManager::Awake() {
  engine::Ref<AdsManager> self(this);
  m_BannerStart = Kernel::BannerStartRequested.Add([self] {
    if (self) self->StartEnableBanner();
  });
}

void AdsManager::OnDestroy() {
  if (m_BannerStart) Kernel::BannerStartRequested.Remove(m_BannerStart);
  m_BannerStart = {};
  // countingDown is static, and StartLeavingCountdown refuses to start while it is set. If this
  // object's countdown raised it, it must be lowered here, or a later manager could not start its
  // own.
  if (m_CountdownRunning) countingDown = false;
  m_CountdownRunning = false;
}

// With at most one adapter the remote choice is skipped. An empty platform value gives the first
// default adapter, or none if no adapter is marked. Otherwise the remotely active ones are taken,
// then the first default, then the first of all. For A, B (default) and C with none active, the
// result is B; with no default either, it is A.
std::vector<engine::Ref<AdsInstance>> AdsManager::ChooseAdapters() {
  mediation_platform = PlayerPrefRemoteString(RemoteConfigKey::mediation_platform,
                                              RemoteConfigHelper::GetValueString(RemoteConfigKey::mediation_platform, true));
  std::vector<engine::Ref<AdsInstance>> all;
  for (auto* a : GetComponents<AdsInstance>()) all.emplace_back(a);
  if (all.size() <= 1) return all;
  auto firstDefault = [&]() -> std::vector<engine::Ref<AdsInstance>> {
    for (auto& a : all)
      if (a->isDefault) return {a};
    return {};
  };
  std::string p = mediation_platform.Value();
  if (p.empty()) return firstDefault();
  UIDebugLog::Log("mediation_platform is " + p);
  std::vector<engine::Ref<AdsInstance>> chosen;
  for (auto& a : all) {
    // An adapter that throws here is left out of the choice, and the rest are still asked.
    try {
      if (a->IsRemoteActive()) chosen.push_back(a);
    } catch (const std::exception& e) {
      ReportError("IsRemoteActive", &e);
    }
  }
  if (!chosen.empty()) return chosen;
  if (auto d = firstDefault(); !d.empty()) return d;
  return {all.front()};
}

// The subscriptions are made before SetupAdapters is started, so an adapter that reports from
// inside its SetupAction call already finds CheckInitialized listening.
void AdsManager::Start() {
  ForceInit();
  engine::Ref<AdsManager> self(this);
  m_Handles.push_back(_onAnAdsInstanceInitialized->Action.Add([self](int index) {
    if (self) self->CheckInitialized(index);
  }));
  m_Handles.push_back(onVideoLoaded->Action.Add([self](bool loaded) {
    if (self) self->OnVideoLoadedHandler(loaded);
  }));
  m_Handles.push_back(onVideoRewarded->Action.Add([self] {
    if (self) self->OnVideoRewardedHandler();
  }));
  m_Handles.push_back(onBannerShow->Action.Add([](bool) {}));
  _screenContainer.clear();
  _adsInstances = ChooseAdapters();
  StartCoroutine(SetupAdapters());
}

// The index given to each adapter is its position in _adsInstances. CheckInitialized uses the
// reported number to look the adapter up there, so the vector must not be reordered after this.
engine::Routine AdsManager::SetupAdapters() {
  co_await engine::Seconds{0.5};
  for (size_t i = 0; i < _adsInstances.size(); ++i) {
    AdsInstance* a = _adsInstances[i].get();
    if (!a) continue;
    try {
      a->SetupAction(static_cast<int>(i), _onAnAdsInstanceInitialized, onVideoLoaded, onVideoRewarded, onBannerShow,
                     !IsNoAds(), nullptr);
    } catch (const std::exception& e) {
      ReportError("SetupAction", &e);
    }
    _screenContainer.emplace(&a->GetType(), _adsInstances[i]);
  }
}

// The index comes from the adapter's event, hence the range and null test before it is used.
void AdsManager::CheckInitialized(int index) {
  if (index < 0 || index >= static_cast<int>(_adsInstances.size()) || !_adsInstances[index]) return;
  AdsInstance* a = _adsInstances[index].get();
  for (auto& r : _readyAdsInstances)
    if (r.get() == a) return;  // an adapter reports in once
  _readyAdsInstances.emplace_back(a);
  Debug::Log(fmt::format("[pelvo check iron source] - loaded ads instance {0} / {1}", _readyAdsInstances.size(),
                         _adsInstances.size()));
  // Holds back the ready event until every chosen adapter has reported. With three adapters the
  // first two calls end here and the third goes on. The adapters already in the list can serve
  // requests in the meantime.
  if (_readyAdsInstances.size() != _adsInstances.size()) return;
  // A one-time event: it is destroyed right after it fires, and the test keeps it from being
  // invoked once destroyed.
  if (!onReady->IsDestroyed()) onReady->Invoke();
  m_TrueInitialized = true;
  onReady->Destroy();
  // A single adapter without consent, or one that no longer exists, makes the whole result false.
  bool consent = true;
  for (auto& r : _readyAdsInstances) consent = consent && r && r->ConsentReady();
  m_ConsentReady = consent;
  Debug::Log(fmt::format("[pelvo check iron source] - Consen Ready: {0}", TrueFalse(consent)));
}

// Until the countdown is over, ShowInterstitial runs the caller's action and shows nothing. A
// stored remainder of zero or less opens the gate at once.
void AdsManager::Register() {
  BaseService::Register();
  int left = PlayerPrefs::GetInt("count_down_to_first_time_show_ads", countDownFirstTime);
  if (left > 0)
    StartCoroutine(FirstRunCountdown());
  else
    m_ValidTimePlayShowAds = true;
}

// The remainder is stored every second, so the countdown spans sessions: with a start value of 30
// and 12 seconds played, the next Register reads 18 and continues from there.
engine::Routine AdsManager::FirstRunCountdown() {
  const char* key = "count_down_to_first_time_show_ads";
  int left = PlayerPrefs::GetInt(key, countDownFirstTime);
  while (left > 0) {
    co_await engine::Seconds{1};
    left -= 1;
    PlayerPrefs::SetInt(key, left);
  }
  m_ValidTimePlayShowAds = true;
}

void AdsManager::AddOnVideoLoaded(std::function<void(bool)> action) {
  if (action) onVideoLoaded->Action.Add(std::move(action));
}

// ---- no-ads switch ----

bool AdsManager::IsNoAds() { return NoAds(); }

// The preference is written first because CheckNoAds reads it back to decide the banner flag.
void AdsManager::EnableNoAds() {
  PlayerPrefs::SetInt("NoAds", 1);
  CheckNoAds();
  if (OnNoAdsUpdate) OnNoAdsUpdate(NoAds());
}

void AdsManager::DisableNoAds() {
  PlayerPrefs::SetInt("NoAds", 0);
  ForEachReady("RequestNewAds", [](AdsInstance* a) { a->RequestNewAds(); });
  if (OnNoAdsUpdate) OnNoAdsUpdate(NoAds());
}

// The adapter's banner flag can be lowered here but not raised: one that is already false stays
// false. The banner itself is destroyed whatever the preference says.
void AdsManager::CheckNoAds() {
  bool noAds = IsNoAds();
  ForEachReady("DestroyBanner", [noAds](AdsInstance* a) {
    if (a->showBanner) a->showBanner = !noAds;
    a->DestroyBanner();
  });
}

// ---- interstitials ----

LoadingTransition* AdsManager::Overlay() {
  // The search includes inactive objects, and Instance is read again after CheckRegister. The
  // result can still be null, in which case ShowInterstitial takes the path without an overlay.
  if (!LoadingTransition::Instance) {
    if (auto* w = engine::World::CurrentOrNull())
      if (auto* found = w->FindObjectOfType<LoadingTransition>(true)) found->CheckRegister();
  }
  return LoadingTransition::Instance.get();
}

// The list is split at commas and compared exactly, spaces included: "home,shop" matches the
// placement "shop", while "home, shop" yields " shop" and does not. A missing key or an empty list
// ignores nothing.
bool AdsManager::IgnoredByRemote(const std::string& placement, bool log) {
  const char* key = "ignore_inter_by_log_name";
  if (!RemoteConfigHelper::HasKey(key)) return false;
  std::string list = RemoteConfigHelper::GetValueString(RemoteConfigKey::ignore_inter_by_log_name, true);
  if (list.empty()) return false;
  std::stringstream in(list);
  std::string piece;
  while (std::getline(in, piece, ',')) {
    if (piece == placement) {
      if (log) UIDebugLog::Log("Inters ads was ignored by remote config :" + piece);
      return true;
    }
  }
  return false;
}

// True means that a request was started, not that an ad is on screen. On each path that returns
// false the action has already run, so the caller must not run it again.
bool AdsManager::ShowInterstitial(ShowInterstitialLog log, bool isOnFocus, bool conditionLevel,
                                  std::function<void()> actionAfterAds, int loadingIndex) {
  // Read before the next line moves the function away; afterwards its content can no longer be
  // relied on.
  bool hasAction = static_cast<bool>(actionAfterAds);
  auto action = Once(std::move(actionAfterAds), "the after-ad action");
  std::shared_ptr<InterRequest> request;
  try {
    // From here on log is not null, so its placement and level can be read without further tests.
    if (!log) log = std::make_shared<Pelvo::PelvoLogShowInterstitial>();
    std::string placement = log->placement.value_or("");
    if (!m_ValidTimePlayShowAds) {
      action();
      return false;
    }
    if (IgnoredByRemote(placement, true)) {
      action();
      return false;
    }
    m_TimeStartInters = static_cast<float>(Time::unscaledTime);
    Pelvo::PelvoAnalyticTracker::InterstitialLogName = placement;
    AdsInstance* source = IsInterstitialAdsValid(log->level, conditionLevel, isOnFocus);
    if (!source) {
      if (hasAction) UIDebugLog::Log("no ads, invoke action");
      action();
      return false;
    }
    if (!gameObject()->activeInHierarchy()) {
      // Nothing could time the after-ad action: no show.
      Debug::LogWarning("AdsManager: inactive, the interstitial is not shown");
      action();
      return false;
    }
    request = std::make_shared<InterRequest>();
    request->action = action;
    request->log = log;
    request->isOnFocus = isOnFocus;
    m_Inter = request;
    // The flag refers to the current request. Left true from the previous one, it would make
    // StartCallbackInter return at once and Fallback stop early, and the action would not run.
    m_CallbackStarted = false;
    if (Overlay()) {
      StartCoroutine(OverlayPath(request, engine::Ref<AdsInstance>(source), loadingIndex));
    } else {
      // If the adapter throws, ShowInters starts the callback itself; Fallback then sees that on
      // its first frame and stops.
      ShowInters(request, source);
      StartCoroutine(Fallback(request));
    }
    return true;
  } catch (const std::exception& e) {
    ReportError("ShowInterstitial", &e);
  } catch (...) {
    ReportError("ShowInterstitial", nullptr);
  }
  // Something failed after the request was made. Marking it ended stops a coroutine that may
  // already be running, and clearing m_Inter matters because IsInterstitialAdsValid refuses new
  // interstitials while it is set.
  if (request) {
    request->ended = true;
    if (m_Inter == request) m_Inter = nullptr;
  }
  action();
  return false;
}

// Passes conditionLevel as false, so the minimum level is not tested, yet the level still selects
// the by-level time gaps. The Kernel log entry is written before the checks, so refused attempts
// are logged too.
bool AdsManager::ShowInterstitial(const std::string& placementName, bool isOnFocus, int level,
                                  const std::vector<LogParameter>& logs) {
  Kernel::LogInterstitial(placementName, logs);
  auto log = std::make_shared<Pelvo::PelvoLogShowInterstitial>();
  log->level = level;
  log->mode = "classic";
  log->placement = placementName;
  return ShowInterstitial(log, isOnFocus, false, nullptr, 0);
}

engine::Routine AdsManager::OverlayPath(std::shared_ptr<InterRequest> request, engine::Ref<AdsInstance> source,
                                        int loadingIndex) {
  if (LoadingTransition* overlay = Overlay()) co_await overlay->LoadingIn(loadingIndex);
  // The request can end during the fade, for example through a callback or an error; showing an ad
  // after that would leave nobody waiting for it.
  if (request->ended) co_return;
  AdsInstance* adapter = source.get();
  // The chosen adapter may have been destroyed during the fade, so another ready one is tried
  // before giving up.
  if (!adapter) adapter = GetInterstitialAds();
  if (!adapter) {
    // The adapter went away during the fade: nothing to wait for.
    StartCallbackInter();
    co_return;
  }
  ShowInters(request, adapter);
  co_await Fallback(request);
}

// The pending record is stored before the adapter is called, so a display report made from inside
// that call is still counted.
void AdsManager::ShowInters(const std::shared_ptr<InterRequest>& request, AdsInstance* source) {
  // Reported as shown only when the adapter says the ad is on screen.
  m_PendingShow = std::make_shared<PendingShow>(PendingShow{request->log, request->isOnFocus});
  double now = Time::time;
  // The gaps start when the show is requested, so an attempt that the adapter then fails also
  // delays the next interstitial.
  _lastTimeShowInters = now;
  (request->isOnFocus ? _lastTimeShowOnFocusInter : _lastTimeShowInGameInter) = now;
  LogAds("ShowInterstitial invoked");
  try {
    source->ShowInterstitial(request->isOnFocus);
  } catch (const std::exception& e) {
    ReportError("the adapter's ShowInterstitial", &e);
    StartCallbackInter();
  }
}

// Taking the record out makes one request count once: a repeated report finds it empty and
// returns. A failure in reporting is caught here and does not reach the adapter.
void AdsManager::OnInterstitialDisplayed() {
  if (!m_PendingShow) return;
  auto shown = std::move(m_PendingShow);
  m_PendingShow.reset();
  try {
    PostScreenView("inter_ads");
    onInterstitialShow->Invoke(true);
    if (shown->log) shown->log->Post();
    Kernel::LogAppFlyer(EventNameEnumForAf::af_ad_view,
                        {LogParameter(ParameterEnum::af_adrev_ad_type, std::string("show_interstitial"))});
    Kernel::LogAppFlyer(EventNameEnumForAf::show_interstitial);
    showInterCount.SetValue(showInterCount.Value() + 1);
  } catch (const std::exception& e) {
    ReportError("counting the shown interstitial", &e);
  }
}

// Fallback stops its clock while this is true. App-open ads count as well as interstitials.
bool AdsManager::FullScreenAdShowing() {
  return AnyReady("IntersIsShowing", [](AdsInstance* a) { return a->IntersIsShowing() || a->AppOpenIsShowing(); });
}

engine::Routine AdsManager::Fallback(std::shared_ptr<InterRequest> request) {
  // Real time, so a paused game (time scale 0) cannot hold the caller; time
  // with an ad on screen does not count, so the action follows the ad.
  double waited = 0;
  // With timeOutInter at 5, three seconds of waiting, a 30-second ad and two more seconds add up
  // to a waited time of 5, so the timeout comes about 35 seconds after the start.
  while (waited < timeOutInter) {
    co_await engine::NextFrame{};
    // m_CallbackStarted is tested together with m_Inter because the flag may by now belong to a
    // newer request.
    if (request->ended || (m_Inter == request && m_CallbackStarted)) co_return;
    if (!FullScreenAdShowing()) waited += Time::unscaledDeltaTime;
  }
  // Acts for its own request alone, so an old timer cannot end a newer interstitial.
  if (m_Inter == request && !m_CallbackStarted) StartCallbackInter();
}

// The first call for a request wins, whether it comes from an adapter's callback, a failed show or
// the timeout. With no current request the coroutine still runs and fades out an overlay if one
// exists.
void AdsManager::StartCallbackInter() {
  if (m_CallbackStarted) return;
  m_CallbackStarted = true;
  std::shared_ptr<InterRequest> request = m_Inter;
  // No coroutine is started on an inactive object, so the action runs directly. m_Inter is cleared
  // before it, or an action that asks for another interstitial would be refused as one in
  // progress.
  if (!gameObject()->activeInHierarchy()) {
    if (request) {
      request->ended = true;
      m_Inter = nullptr;
      request->action();
    }
    return;
  }
  StartCoroutine(AfterAd(request));
}

engine::Routine AdsManager::AfterAd(std::shared_ptr<InterRequest> request) {
  co_await engine::EndOfFrame{};
  // The overlay may hold on to finish for longer than this manager exists. The reference is tested
  // before m_Inter is touched, while the action runs in either case.
  engine::Ref<AdsManager> self(this);
  auto finish = [self, request] {
    if (!request) return;
    request->ended = true;
    if (self && self->m_Inter == request) self->m_Inter = nullptr;
    request->action();
  };
  if (LoadingTransition* overlay = LoadingTransition::Instance.get())
    co_await overlay->LoadingOut(finish);
  else
    finish();
}

// The empty list is logged as an error but not treated specially: the search below then returns
// null.
AdsInstance* AdsManager::GetInterstitialAds() {
  if (_readyAdsInstances.empty()) Debug::LogError("Pelvo no AdsIntance initialized");
  AdsInstance* a = FirstReady("IsInterstitialReady", [](AdsInstance* i) { return i->IsInterstitialReady(); });
  if (a) Debug::Log("ads ready:" + a->GetType().name);
  return a;
}

// The gap since the last interstitial and the gap since the last rewarded video must both have
// passed. With gaps of 30 and 60, an interstitial 40 seconds ago and a video 50 seconds ago, 40
// passes the first test but 50 fails the second, and the result is false.
bool AdsManager::CheckConditionTimeGap(int level, bool isOnFocus) {
  double now = Time::time;
  double sinceInter = now - _lastTimeShowInters;
  int common = ByLevel(RemoteConfigKey::by_level_condition_inter_common_time_gap, level, 0);
  if (sinceInter < common) return false;
  int rewarded = ByLevel(RemoteConfigKey::by_level_condition_inter_rw_time_gap, level, 0);
  if (now - _lastTimeShowRewardAds < rewarded) return false;
  // The general gap is a fallback for levels where neither specific gap is set. Its own default is
  // the remote value without levels, clamped because that one is 64 bits wide.
  if (common == 0 && rewarded == 0) {
    int general = ByLevel(RemoteConfigKey::by_level_condition_interstitial_time_gap, level,
                          ClampToInt(RemoteInt(RemoteConfigKey::interstitial_time_gap, 0)));
    if (sinceInter < general) return false;
  }
  // On-focus and in-game interstitials each have a further gap, measured from the last one of the
  // same kind.
  if (isOnFocus) {
    int gap = ByLevel(RemoteConfigKey::by_level_condition_ads_on_focus_time_gap, level,
                      ClampToInt(RemoteInt(RemoteConfigKey::ads_on_focus_time_gap, 0)));
    return now - _lastTimeShowOnFocusInter >= gap;
  }
  int gap = ByLevel(RemoteConfigKey::by_level_condition_ads_ingame_time_gap, level, 0);
  return now - _lastTimeShowInGameInter >= gap;
}

// Returns the adapter to use, or null when a condition fails. The game's own conditions come first
// and the adapters are asked last. An exception in any check counts as a refusal.
AdsInstance* AdsManager::IsInterstitialAdsValid(int level, bool conditionLevel, bool isOnFocus) {
  try {
    if (!CustomValid()) return nullptr;
    if (IsNoAds()) {
      LogAds("Couldn't start inters Ads : NoAds=true");
      return nullptr;
    }
    // An open banner click-through blocks interstitials just as an open video or full-screen ad
    // does.
    const std::pair<const char*, bool> flags[] = {{"BannerOpened", BannerOpened},
                                                  {"OpenAdsOrInterstitialOpened", OpenAdsOrInterstitialOpened},
                                                  {"VideoOpened", VideoOpened}};
    for (auto& [name, on] : flags) {
      if (on) {
        LogAds(fmt::format("Couldn't start inters Ads :'{0}:{1}", name, TrueFalse(on)));
        return nullptr;
      }
    }
    // m_Inter stays set until the after-ad action is about to run, which covers the fades before
    // and after the ad as well.
    if (m_Inter) {
      LogAds("Couldn't start inters Ads : an interstitial is in progress");
      return nullptr;
    }
    // While the leaving window set by ResetTimeShowOnFocusInter is running down, no interstitial
    // may start.
    if (AppLeaving >= 1) {
      LogAds(fmt::format("Couldn't start inters Ads :'{0}:{1}", "AppLeaving", AppLeaving));
      return nullptr;
    }
    if (conditionLevel) {
      int64_t start = 0;
      if (isOnFocus) start = RemoteInt(RemoteConfigKey::level_start_show_on_focus_ads, 0);
      // A start level of 0 for on-focus ads means unset and falls back to the general one. With 0
      // and 5 configured, level 4 is refused and level 5 passes.
      if (start == 0) start = RemoteInt(RemoteConfigKey::start_level_show_interstitial, 0);
      if (level < start) {
        LogAds(fmt::format("Couldn't start inters Ads : Level condition not valid {0}={1} < {2}(condition)", "level",
                           level, start));
        return nullptr;
      }
    }
    if (!CheckConditionTimeGap(level, isOnFocus)) {
      LogAds(fmt::format("Couldn't start inters Ads : Time gap invalid {0} < interstitial_time_gap={1})",
                         Time::time - _lastTimeShowInters, RemoteInt(RemoteConfigKey::interstitial_time_gap, 0)));
      return nullptr;
    }
    AdsInstance* source = GetInterstitialAds();
    if (!source) {
      LogAds(fmt::format("Couldn't start inters Ads : No ads ready, total source ={0}", _adsInstances.size()));
      double now = Time::time;
      // Limits the failure event to one per minute and keeps it quiet for a minute after an
      // interstitial. With no recent show, failures at seconds 100, 130 and 161 post at 100 and
      // 161.
      if (Kernel::IsInternetConnection() && !_adsInstances.empty() && now - _lastTimeFailed > 60 &&
          now - _lastTimeShowInters > 60) {
        std::make_shared<Pelvo::CustomPelvoLog>("show_interstitial_fail_no_ads", std::make_shared<Pelvo::ParamList>())
            ->Post(true);
        _lastTimeFailed = now;
      }
      return nullptr;
    }
    return source;
  } catch (const std::exception& e) {
    ReportError("IsInterstitialAdsValid", &e);
  } catch (...) {
    ReportError("IsInterstitialAdsValid", nullptr);
  }
  return nullptr;
}

// Runs the countdown, ignore-list and validity checks of ShowInterstitial without starting a
// request. It does not test whether the object is active, so a true here can still be followed by
// a refusal. It is not a pure query: a missing ad may post the failure event.
bool AdsManager::IsInterstitialAllowed(const std::string& placement, int level, bool conditionLevel, bool isOnFocus) {
  if (!m_ValidTimePlayShowAds) {
    LogAds("Couldn't start inters Ads : first-run countdown");
    return false;
  }
  if (IgnoredByRemote(placement, true)) return false;
  return IsInterstitialAdsValid(level, conditionLevel, isOnFocus) != nullptr;
}

bool AdsManager::IsInterstitialAdsReady() {
  return AnyReady("IsInterstitialReady", [](AdsInstance* a) { return a->IsInterstitialReady(); });
}

bool AdsManager::IsIntersShowing() {
  return AnyReady("IntersIsShowing", [](AdsInstance* a) { return a->IntersIsShowing(); });
}

// Two passes, so that every ready adapter has been switched to test ads before the first one
// requests new ones.
void AdsManager::EnableTestAdsThenClearAds() {
  ForEachReady("EnableTestAds", [](AdsInstance* a) { a->EnableTestAds(); });
  ForEachReady("RequestNewAds", [](AdsInstance* a) { a->RequestNewAds(); });
}

void AdsManager::ShowAdsIds() {
  ForEachReady("ShowId", [](AdsInstance* a) { a->ShowId(); });
}

void AdsManager::ShowDebugInspector() {
  // Goes to the adapter that reported in first, and does nothing before one has.
  if (_readyAdsInstances.empty() || !_readyAdsInstances.front()) return;
  try {
    _readyAdsInstances.front()->ShowDebugger();
  } catch (const std::exception& e) {
    ReportError("ShowDebugger", &e);
  }
}

// ---- rewarded ----

void AdsManager::SetRewardedLogName(const VideoRewardedLog& log) {
  // A null log leaves the placement of the previous rewarded video in force.
  if (log) Pelvo::PelvoAnalyticTracker::RewardedLogPlacement = log->placement;
}

// True means that an adapter was asked to show the video; the answer follows through
// OnVideoRewardedHandler or OnVideoAdsEnded. On false, notRewarded has already run. The no-ads
// preference is not consulted, so rewarded videos stay available to players who have it set.
bool AdsManager::ShowVideoAds(std::function<void()> rewardedAction, VideoRewardedLog log,
                              std::function<void()> notRewarded) {
  auto answerNo = Once(std::move(notRewarded), "the not-rewarded answer");
  std::shared_ptr<RewardRequest> request;
  try {
    if (m_Reward) {
      LogAds("Couldn't start rewarded Ads : a rewarded video is in progress");
      answerNo();
      return false;
    }
    SetRewardedLogName(log);
    m_TimeStartVideo = static_cast<float>(Time::unscaledTime);
    AdsInstance* source = FirstReady("IsVideoAdsReady", [](AdsInstance* a) { return a->IsVideoAdsReady(); });
    if (!source) {
      LogAds("Couldn't start rewarded Ads : no video ready");
      answerNo();
      return false;
    }
    request = std::make_shared<RewardRequest>();
    request->rewarded = Once(std::move(rewardedAction), "the reward");
    // The same run-once function that the failure path below uses, so a refusal delivered by
    // OnVideoAdsEnded is not repeated there.
    request->notRewarded = answerNo;
    request->log = log;
    // The request and the open flag are set before the adapter is called, because an answer given
    // from inside that call must find them.
    m_Reward = request;
    VideoOpened = true;
    _lastTimeShowRewardAds = Time::time;
    source->ShowVideoAds();
    Kernel::LogStartVideo(Pelvo::PelvoAnalyticTracker::RewardedLogPlacement.value_or(""));
    PostScreenView("rewarded_ads");
    return true;
  } catch (const std::exception& e) {
    ReportError("ShowVideoAds", &e);
  } catch (...) {
    ReportError("ShowVideoAds", nullptr);
  }
  // The adapter may have answered before the exception, in which case m_Reward is empty or holds a
  // newer request and must be left alone.
  if (request && m_Reward == request) {
    m_Reward.reset();
    VideoOpened = false;
  }
  answerNo();
  return false;
}

bool AdsManager::ShowVideoAds(std::function<void()> rewardedAction, const std::string& placementName,
                              const std::vector<LogParameter>& /*logs*/) {
  auto log = std::make_shared<Pelvo::PelvoLogVideoRewarded>();
  log->placement = placementName;
  return ShowVideoAds(std::move(rewardedAction), log);
}

// Ends the pending request with its reward. VideoOpened is not lowered here; that is left to the
// close handling.
void AdsManager::OnVideoRewardedHandler() {
  if (!m_Reward) {
    LogAds("reward reported without a rewarded request: nothing granted");
    return;
  }
  // One grant per request, however often the adapter reports it.
  auto request = std::move(m_Reward);
  m_Reward.reset();
  // The reward comes before the analytics, so a reporting error cannot cost the player the grant.
  // As m_Reward is already empty, the reward action may itself start another video.
  request->rewarded();
  try {
    if (request->log) request->log->Post();
    isVideoReady = IsVideoAdsReady();
    std::vector<LogParameter> values;
    // The item details are sent along when the log has them; with neither, the event goes out
    // without parameters.
    if (request->log && request->log->item_type) values.emplace_back("item_type", *request->log->item_type);
    if (request->log && request->log->item_id) values.emplace_back("item_id", *request->log->item_id);
    if (values.empty())
      Kernel::LogAppFlyer(EventNameEnumForAf::video_rewarded);
    else
      Kernel::LogAppFlyer(EventNameEnumForAf::video_rewarded, values);
    Kernel::LogAppFlyer(EventNameEnumForAf::af_ad_view,
                        {LogParameter(ParameterEnum::af_adrev_ad_type, std::string("video_rewarded"))});
  } catch (const std::exception& e) {
    ReportError("reporting the reward", &e);
  }
}

// After a normal reward m_Reward is empty and nothing is left to answer. An adapter must report
// the reward before the end: in the other order the request is refused here, and the late reward
// finds no request and grants nothing.
void AdsManager::OnVideoAdsEnded(bool failedToShow) {
  // A video that never appeared has no closing to wait for, so the flag that blocks interstitials
  // is lowered at once.
  if (failedToShow) VideoOpened = false;
  if (!m_Reward) return;
  auto request = std::move(m_Reward);
  m_Reward.reset();
  LogAds(failedToShow ? "rewarded video could not be shown: no reward" : "rewarded video closed before its reward");
  request->notRewarded();
}

void AdsManager::OnVideoLoadedHandler(bool) { isVideoReady = IsVideoAdsReady(); }

bool AdsManager::IsVideoAdsReady() {
  return AnyReady("IsVideoAdsReady", [](AdsInstance* a) { return a->IsVideoAdsReady(); });
}

bool AdsManager::IsVideoShowing() {
  return AnyReady("VideoIsShowing", [](AdsInstance* a) { return a->VideoIsShowing(); });
}

// ---- banners ----

void AdsManager::ShowBanner() {
  if (IsNoAds()) return;
  showBannerOnLoad = true;
  ForEachReady("ShowBanner", [](AdsInstance* a) { a->ShowBanner(); });
}

void AdsManager::HideBanner() {
  // With no adapter ready there is no banner to hide, so the wish is kept in showBannerOnLoad.
  // ShowBanner sets that flag again.
  if (_readyAdsInstances.empty()) showBannerOnLoad = false;
  ForEachReady("HideBanner", [](AdsInstance* a) { a->HideBanner(); });
}

void AdsManager::DestroyBanner() {
  ForEachReady("DestroyBanner", [](AdsInstance* a) { a->DestroyBanner(); });
}

void AdsManager::CheckShowBanner() {
  Debug::Log(std::string("Pelvo :CheckShowBanner :NoAds=") + TrueFalse(IsNoAds()));
  if (IsNoAds()) return;
  ForEachReady("CheckShowBanner", [](AdsInstance* a) { a->CheckShowBanner(); });
}

// Reached through the Kernel event subscribed in Awake. NotShowBanner is lowered before the
// adapters are asked to check their banners.
void AdsManager::StartEnableBanner() {
  NotShowBanner = false;
  CheckShowBanner();
}

// Sets the adapters' banner flag in both directions, unlike CheckNoAds. With no-ads active the
// adapters are still called, but with the flag false.
void AdsManager::RequestBannerForce() {
  bool show = !IsNoAds();
  ForEachReady("RequestBannerForce", [show](AdsInstance* a) {
    a->showBanner = show;
    a->CheckShowBanner();
  });
}

bool AdsManager::IsBannerShowing() {
  return AnyReady("BannerIsShowing", [](AdsInstance* a) { return a->BannerIsShowing(); });
}

void AdsManager::SwitchBanner(bool toNative) {
  if (_readyAdsInstances.empty() || !_readyAdsInstances.front()) return;
  try {
    _readyAdsInstances.front()->SwitchNativeBanner(toNative);
  } catch (const std::exception& e) {
    ReportError("SwitchNativeBanner", &e);
  }
}

void AdsManager::HideNative() { HideNativeBanner(); }

void AdsManager::HideNativeBanner() {
  ForEachReady("HideNativeBanner", [](AdsInstance* a) { a->HideNativeBanner(); });
}

void AdsManager::ShowNativeBanner() {
  if (auto* a = FirstReady("IsNativeReady", [](AdsInstance* i) { return i->IsNativeReady(); })) {
    try {
      a->ShowNativeBanner();
    } catch (const std::exception& e) {
      ReportError("ShowNativeBanner", &e);
    }
  }
}

void AdsManager::ShowMrecBanner() {
  if (IsNoAds()) return;
  if (auto* a = FirstReady("IsMrecBannerReady", [](AdsInstance* i) { return i->IsMrecBannerReady(); })) {
    try {
      a->ShowMrecBanner();
    } catch (const std::exception& e) {
      ReportError("ShowMrecBanner", &e);
    }
  }
}

// One adapter shows the banner, but the manager does not remember which, so the hide call goes to
// all of them. The collapsible and native banners work the same way.
void AdsManager::HideMrecBanner() {
  ForEachReady("HideMrecBanner", [](AdsInstance* a) { a->HideMrecBanner(); });
}

bool AdsManager::IsMrecBannerReady() {
  return AnyReady("IsMrecBannerReady", [](AdsInstance* a) { return a->IsMrecBannerReady(); });
}

void AdsManager::ShowCollapsibleBanner() {
  if (IsNoAds()) return;
  if (auto* a = FirstReady("IsCollapsibleBannerReady", [](AdsInstance* i) { return i->IsCollapsibleBannerReady(); })) {
    try {
      a->ShowCollapsibleBanner();
    } catch (const std::exception& e) {
      ReportError("ShowCollapsibleBanner", &e);
    }
  }
}

void AdsManager::HideCollapsibleBanner() {
  ForEachReady("HideCollapsibleBanner", [](AdsInstance* a) { a->HideCollapsibleBanner(); });
}

bool AdsManager::IsCollapsibleBannerReady() {
  return AnyReady("IsCollapsibleBannerReady", [](AdsInstance* a) { return a->IsCollapsibleBannerReady(); });
}

// The caller must accept null: it is returned under no-ads, when no adapter has a native ad, and
// when the adapter throws.
INativeAd* AdsManager::GetNativeAd() {
  if (IsNoAds()) return nullptr;
  auto* a = FirstReady("IsNativeAdReady", [](AdsInstance* i) { return i->IsNativeAdReady(); });
  if (!a) return nullptr;
  try {
    return a->GetNativeAd();
  } catch (const std::exception& e) {
    ReportError("GetNativeAd", &e);
  }
  return nullptr;
}

bool AdsManager::IsNativeAdReady() {
  return AnyReady("IsNativeAdReady", [](AdsInstance* a) { return a->IsNativeAdReady(); });
}

void AdsManager::HideNativeAd() {
  ForEachReady("HideNativeAd", [](AdsInstance* a) { a->HideNativeAd(); });
}

// ---- app-open and the leaving window ----

bool AdsManager::ShowAppOpenAds() {
  // Nothing here tests the no-ads preference, the time gaps or the open-ad flags; a caller that
  // needs them must check first.
  auto* a = FirstReady("IsAppOpenAdsReady", [](AdsInstance* i) { return i->IsAppOpenAdsReady(); });
  if (!a) return false;
  try {
    return a->ShowAppOpenAds();
  } catch (const std::exception& e) {
    ReportError("ShowAppOpenAds", &e);
  }
  return false;
}

bool AdsManager::IsAppOpenAdsReady() {
  return AnyReady("IsAppOpenAdsReady", [](AdsInstance* a) { return a->IsAppOpenAdsReady(); });
}

// Opens a window in which interstitials are refused. If a countdown is already running, it simply
// carries on from the new value.
void AdsManager::ResetTimeShowOnFocusInter() {
  AppLeaving = 10;
  StartLeavingCountdown();
}

void AdsManager::StartLeavingCountdown() {
  // A second coroutine would lower the same counter as well and halve the window, so one may run
  // at a time across all instances.
  if (countingDown || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(LeavingCountdown());
}

engine::Routine AdsManager::LeavingCountdown() {
  countingDown = true;
  m_CountdownRunning = true;
  // The counter drops before each wait: 10 becomes 9 at once and reaches 0 after nine waits, when
  // interstitials are allowed again. The loop itself ends one second later.
  while (AppLeaving > 0) {
    AppLeaving -= 1;
    co_await engine::Seconds{1};
  }
  countingDown = false;
  m_CountdownRunning = false;
}

void AdsManager::LoadGdpr() {
  // Adapters that already have consent are skipped, which allows repeated calls from the focus
  // handler.
  ForEachReady("LoadGDPR", [](AdsInstance* a) {
    if (!a->ConsentReady()) a->LoadGDPR();
  });
}

void AdsManager::AskAtt() {
  const std::string action = "CALL";
  // Once this key exists the event is not posted again. The key is not written in this method.
  if (PlayerPrefs::HasKey("PELVO_LOG_ATT_" + action)) return;
  auto e = std::make_shared<Pelvo::PelvoLogATT>();
  e->status = "call";
  e->Post();
}

// The delay keeps the flag up across the focus return that follows a closing video, so that this
// return does not bring an interstitial.
engine::Routine AdsManager::ClearVideoOpenedLater() {
  co_await engine::Seconds{3};
  VideoOpened = false;
}

// Same delay and reason as for videos, for the flag shared by app-open ads and interstitials.
engine::Routine AdsManager::ClearOpenAdsLater() {
  co_await engine::Seconds{3};
  OpenAdsOrInterstitialOpened = false;
}

// A loss stores the times and the time scale and stops there. A gain restores the time scale, then
// runs through the refusals in order and, if none applies, schedules the on-focus interstitial.
void AdsManager::OnApplicationFocus(bool hasFocus) {
  try {
    // Copied before the members are cleared: the rest of the method needs to know about this
    // absence, while a second gain in a row must not see it again.
    bool lossRecorded = m_FocusLossRecorded;
    bool outRecorded = m_OutRecorded;
    if (hasFocus) {
      // Each absence is taken into account once.
      m_FocusLossRecorded = false;
      m_OutRecorded = false;
      // Back to the game's own pause state, as it was when the app left.
      if (lossRecorded) Time::timeScale = m_TimeScaleAtFocusLoss;
    }
    UIDebugLog::Log0(std::string("OnApplicationFocus:hasFocus=") + TrueFalse(hasFocus));
    if (Time::time > 30) LoadGdpr();
    if (!hasFocus) {
      // Two clocks are kept: this one is compared for disposing of old ads, and the startup-based
      // one below for the minimum and maximum absence.
      _lastOutFocusTime = Time::Now();
      _applicationOutTime = Time::realtimeSinceStartup;
      m_TimeScaleAtFocusLoss = Time::timeScale;
      m_FocusLossRecorded = true;
      m_OutRecorded = true;
      return;
    }
    if (!Initialized()) return;
    if (RemoteConfigHelper::GetValueBoolean(RemoteConfigKey::turn_off_focus_ads, false)) {
      LogAds("RemoteConfigKey.turn_off_focus_ads.GetValueBoolean()True");
      // The on-focus ad is switched off, but a leaving window still has to run down or it would go
      // on blocking in-game interstitials.
      if (AppLeaving >= 1) StartLeavingCountdown();
      return;
    }
    if (!outRecorded) {
      // A gain that follows no loss or pause is no return from an absence.
      LogAds("Show inters fail : no focus loss before this return");
      return;
    }
    // Needs a recorded focus loss, since a pause alone does not set _lastOutFocusTime and the
    // difference would refer to an older absence.
    if (FireBaseController::FireBaseRemoteReady && lossRecorded) {
      auto away = std::chrono::duration_cast<std::chrono::seconds>(Time::Now() - _lastOutFocusTime).count();
      // The time away is cut to whole seconds and must exceed the limit: with 300 configured,
      // 300.9 seconds count as 300 and keep the ads, while 301 has them requested anew.
      if (away > RemoteInt(RemoteConfigKey::seconds_to_dispose_ads, 0)) {
        ForEachReady("RequestNewAds", [](AdsInstance* a) { a->RequestNewAds(); });
        AppLeaving = 0;
        LogAds("Show inters fail :Dispose all ads");
        return;
      }
    }
    if (!Kernel::IsReady()) {
      AppLeaving = 0;
      LogAds("Show inters fail : Kernel not ready");
      return;
    }
    if (Time::time < 3) {
      AppLeaving = 0;
      LogAds("Show inters fail : Time too soon < 3s");
      return;
    }
    if (!OnApplicationFocusValid()) {
      LogAds("Show inters fail : OnApplicationFocusValid is False");
      return;
    }
    double outTime = Time::realtimeSinceStartup - _applicationOutTime;
    // After more than half an hour away no interstitial greets the player, and the stored time is
    // moved forward.
    if (outTime > 1800) {
      LogAds("Show inters fail : _applicationOutTime too long");
      _applicationOutTime = Time::realtimeSinceStartup;
      AppLeaving = 0;
      return;
    }
    // With the default of 10, an absence of 9 seconds is refused, and one from 10 up to 1800
    // seconds goes on to the interstitial.
    if (outTime < RemoteInt(RemoteConfigKey::min_seconds_out_focus, 10)) {
      AppLeaving = 0;
      LogAds("Show inters fail : _applicationOutTime too short");
      return;
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(FocusInterstitialLater());
  } catch (const std::exception& e) {
    ReportError("the focus change", &e);
  }
}

engine::Routine AdsManager::FocusInterstitialLater() {
  co_await engine::Seconds{0.1};
  FocusReturnInterstitial();
}

// No after-ad action is passed, so a refusal is announced through OnInterstitialAdsNotShow
// instead. Its handler is called from a try block so that the steps below still run if it throws.
void AdsManager::FocusReturnInterstitial() {
  auto log = PelvoLogCreator::CreateDefaultLogInterstitial("on_focus");
  bool shown = ShowInterstitial(log, true, inFocusIntersLevelCondition, nullptr, 0);
  if (!shown && OnInterstitialAdsNotShow) {
    try {
      OnInterstitialAdsNotShow(true);
    } catch (const std::exception& e) {
      ReportError("OnInterstitialAdsNotShow", &e);
    }
  }
  // Started after the attempt above, so an open leaving window first blocks this return and then
  // begins to run down.
  if (AppLeaving >= 1) StartLeavingCountdown();
  // The lambda must stay without captures: its closure is a temporary that is gone once the
  // coroutine resumes, and captured values would go with it. BannerOpened is static and needs
  // none.
  if (BannerOpened) StartCoroutine([]() -> engine::Routine {
      co_await engine::Seconds{3};
      BannerOpened = false;
    }());
}

// Records the absence for platforms or cases where a pause comes without a focus loss; after a
// loss it moves the start of the absence to the pause. The resume is not handled here, as the
// return is dealt with in OnApplicationFocus.
void AdsManager::OnApplicationPause(bool pauseStatus) {
  UIDebugLog::Log0(std::string("OnApplicationPause:pauseStatus=") + TrueFalse(pauseStatus));
  if (pauseStatus) {
    _applicationOutTime = Time::realtimeSinceStartup;
    m_OutRecorded = true;
  }
}

void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& t) {
  // The names are plain strings, so renaming a member does not change the name under which its
  // field is registered.
  t.Field("waitConsentForm", &AdsManager::waitConsentForm)
      .Field("inFocusIntersLevelCondition", &AdsManager::inFocusIntersLevelCondition)
      .Field("countDownFirstTime", &AdsManager::countDownFirstTime)
      .Field("testSwitch", &AdsManager::testSwitch)
      .Field("timeOutInter", &AdsManager::timeOutInter);
}

ENGINE_REGISTER(AdsManager)

}  // namespace sdk
