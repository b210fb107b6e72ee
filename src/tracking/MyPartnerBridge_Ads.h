#pragma once
// The static bridge from the game's ad requests to the SDK's ad manager: it
// checks readiness, counts the ads shown in the player's data row, attaches
// the SDK's analytics logs and runs the optional 3-2-1 ad break before an
// interstitial. Each request answers its caller exactly once, also when the
// manager is missing.
#include <functional>
#include <optional>
#include <string>

namespace sdk {
class AdsManager;
}

namespace tracking {

class MyPartnerBridge_Ads {
 public:
  static sdk::AdsManager* Manager();

  static bool IsInterstitialReady();
  // Whether an interstitial would be shown now: ready and passing every rule
  // of the ad manager (for a placement: also its first-run countdown and ignore
  // list; without one: the countdown only).
  static bool IsInterstitialValid(bool isOnFocus, const std::optional<std::string>& placement = std::nullopt);
  // The interstitial counter rises only when the ad is really on screen.
  static void ShowAd_Interstitial(const std::string& placement, std::function<void()> action, bool showAdsBreak,
                                  int loadingIndex);
  static bool IsAppOpenReady();
  static void ShowAd_AppOpen(const std::string& screen, std::function<void()> action);
  static bool IsRewardedVideoReady();
  static void ShowAd_RewardedVideo(const std::string& item_id, const std::string& item_type,
                                   const std::string& placement, std::function<void(bool)> rewardAction);
  static void ShowAd_Banner();
  static void HideAd_Banner();
  static void ShowAd_MRECBanner();
  static void HideAd_MRECBanner();
  static void AddRewardedVideoLoadedEvent(std::function<void(bool)> onLoaded);
};

}  // namespace tracking
