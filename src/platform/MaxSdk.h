#pragma once
// Ad-mediation SDK stand-in in the shape the ad adapter calls: set key,
// initialise, banners and MRECs, interstitial / rewarded / app-open ads,
// consent, test devices, the mediation debugger. Every event arrives on the
// main thread after the latency of the services file, in the vendor's order:
// loaded | load failed; then on show: displayed, revenue paid, (clicked),
// (reward received), hidden; or display failed.
//
// What is on screen is a plain query (Screen()) so the render layer can draw
// the full-screen ad with its countdown and close button, and banners as
// strips; PressClose() / PressAd() are the player's input on it. Headless
// (the default) a full-screen ad closes itself after its configured length,
// or early when the services file says so. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

namespace platform {

enum class AdViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter,
                            BottomRight };
enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
// The ad-format label carried by AdInfo: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN".
const char* AdFormatLabel(AdFormat f);

struct AdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;
  std::string NetworkName;
  std::string Placement;
  double Revenue = 0;
  std::string RevenuePrecision;
};

struct ErrorInfo {
  int Code = 0;
  std::string Message;
};

struct Reward {
  std::string Label;
  int Amount = 0;
};

struct SdkConfiguration {
  bool IsSuccessfullyInitialized = false;
  std::string CountryCode;
};

struct AdColor {
  float r = 0, g = 0, b = 0, a = 0;
};

struct AdRect {
  float x = 0, y = 0, width = 0, height = 0;  // density-independent pixels
};

// The events of one ad format.
struct MaxAdEvents {
  engine::Delegate<const std::string&, const AdInfo&> OnAdLoadedEvent;
  engine::Delegate<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
  engine::Delegate<const std::string&, const AdInfo&> OnAdDisplayedEvent;
  engine::Delegate<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
  engine::Delegate<const std::string&, const AdInfo&> OnAdClickedEvent;
  engine::Delegate<const std::string&, const AdInfo&> OnAdHiddenEvent;
  engine::Delegate<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
  engine::Delegate<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;  // rewarded only
};

struct MaxSdkCallbacks {
  static inline engine::Delegate<const SdkConfiguration&> OnSdkInitializedEvent;
  static inline MaxAdEvents Banner, MRec, Interstitial, Rewarded, AppOpen;
};

// Error codes the stand-in reports besides the services file's failure codes.
namespace MaxErrorCode {
constexpr int NotInitialized = -1;
constexpr int FullscreenAdAlreadyShowing = -23;
constexpr int FullscreenAdNotReady = -24;
}  // namespace MaxErrorCode

struct AdScreen {
  struct FullScreen {
    bool showing = false;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    double secondsLeft = 0;  // countdown; 0 once the ad has run its length
    std::string networkName;
    // The close button works: a rewarded ad at any time (closed early it
    // gives no reward), other formats once they have run their length.
    bool canClose = false;
  };
  struct View {
    bool visible = false;
    std::string adUnitId;
    AdViewPosition position = AdViewPosition::BottomCenter;
    bool atPoint = false;  // created at x, y instead of a named position
    float x = 0, y = 0;
    float width = 0, height = 0;
    AdColor background;
  };
  FullScreen fullScreen;
  View banner;
  View mrec;
};

class MaxSdk {
 public:
  static void SetSdkKey(const std::string& sdkKey);
  static void InitializeSdk();
  static bool IsInitialized();

  static void SetHasUserConsent(bool consent);
  static bool HasUserConsent();
  static bool IsUserConsentSet();
  static void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& advertisingIds);
  static void ShowMediationDebugger();
  static float GetScreenDensity();
  static bool IsTablet();

  static void CreateBanner(const std::string& adUnitId, AdViewPosition position);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static void DestroyBanner(const std::string& adUnitId);
  static void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color);
  static AdRect GetBannerLayout(const std::string& adUnitId);

  static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
  static void CreateMRec(const std::string& adUnitId, float x, float y);
  static void ShowMRec(const std::string& adUnitId);
  static void HideMRec(const std::string& adUnitId);
  static void DestroyMRec(const std::string& adUnitId);
  static AdRect GetMRecLayout(const std::string& adUnitId);

  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {});
  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {});
  static void LoadAppOpenAd(const std::string& adUnitId);
  static bool IsAppOpenAdReady(const std::string& adUnitId);
  static void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {});

  // The render layer's view of the ads, and the player's input on them.
  static AdScreen Screen();
  static void PressClose();  // closes the full-screen ad; before its end a rewarded ad gives no reward
  static void PressAd();     // a click on the full-screen ad
  // Headless, a full-screen ad closes itself; in the window the player closes it.
  static void SetHeadless(bool headless);

  // What was asked, for tests and the test panel.
  static int MediationDebuggerOpenCount();
  static std::vector<std::string> TestDeviceAdvertisingIdentifiers();

  static void Reset();
};

}  // namespace platform
