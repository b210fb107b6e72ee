#pragma once
// Measures one full-screen ad at a time (when it was shown, how often and
// how soon it was clicked, how long the user was away) for the ad-duration
// event; and the banner strip that follows the banner's visibility.
#include <chrono>
#include <optional>

#include "engine/core/Delegate.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/Kernel.h"
#include "engine/core/RectTransform.h"

namespace engine {
class RectTransform;
}

namespace sdk {

class AdsManager;

class AdDurationTracker {
 public:
  using AdMetrics = Pelvo::AdDurationMetrics;
  using TimePoint = std::chrono::system_clock::time_point;

  // The one tracker of the run.
  static AdDurationTracker& Instance();

  double leaveDuration = 0;
  int numberOfClicks = 0;
  std::optional<TimePoint> adShowedTime;
  std::optional<TimePoint> adDismissedTime;
  std::optional<int> adClickedTime;     // seconds from show to the first click, rounded up
  std::optional<int> adBounceBackTime;  // seconds of the last stay outside, truncated
  std::optional<TimePoint> userLeaveTime, userReturnTime;

  // Starts a new measurement.
  void OnAdShowedFullScreenContent();
  void OnUserClickedAd();
  void OnUserLeavesApp();
  void OnUserReturnsToApp();
  // Duration (seconds shown minus seconds away, halves to even), clicks,
  // first-click time and bounce-back; zeros without a show.
  AdMetrics OnAdDismissedFullScreenContent();

  // Forgets the current measurement (tests, a fresh run).
  void Reset() { *this = AdDurationTracker(); }
};

// Keeps a strip of the interface (the banner's background) visible only while
// the banner shows, as tall as the banner plus addHeight.
class SyncToBanner : public KernelLoadedView {
  ENGINE_OBJECT(SyncToBanner, KernelLoadedView)
 public:
  engine::Ref<engine::RectTransform> bannerUiBackground;
  float addHeight = 0;
  float iosHomeButtonHeight = 100;  // not read
  int test = 0;                     // not read

  float AddHeight() const { return addHeight; }
  void Check();
  // The screen's safe area is lower than the screen.
  static bool HaveNotch();

  void Start() override;
  void OnKernelLoaded() override;
  void OnDestroy() override;
  static void Reflect(engine::TypeBuilder<SyncToBanner>& t);

 private:
  void SetActive(bool value);
  void UpdateSize();
  engine::Ref<AdsManager> m_Manager;
  engine::DelegateHandle m_Handle;
};

}  // namespace sdk
