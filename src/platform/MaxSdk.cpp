/*
 * Simulates an ad mediation SDK: loads, shows, revenue, rewards and failures are played out with
 * timers and settings, and reported through the MaxSdkCallbacks events. InitializeSdk must finish
 * before loads are accepted. Full-screen ads go from load to ready, show and close, one on screen
 * at a time; banners and MRECs load on creation and are paid for once they are both loaded and
 * shown. The code shares the single State g, which has no lock, so calls belong on the main thread
 * where Later runs its work. Generations, tokens and the epoch let delayed work notice that it is
 * out of date.
 */
#include "platform/MaxSdk.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "platform/EventLog.h"
#include "platform/Services.h"

namespace platform {
namespace {

using engine::Debug;
using engine::MainThread;

// Idle means no ad is held and no load is running: before the first load, after a failed one, and
// once an ad has been taken for showing.
enum class LoadState { Idle, Loading, Ready };

struct FullScreenUnit {
  LoadState state = LoadState::Idle;
  uint64_t generation = 0;
  AdInfo info;
};

struct AdView {
  // Kept apart from being in the map: DestroyView leaves the entry there with created false, so
  // its generation lives on.
  bool created = false;
  bool shown = false;
  LoadState state = LoadState::Idle;
  uint64_t generation = 0;
  // Set when the view's revenue is paid, so hiding and showing the same view again does not pay
  // twice; creating it anew clears it.
  bool impressionPaid = false;
  AdScreen::View view;
  AdInfo info;
};

struct Showing {
  // Set as soon as a show is accepted, while displayed follows after the show latency. Between the
  // two, a second show is already refused but nothing can be closed or clicked.
  bool active = false;
  bool displayed = false;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  AdInfo info;
  double start = 0;
  double length = 0;
  uint64_t token = 0;
};

struct State {
  std::string sdkKey;
  bool initializing = false;
  bool initialized = false;
  bool consent = false;
  bool consentSet = false;
  // True has a timer close full-screen ads; false leaves them up until PressClose.
  bool headless = true;
  int debuggerOpened = 0;
  std::vector<std::string> testDevices;
  std::map<std::pair<int, std::string>, FullScreenUnit> units;  // by format and unit
  std::map<std::string, AdView> banners, mrecs;
  Showing showing;
  uint64_t nextToken = 0;
  std::map<int, size_t> failureIndex;  // by format
  uint64_t epoch = 0;                   // bumped by Reset; older posted work is dropped
};

State g;

const AdFormatConfig& FormatConfig(const ServicesConfig& c, AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return c.ads.banner;
    case AdFormat::MRec: return c.ads.mrec;
    case AdFormat::Interstitial: return c.ads.interstitial;
    case AdFormat::Rewarded: return c.ads.rewarded;
    case AdFormat::AppOpen: return c.ads.appOpen;
  }
  return c.ads.interstitial;
}

MaxAdEvents& Events(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return MaxSdkCallbacks::Banner;
    case AdFormat::MRec: return MaxSdkCallbacks::MRec;
    case AdFormat::Interstitial: return MaxSdkCallbacks::Interstitial;
    case AdFormat::Rewarded: return MaxSdkCallbacks::Rewarded;
    case AdFormat::AppOpen: return MaxSdkCallbacks::AppOpen;
  }
  return MaxSdkCallbacks::Interstitial;
}

// Runs fn on the main thread after `seconds`, unless the SDK was reset meanwhile.
void Later(double seconds, std::function<void()> fn) {
  uint64_t epoch = g.epoch;
  MainThread::PostDelayed(seconds, [epoch, fn = std::move(fn)] {
    if (epoch == g.epoch) fn();
  });
}

void Note(const std::string& what, const std::string& adUnitId) { Debug::Log("MaxSdk: " + what + " " + Mask(adUnitId)); }

AdInfo MakeInfo(AdFormat f, const std::string& adUnitId, const AdFormatConfig& fc) {
  AdInfo info;
  info.AdUnitIdentifier = adUnitId;
  info.AdFormat = AdFormatLabel(f);
  info.NetworkName = fc.networkName;
  info.Revenue = fc.revenue;
  info.RevenuePrecision = fc.revenuePrecision;
  return info;
}

// A load asked before the SDK is initialised, or for no ad unit, is refused:
// the format's load-failed event follows after the usual latency.
bool RefuseLoad(AdFormat f, const std::string& adUnitId, const ServicesConfig& cfg) {
  if (g.initialized && !adUnitId.empty()) return false;
  ErrorInfo e{MaxErrorCode::NotInitialized, adUnitId.empty() ? "empty ad unit" : "SDK not initialised"};
  Later(cfg.latency, [f, adUnitId, e] { Events(f).OnAdLoadFailedEvent.Invoke(adUnitId, e); });
  return true;
}

// Decides a load after its latency: filled (the info) or the next failure code.
bool DecideFill(AdFormat f, const AdFormatConfig& fc, ErrorInfo& error) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  // u draws from 0 up to but not including 1, so a fill rate of 0.8 fills when the draw is below
  // 0.8. Rates of 1 and above or 0 and below are settled without a draw and leave the generator's
  // sequence untouched.
  bool filled = fc.fillRate >= 1.0 || (fc.fillRate > 0.0 && u(Services::Rng()) < fc.fillRate);
  if (filled) return true;
  size_t& i = g.failureIndex[static_cast<int>(f)];
  // Failures of one format walk through its list and start over: with two codes the third failure
  // gets the first again. An empty list gives 204 and leaves the index where it is.
  error.Code = fc.failureCodes.empty() ? 204 : fc.failureCodes[i++ % fc.failureCodes.size()];
  error.Message = error.Code == 204 ? "No Fill" : "Ad load failed";
  return false;
}

void PayRevenue(AdFormat f, const std::string& adUnitId, const AdInfo& info) {
  nlohmann::ordered_json fields;
  fields["format"] = info.AdFormat;
  fields["adUnit"] = Mask(adUnitId);
  fields["network"] = info.NetworkName;
  fields["placement"] = info.Placement;
  fields["revenue"] = info.Revenue;
  fields["precision"] = info.RevenuePrecision;
  EventLog::Append("mediation", "ad_revenue", fields);
  Events(f).OnAdRevenuePaidEvent.Invoke(adUnitId, info);
}

// ---- full-screen formats ----

void LoadFullScreen(AdFormat f, const std::string& adUnitId) {
  Note(std::string("load ") + AdFormatLabel(f), adUnitId);
  auto cfg = Services::Get();
  const AdFormatConfig& fc = FormatConfig(*cfg, f);
  if (RefuseLoad(f, adUnitId, *cfg)) return;
  auto& unit = g.units[{static_cast<int>(f), adUnitId}];
  // One ad per unit: a request while one is loading or waiting to be shown is dropped with a
  // warning and raises no event.
  if (unit.state != LoadState::Idle) {
    Debug::LogWarning(std::string("MaxSdk: ") + AdFormatLabel(f) + " " + Mask(adUnitId) +
                      (unit.state == LoadState::Loading ? " is already loading" : " is already loaded"));
    return;
  }
  unit.state = LoadState::Loading;
  uint64_t gen = ++unit.generation;
  Later(fc.loadLatency, [f, adUnitId, gen] {
    // Settings are read again here, so a fill rate changed during the load latency counts for this
    // load.
    auto cfgNow = Services::Get();
    const AdFormatConfig& fcNow = FormatConfig(*cfgNow, f);
    auto& u = g.units[{static_cast<int>(f), adUnitId}];
    if (u.generation != gen || u.state != LoadState::Loading) return;
    ErrorInfo error;
    if (DecideFill(f, fcNow, error)) {
      // The state is set before the event, so a handler that asks whether the ad is ready, or
      // shows it at once, finds it ready.
      u.state = LoadState::Ready;
      u.info = MakeInfo(f, adUnitId, fcNow);
      Events(f).OnAdLoadedEvent.Invoke(adUnitId, u.info);
    } else {
      // Idle before the event, because a handler may well retry from inside it; in the Loading
      // state that new load would be refused.
      u.state = LoadState::Idle;
      Events(f).OnAdLoadFailedEvent.Invoke(adUnitId, error);
    }
  });
}

bool IsReady(AdFormat f, const std::string& adUnitId) {
  auto it = g.units.find({static_cast<int>(f), adUnitId});
  return it != g.units.end() && it->second.state == LoadState::Ready;
}

// Ends the ad that token stands for. A close timer left over from an ad closed earlier carries an
// old token and does nothing, so it can't cut the next ad short.
void CloseFullScreen(uint64_t token) {
  Showing& s = g.showing;
  if (!s.active || s.token != token || !s.displayed) return;
  double elapsed = engine::Time::realtimeSinceStartup - s.start;
  // The small margin absorbs rounding in the clock subtraction, so a timer that fires right at the
  // end counts as watched. With a length of 30 s, closing after 5 s gives no reward.
  bool watched = elapsed + 1e-6 >= s.length;
  // Copied, then cleared before the events go out: a hidden handler may show the next ad, which
  // needs active to be false and would overwrite s.
  Showing closed = s;
  s = Showing{};
  Note(std::string("closed ") + AdFormatLabel(closed.format), closed.adUnitId);
  // The reward goes out before the hidden event, and an early close raises the hidden event alone.
  if (closed.format == AdFormat::Rewarded && watched) {
    auto cfg = Services::Get();
    Reward r{cfg->ads.rewarded.rewardLabel, cfg->ads.rewarded.rewardAmount};
    Events(closed.format).OnAdReceivedRewardEvent.Invoke(closed.adUnitId, r, closed.info);
  }
  Events(closed.format).OnAdHiddenEvent.Invoke(closed.adUnitId, closed.info);
}

void ShowFullScreen(AdFormat f, const std::string& adUnitId, const std::string& placement) {
  Note(std::string("show ") + AdFormatLabel(f), adUnitId);
  auto cfg = Services::Get();
  const AdFormatConfig& fc = FormatConfig(*cfg, f);
  double showLatency = cfg->ads.showLatency;
  AdInfo info = MakeInfo(f, adUnitId, fc);
  info.Placement = placement;
  auto fail = [&](int code, const std::string& message) {
    ErrorInfo e{code, message};
    Later(showLatency, [f, adUnitId, e, info] { Events(f).OnAdDisplayFailedEvent.Invoke(adUnitId, e, info); });
  };
  if (g.showing.active) return fail(MaxErrorCode::FullscreenAdAlreadyShowing, "a full-screen ad is already showing");
  if (!IsReady(f, adUnitId)) return fail(MaxErrorCode::FullscreenAdNotReady, "ad not ready");
  auto& unit = g.units[{static_cast<int>(f), adUnitId}];
  info = unit.info;
  info.Placement = placement;
  unit.state = LoadState::Idle;  // an ad is shown once
  // Checked after the unit went back to Idle, so an ad that fails to display is used up and has to
  // be loaded again.
  if (fc.displayFailureCode != 0) return fail(fc.displayFailureCode, "ad failed to display");

  Showing& s = g.showing;
  s = Showing{true, false, f, adUnitId, info, 0, fc.adLength, ++g.nextToken};
  uint64_t token = s.token;
  // A negative closeEarlyAfter means play to the end. With an adLength of 30, a value of 5 closes
  // at 5, 40 is cut to 30, and 0 closes with no further delay.
  double closeAfter = fc.closeEarlyAfter >= 0 ? std::min(fc.closeEarlyAfter, fc.adLength) : fc.adLength;
  bool clicks = fc.playerClicks;
  Later(showLatency, [f, adUnitId, token, closeAfter, clicks] {
    Showing& now = g.showing;
    if (!now.active || now.token != token) return;
    now.displayed = true;
    now.start = engine::Time::realtimeSinceStartup;
    // A copy, because a handler of the displayed event may close the ad and clear g.showing before
    // the revenue is paid.
    AdInfo shownInfo = now.info;
    Events(f).OnAdDisplayedEvent.Invoke(adUnitId, shownInfo);
    PayRevenue(f, adUnitId, shownInfo);
    // Halfway to the close: with closeAfter 30 the click comes 15 s in. The token check skips it
    // if the ad was closed sooner.
    if (clicks)
      Later(closeAfter / 2, [token] {
        if (g.showing.active && g.showing.token == token) MaxSdk::PressAd();
      });
    // headless is read as the ad appears, so switching it later does not call off a close already
    // posted.
    if (g.headless) Later(closeAfter, [token] { CloseFullScreen(token); });
  });
}

// ---- banners and MRECs ----

AdView& ViewFor(AdFormat f, const std::string& adUnitId) {
  return (f == AdFormat::Banner ? g.banners : g.mrecs)[adUnitId];
}

float ViewHeight(AdFormat f, const ServicesConfig& c) {
  const AdFormatConfig& fc = FormatConfig(c, f);
  if (fc.height > 0) return fc.height;
  if (f == AdFormat::MRec) return 250;
  return c.device.tablet ? 90.0f : 50.0f;
}

// Called when a load succeeds and when a view is shown, as either can come last. Shown at 0 s and
// loaded at 2 s pays at 2 s; loaded at 2 s and shown at 5 s pays at 5 s.
void MaybePayImpression(AdFormat f, const std::string& adUnitId) {
  AdView& v = ViewFor(f, adUnitId);
  if (v.created && v.shown && v.state == LoadState::Ready && !v.impressionPaid) {
    v.impressionPaid = true;
    PayRevenue(f, adUnitId, v.info);
  }
}

void CreateView(AdFormat f, const std::string& adUnitId, AdViewPosition position, bool atPoint, float x, float y) {
  Note(std::string("create ") + AdFormatLabel(f), adUnitId);
  auto cfg = Services::Get();
  const AdFormatConfig& fc = FormatConfig(*cfg, f);
  if (RefuseLoad(f, adUnitId, *cfg)) return;
  AdView& v = ViewFor(f, adUnitId);
  // The generation is carried over to the fresh AdView. Starting again from 0 would let the load
  // of an earlier view match the new one.
  uint64_t gen = v.generation + 1;
  v = AdView{};
  v.generation = gen;
  v.created = true;
  v.state = LoadState::Loading;
  v.view.adUnitId = adUnitId;
  v.view.position = position;
  v.view.atPoint = atPoint;
  v.view.x = x;
  v.view.y = y;
  v.view.width = f == AdFormat::MRec ? 300.0f : (cfg->device.tablet ? 728.0f : 320.0f);
  v.view.height = ViewHeight(f, *cfg);
  Later(fc.loadLatency, [f, adUnitId, gen] {
    auto cfgNow = Services::Get();
    AdView& now = ViewFor(f, adUnitId);
    if (now.generation != gen || !now.created) return;
    ErrorInfo error;
    if (DecideFill(f, FormatConfig(*cfgNow, f), error)) {
      now.state = LoadState::Ready;
      now.info = MakeInfo(f, adUnitId, FormatConfig(*cfgNow, f));
      Events(f).OnAdLoadedEvent.Invoke(adUnitId, now.info);
      // Looks the view up again, as the loaded handler may have destroyed or recreated it.
      MaybePayImpression(f, adUnitId);
    } else {
      // The view stays created but empty, and nothing here retries; another create call starts a
      // new load.
      now.state = LoadState::Idle;
      Events(f).OnAdLoadFailedEvent.Invoke(adUnitId, error);
    }
  });
}

void SetShown(AdFormat f, const std::string& adUnitId, bool shown) {
  Note(std::string(shown ? "show " : "hide ") + AdFormatLabel(f), adUnitId);
  auto it = (f == AdFormat::Banner ? g.banners : g.mrecs).find(adUnitId);
  if (it == (f == AdFormat::Banner ? g.banners : g.mrecs).end() || !it->second.created) {
    Debug::LogWarning(std::string("MaxSdk: no ") + AdFormatLabel(f) + " created for " + Mask(adUnitId));
    return;
  }
  it->second.shown = shown;
  if (shown) MaybePayImpression(f, adUnitId);
}

void DestroyView(AdFormat f, const std::string& adUnitId) {
  Note(std::string("destroy ") + AdFormatLabel(f), adUnitId);
  auto& map = f == AdFormat::Banner ? g.banners : g.mrecs;
  auto it = map.find(adUnitId);
  if (it == map.end()) return;
  uint64_t gen = it->second.generation + 1;
  it->second = AdView{};
  it->second.generation = gen;  // a pending load of the destroyed view is dropped
}

AdRect Layout(AdFormat f, const std::string& adUnitId) {
  auto& map = f == AdFormat::Banner ? g.banners : g.mrecs;
  auto it = map.find(adUnitId);
  if (it == map.end() || !it->second.created) return {};
  const auto& v = it->second.view;
  return {v.x, v.y, v.width, v.height};
}

AdScreen::View VisibleView(const std::map<std::string, AdView>& map) {
  // Takes the first match in id order, so with two views up at once just one is reported.
  for (auto& [id, v] : map)
    if (v.created && v.shown && v.state == LoadState::Ready) {
      AdScreen::View out = v.view;
      out.visible = true;
      return out;
    }
  return {};
}

}  // namespace

const char* AdFormatLabel(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MREC";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::AppOpen: return "APPOPEN";
  }
  return "?";
}

void MaxSdk::SetSdkKey(const std::string& sdkKey) {
  g.sdkKey = sdkKey;
  Debug::Log("MaxSdk: SDK key set (" + Mask(sdkKey) + ")");
}

void MaxSdk::InitializeSdk() {
  // A call while the first is still running or after it has finished does nothing, so the
  // initialised event is raised at most once between resets.
  if (g.initialized || g.initializing) return;
  if (g.sdkKey.empty()) {
    Debug::LogError("MaxSdk: InitializeSdk without an SDK key; the SDK stays uninitialised");
    return;
  }
  g.initializing = true;
  Debug::Log("MaxSdk: initialising");
  Later(Services::Get()->ads.initLatency, [] {
    // Flags change before the event, so a handler can start loading ads right away without being
    // refused.
    g.initializing = false;
    g.initialized = true;
    MaxSdkCallbacks::OnSdkInitializedEvent.Invoke(SdkConfiguration{true, "US"});
  });
}

bool MaxSdk::IsInitialized() { return g.initialized; }

void MaxSdk::SetHasUserConsent(bool consent) {
  g.consent = consent;
  // Tells a refusal apart from consent not yet set; both leave g.consent false.
  g.consentSet = true;
  Debug::Log(std::string("MaxSdk: user consent ") + (consent ? "given" : "refused"));
}
bool MaxSdk::HasUserConsent() { return g.consent; }
bool MaxSdk::IsUserConsentSet() { return g.consentSet; }

void MaxSdk::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& advertisingIds) {
  g.testDevices = advertisingIds;
  std::string masked;
  for (auto& id : advertisingIds) masked += (masked.empty() ? "" : ", ") + Mask(id);
  Debug::Log("MaxSdk: test devices [" + masked + "]");
}

void MaxSdk::ShowMediationDebugger() {
  ++g.debuggerOpened;
  Debug::Log("MaxSdk: mediation debugger opened");
}

float MaxSdk::GetScreenDensity() { return Services::Get()->device.density; }
bool MaxSdk::IsTablet() { return Services::Get()->device.tablet; }

void MaxSdk::CreateBanner(const std::string& id, AdViewPosition p) { CreateView(AdFormat::Banner, id, p, false, 0, 0); }
void MaxSdk::ShowBanner(const std::string& id) { SetShown(AdFormat::Banner, id, true); }
void MaxSdk::HideBanner(const std::string& id) { SetShown(AdFormat::Banner, id, false); }
void MaxSdk::DestroyBanner(const std::string& id) { DestroyView(AdFormat::Banner, id); }
void MaxSdk::SetBannerBackgroundColor(const std::string& id, AdColor color) {
  auto it = g.banners.find(id);
  if (it != g.banners.end() && it->second.created) it->second.view.background = color;
}
AdRect MaxSdk::GetBannerLayout(const std::string& id) { return Layout(AdFormat::Banner, id); }

void MaxSdk::CreateMRec(const std::string& id, AdViewPosition p) { CreateView(AdFormat::MRec, id, p, false, 0, 0); }
void MaxSdk::CreateMRec(const std::string& id, float x, float y) {
  CreateView(AdFormat::MRec, id, AdViewPosition::TopLeft, true, x, y);
}
void MaxSdk::ShowMRec(const std::string& id) { SetShown(AdFormat::MRec, id, true); }
void MaxSdk::HideMRec(const std::string& id) { SetShown(AdFormat::MRec, id, false); }
void MaxSdk::DestroyMRec(const std::string& id) { DestroyView(AdFormat::MRec, id); }
AdRect MaxSdk::GetMRecLayout(const std::string& id) { return Layout(AdFormat::MRec, id); }

void MaxSdk::LoadInterstitial(const std::string& id) { LoadFullScreen(AdFormat::Interstitial, id); }
bool MaxSdk::IsInterstitialReady(const std::string& id) { return IsReady(AdFormat::Interstitial, id); }
void MaxSdk::ShowInterstitial(const std::string& id, const std::string& placement) {
  ShowFullScreen(AdFormat::Interstitial, id, placement);
}
void MaxSdk::LoadRewardedAd(const std::string& id) { LoadFullScreen(AdFormat::Rewarded, id); }
bool MaxSdk::IsRewardedAdReady(const std::string& id) { return IsReady(AdFormat::Rewarded, id); }
void MaxSdk::ShowRewardedAd(const std::string& id, const std::string& placement) {
  ShowFullScreen(AdFormat::Rewarded, id, placement);
}
void MaxSdk::LoadAppOpenAd(const std::string& id) { LoadFullScreen(AdFormat::AppOpen, id); }
bool MaxSdk::IsAppOpenAdReady(const std::string& id) { return IsReady(AdFormat::AppOpen, id); }
void MaxSdk::ShowAppOpenAd(const std::string& id, const std::string& placement) {
  ShowFullScreen(AdFormat::AppOpen, id, placement);
}

AdScreen MaxSdk::Screen() {
  AdScreen s;
  if (g.showing.active && g.showing.displayed) {
    s.fullScreen.showing = true;
    s.fullScreen.format = g.showing.format;
    s.fullScreen.adUnitId = g.showing.adUnitId;
    // A length of 30 started at 100 leaves 18 at time 112; past the end it stays at 0.
    s.fullScreen.secondsLeft =
        std::max(0.0, g.showing.length - (engine::Time::realtimeSinceStartup - g.showing.start));
    s.fullScreen.networkName = g.showing.info.NetworkName;
    // A rewarded ad can be closed early at the cost of its reward; other formats offer closing
    // once the time is up.
    s.fullScreen.canClose = g.showing.format == AdFormat::Rewarded || s.fullScreen.secondsLeft <= 0;
  }
  s.banner = VisibleView(g.banners);
  s.mrec = VisibleView(g.mrecs);
  return s;
}

void MaxSdk::PressClose() { CloseFullScreen(g.showing.token); }

void MaxSdk::PressAd() {
  if (!g.showing.active || !g.showing.displayed) return;
  Events(g.showing.format).OnAdClickedEvent.Invoke(g.showing.adUnitId, g.showing.info);
}

void MaxSdk::SetHeadless(bool headless) { g.headless = headless; }
int MaxSdk::MediationDebuggerOpenCount() { return g.debuggerOpened; }
std::vector<std::string> MaxSdk::TestDeviceAdvertisingIdentifiers() { return g.testDevices; }

void MaxSdk::Reset() {
  // The counter must survive the clearing of g. Back at 0 it would match work posted before the
  // first reset, which would then run on the fresh state.
  uint64_t epoch = g.epoch + 1;
  g = State{};
  g.epoch = epoch;
  MaxSdkCallbacks::OnSdkInitializedEvent.Clear();
  for (auto* e : {&MaxSdkCallbacks::Banner, &MaxSdkCallbacks::MRec, &MaxSdkCallbacks::Interstitial,
                  &MaxSdkCallbacks::Rewarded, &MaxSdkCallbacks::AppOpen})
    *e = MaxAdEvents{};
}

}  // namespace platform
