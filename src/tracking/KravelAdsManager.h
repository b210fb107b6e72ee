#pragma once
// The game's one entry to advertising: every interstitial, app-open ad,
// rewarded video, banner and medium rectangle the game asks for goes through
// here. It applies the build's cheat and skip-ads switches, shows the loading
// blocker around app-open and rewarded requests and hands the request to
// MyPartnerBridge_Ads. Every request answers its caller exactly once.
//
// The interface layer supplies the popups through the hooks below (this
// layer cannot include it); without a hook the request goes on without that
// popup.
#include <functional>
#include <string>

namespace tracking {

class KravelAdsManager {
 public:
  // ---- hooks set by the interface layer ----
  // The loading blocker with a text, hiding itself after `seconds` of real time.
  static inline std::function<void(const std::string& text, float seconds)> showLoading;
  static inline std::function<void()> hideLoading;
  // The 3-2-1 ad-break countdown; must call onCountFinish once when it ends.
  static inline std::function<void(std::function<void()> onCountFinish)> showAdBreak;
  // A short message for `seconds`.
  static inline std::function<void(const std::string& text, float seconds)> showToast;

  // An interstitial when allowed, then action; action at once otherwise.
  static void ShowAd_Interstitial(const std::string& placement, std::function<void()> action, bool showAdBreakPopup);
  static bool IsInterstitialReady();
  static bool IsInterstitialValid(bool isOnFocus);
  // Runs action right away; the app-open ad shows over the game.
  static void ShowAd_AppOpen(const std::string& placement, std::function<void()> action);
  static bool IsAppOpenReady();
  // reward(true) once the video granted its reward; reward(false) when there
  // is none or it ended without the reward.
  static void ShowAd_RewardedVideo(const std::string& item_id, const std::string& item_type,
                                   const std::string& placement, std::function<void(bool)> reward);
  static bool IsRewardedVideoReady();
  static void ShowAd_Banner();
  static void HideAd_Banner();
  static void ShowAd_MRECBanner();
  static void HideAd_MRECBanner();

  // Asks for the device's advertising identifier and registers it as the
  // mediation SDK's test device.
  static void SetupTestENV();
  static void SetTestDevice(const std::string& advertisingId);
  static void ShowDebugInspector();

  // The hooks back to none (tests).
  static void ResetHooks();

  // Loading blocker and toast through their hooks, when set.
  static void ShowLoading(const std::string& text, float seconds);
  static void HideLoading();
  static void ShowToast(const std::string& text, float seconds);
};

}  // namespace tracking
