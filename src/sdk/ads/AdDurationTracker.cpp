/*
 * Times one full-screen ad through a singleton and keeps a banner strip in step with the banner. A
 * show resets the measurement, clicks and leave/return pairs add to it, and the dismissal
 * subtracts the time away and returns the metrics. The strip takes its first state from the ad
 * manager once the kernel has loaded, then follows the manager's banner event until it is
 * destroyed.
 */
#include "sdk/ads/AdDurationTracker.h"

#include <cfenv>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

namespace {
double SecondsBetween(AdDurationTracker::TimePoint from, AdDurationTracker::TimePoint to) {
  return std::chrono::duration<double>(to - from).count();
}
// Halves go to the even neighbour.
int RoundHalfEven(double v) {
  // The rounding mode belongs to the whole thread, so it is saved and put back; 2.5 gives 2 and
  // 3.5 gives 4.
  int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  double r = std::nearbyint(v);
  std::fesetround(mode);
  return static_cast<int>(r);
}
}  // namespace

AdDurationTracker& AdDurationTracker::Instance() {
  static AdDurationTracker tracker;
  return tracker;
}

void AdDurationTracker::OnAdShowedFullScreenContent() {
  leaveDuration = 0;
  numberOfClicks = 0;
  adShowedTime = engine::Time::Now();
  adDismissedTime.reset();
  adClickedTime.reset();
  adBounceBackTime.reset();
  userLeaveTime.reset();
  userReturnTime.reset();
}

void AdDurationTracker::OnUserClickedAd() {
  numberOfClicks += 1;
  // Every click counts, but only the first is timed: a click 2.1 seconds after the show is kept as
  // 3, and later ones leave it.
  if ((adClickedTime && *adClickedTime > 0) || !adShowedTime) return;
  adClickedTime = static_cast<int>(std::ceil(SecondsBetween(*adShowedTime, engine::Time::Now())));
}

void AdDurationTracker::OnUserLeavesApp() { userLeaveTime = engine::Time::Now(); }

void AdDurationTracker::OnUserReturnsToApp() {
  if (!userLeaveTime) return;
  userReturnTime = engine::Time::Now();
  double span = SecondsBetween(*userLeaveTime, *userReturnTime);
  // Stays outside add up here, while the bounce-back value keeps only the latest one.
  leaveDuration += span;
  adBounceBackTime = static_cast<int>(std::trunc(span));
}

AdDurationTracker::AdMetrics AdDurationTracker::OnAdDismissedFullScreenContent() {
  if (!adShowedTime) return AdMetrics{0, 0, std::nullopt, std::nullopt};
  adDismissedTime = engine::Time::Now();
  // Shown for 30.5 seconds with 10 seconds away gives 20.5, reported as 20.
  int duration = RoundHalfEven(SecondsBetween(*adShowedTime, *adDismissedTime) - leaveDuration);
  return AdMetrics{duration, numberOfClicks, adClickedTime, adBounceBackTime};
}

// ---- SyncToBanner ----

void SyncToBanner::Start() {
  KernelLoadedView::Start();
  UpdateSize();
}

void SyncToBanner::OnKernelLoaded() {
  KernelLoadedView::OnKernelLoaded();
  AdsManager* manager = Kernel::Resolve<AdsManager>();
  if (!manager) {
    UIDebugLog::Log("SyncToBanner: no ad manager; the banner strip stays as it is");
    return;
  }
  SetActive(manager->IsBannerShowing());
  m_Manager = manager;
  // The handler outlives this call, so it holds a Ref and tests it before use.
  engine::Ref<SyncToBanner> self(this);
  m_Handle = manager->onBannerShow->Action.Add([self](bool shown) {
    if (!self) return;
    UIDebugLog::Log(std::string("SyncToBanner: ") + (shown ? "True" : "False"));
    self->SetActive(shown);
    self->UpdateSize();
  });
}

void SyncToBanner::OnDestroy() {
  // Removed from the same manager it was added to, not from one resolved anew.
  if (m_Handle && m_Manager) m_Manager->onBannerShow->Action.Remove(m_Handle);
  m_Handle = {};
}

void SyncToBanner::Check() {
  if (auto* manager = Kernel::Resolve<AdsManager>()) SetActive(manager->IsBannerShowing());
  UpdateSize();
}

void SyncToBanner::SetActive(bool value) {
  gameObject()->SetActive(value);
  if (bannerUiBackground) bannerUiBackground->gameObject()->SetActive(value);
}

void SyncToBanner::UpdateSize() {
  if (!bannerUiBackground) return;
  engine::Vector2 size = bannerUiBackground->sizeDelta();
  // Only the height changes; the width stays as laid out.
  size.y = AdsManager::BannerHeight + addHeight;
  bannerUiBackground->SetSizeDelta(size);
}

bool SyncToBanner::HaveNotch() { return engine::Screen::safeArea().height < static_cast<float>(engine::Screen::height); }

void SyncToBanner::Reflect(engine::TypeBuilder<SyncToBanner>& t) {
  t.Field("bannerUiBackground", &SyncToBanner::bannerUiBackground)
      .Field("addHeight", &SyncToBanner::addHeight)
      .Field("iosHomeButtonHeight", &SyncToBanner::iosHomeButtonHeight)
      .Field("test", &SyncToBanner::test);
}

ENGINE_REGISTER(SyncToBanner)

}  // namespace sdk
