#pragma once
// An ad manager on a kernel with the analytics and attribution services, a
// scripted adapter standing in for an ad network, and readers of what the
// stand-ins logged.
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "sdk/ads/AdsInstance.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/analytics/AnalyticsFixture.h"
#include "sdk/analytics/AppFlyerController.h"
#include "sdk/core/LoadingTransition.h"

// An adapter whose ads are what the test says: ready or not, and shown,
// closed and rewarded when the test drives it.
class FakeAdapter : public sdk::AdsInstance {
  ENGINE_OBJECT(FakeAdapter, sdk::AdsInstance)
 public:
  bool interReady = true, videoReady = true, appOpenReady = false, remoteActive = false, reportInit = true;
  bool interShowing = false, videoShowing = false, nativeReady = false;
  int nativeShows = 0, nativeHides = 0;
  int interShows = 0, videoShows = 0, appOpenShows = 0, newAdsRequests = 0, bannerShows = 0, bannerHides = 0;
  int setups = 0;
  // What a show does (nothing: the ad never reports back).
  std::function<void(FakeAdapter&)> onShowInterstitial, onShowVideo;

  void SetupAction(int index, std::shared_ptr<sdk::IntAction> a, std::shared_ptr<sdk::BooleanAction> b,
                   std::shared_ptr<sdk::BaseAction> c, std::shared_ptr<sdk::BooleanAction> d, bool e,
                   std::shared_ptr<sdk::BaseAction> f) override {
    AdsInstance::SetupAction(index, a, b, c, d, e, f);
    ++setups;
    SetConsentReady(true);
    SetInitialized(true);
    if (reportInit) CheckInitialized();
  }
  // The test's hands on the ad.
  void Display() {
    interShowing = true;
    OnInterstitialDisplayed();
  }
  void Close() {
    interShowing = false;
    OnAdsClosed();
  }
  void Reward() { VideoRewarded->Invoke(); }
  void VideoClosed() {
    videoShowing = false;
    OnVideoAdsEnded(false);
  }
  void VideoFailed() { OnVideoAdsEnded(true); }
  void SetFlags(bool initialized, bool consent) {
    SetInitialized(initialized);
    SetConsentReady(consent);
  }

  void ShowVideoAds() override {
    ++videoShows;
    videoShowing = true;
    if (onShowVideo) onShowVideo(*this);
  }
  void LoadVideoAds() override {}
  bool IsVideoAdsReady() override { return videoReady; }
  bool IsInterstitialReady() override { return interReady; }
  void ShowInterstitial(bool) override {
    ++interShows;
    if (onShowInterstitial) onShowInterstitial(*this);
  }
  void CheckShowBanner() override {}
  bool BannerIsShowing() override { return false; }
  bool IntersIsShowing() override { return interShowing; }
  bool VideoIsShowing() override { return videoShowing; }
  void DestroyBanner() override {}
  bool IsInitialized() override { return true; }
  void HideBanner() override { ++bannerHides; }
  void ShowBanner() override { ++bannerShows; }
  void HideNativeBanner() override { ++nativeHides; }
  void ShowNativeBanner() override { ++nativeShows; }
  bool IsNativeReady() override { return nativeReady; }
  void ShowMrecBanner() override {}
  void HideMrecBanner() override {}
  bool IsMrecBannerReady() override { return false; }
  bool ShowAppOpenAds() override {
    ++appOpenShows;
    return appOpenReady;
  }
  bool IsAppOpenAdsReady() override { return appOpenReady; }
  void ShowCollapsibleBanner() override {}
  void HideCollapsibleBanner() override {}
  bool IsCollapsibleBannerReady() override { return false; }
  bool IsNativeAdReady() override { return false; }
  sdk::INativeAd* GetNativeAd() override { return nullptr; }
  void HideNativeAd() override {}
  bool IsRemoteActive() override { return remoteActive; }
  void RequestNewAds() override { ++newAdsRequests; }
  void ShowDebugger() override {}
};

// For tests of other layers: the kernel's statics reset, keeping the
// handlers of NeedPauseGame (put there by the interface's registration).
inline void ResetSdkKeepingPauseHook() {
  engine::Delegate<bool> pause = sdk::Kernel::NeedPauseGame;
  sdk::Kernel::ResetStatics();
  sdk::Kernel::NeedPauseGame = pause;
  sdk::FireBaseController::ResetStatics();
  sdk::AdsManager::ResetStatics();
}

// A kernel with remote configuration and analytics whose ad manager, on its
// child "Ads", has one adapter of type A; stepped 2.5 s until it is ready.
template <typename A>
A* MakeKernelWithAdapter(engine::World& world) {
  auto* go = world.CreateGameObject("Kernel");
  go->SetActive(false);
  auto* rc = go->AddComponent<sdk::RemoteConfigController>();
  go->AddComponent<sdk::FireBaseController>()->remoteConfigController = rc;
  auto* ads = world.CreateGameObject("Ads", go->transform());
  ads->AddComponent<sdk::AdsManager>();
  auto* adapter = ads->AddComponent<A>();
  go->AddComponent<sdk::Kernel>();
  go->SetActive(true);
  world.StepSeconds(2.5, 0.05f);
  EXPECT_TRUE(sdk::Kernel::Resolve<sdk::AdsManager>());
  return adapter;
}

class AdsTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    sdk::AdsManager::ResetStatics();
  }
  void TearDown() override {
    sdk::AdsManager::ResetStatics();
    AnalyticsTest::TearDown();
  }

  // Remote values the next fetch answers.
  static void SetRemote(const std::map<std::string, std::string>& values) {
    auto c = *platform::Services::Get();
    c.remoteConfig.values = values;
    platform::Services::Set(c);
  }

  // A kernel with analytics, attribution and, on its child "Ads", the ad
  // manager and what `addAdapters` puts there; stepped until the manager has
  // its adapters and the remote values are in.
  sdk::AdsManager* MakeKernelWithAds(const std::function<void(engine::GameObject*)>& addAdapters,
                                     int countDownFirstTime = 0, double seconds = 2.5) {
    auto* go = world->CreateGameObject("Kernel");
    go->SetActive(false);
    auto* rc = go->AddComponent<sdk::RemoteConfigController>();
    auto* fb = go->AddComponent<sdk::FireBaseController>();
    fb->remoteConfigController = rc;
    if (configureRemote) configureRemote(*rc);
    auto* af = go->AddComponent<sdk::AppFlyerController>();
    af->devKey = "abcdefghijklmnopqrstuv";
    af->appID_GP = "com.example.game";
    auto* ads = world->CreateGameObject("Ads", go->transform());
    auto* m = ads->AddComponent<sdk::AdsManager>();
    m->countDownFirstTime = countDownFirstTime;
    if (addAdapters) addAdapters(ads);
    go->AddComponent<sdk::Kernel>();
    go->SetActive(true);
    Run(seconds);
    return m;
  }
  FakeAdapter* MakeKernelWithFake(int countDownFirstTime = 0) {
    FakeAdapter* fake = nullptr;
    MakeKernelWithAds([&](engine::GameObject* ads) { fake = ads->AddComponent<FakeAdapter>(); }, countDownFirstTime);
    return fake;
  }
  sdk::AdsManager* Manager() const { return sdk::Kernel::Resolve<sdk::AdsManager>(); }

  void Run(double seconds, float dt = 0.05f) { world->StepSeconds(seconds, dt); }

  static std::shared_ptr<sdk::Pelvo::PelvoLogShowInterstitial> InterLog(const std::string& placement, int level = 10) {
    auto l = std::make_shared<sdk::Pelvo::PelvoLogShowInterstitial>();
    l->placement = placement;
    l->level = level;
    return l;
  }
  static std::shared_ptr<sdk::Pelvo::PelvoLogVideoRewarded> VideoLog(const std::string& placement) {
    auto l = std::make_shared<sdk::Pelvo::PelvoLogVideoRewarded>();
    l->placement = placement;
    l->item_type = "hint";
    l->item_id = "show_hint";
    return l;
  }
  static std::vector<std::string> AttributionNames() {
    std::vector<std::string> out;
    for (auto& e : Lines("attribution", "event")) out.push_back(e["name"]);
    return out;
  }

  // Lets a test shape the remote configuration before the kernel wakes.
  std::function<void(sdk::RemoteConfigController&)> configureRemote;
};
