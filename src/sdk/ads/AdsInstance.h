#pragma once
// The contract of an ad adapter: one component that speaks to one ad network
// or mediation service, placed on the ad manager's object. The manager hands
// over its callback holders at set-up and talks to the adapter only through
// the operations below.
//
// What the manager relies on from every adapter:
//  1. after SetupAction, InitializedEvent(_index) exactly once, when it can
//     load ads;
//  2. VideoLoaded(true) when a rewarded video has loaded, (false) when loaded
//     ads are dropped;
//  3. VideoRewarded() when the user earned the reward (the only place a
//     reward is granted);
//  4. OnBannerShow(true/false) on every change of banner visibility;
//  5. OnAdsShowed() when a full-screen ad pauses the game, OnAdsClosed() when
//     a full-screen ad is gone, ResetTimeShowOnFocusInter() after an app-open
//     ad closed;
//  6. OnInterstitialDisplayed() when an interstitial (or an ad standing in
//     for it) is really on screen, and OnVideoAdsEnded() when a rewarded
//     video closes or cannot be shown, so the manager can count real shows
//     and answer a rewarded request that ends without its reward.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "sdk/core/Actions.h"
#include "engine/ui/Image.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace sdk {

class AdDurationTracker;
class AdsManager;

// A native ad that can fill a view. No adapter of this build returns one.
class INativeAd {
 public:
  virtual ~INativeAd() = default;
  virtual void ShowNativeAds(engine::Text* text, engine::Image* icon, engine::GameObject* clickableObj) = 0;
  virtual void ShowNativeAds(engine::Text* text, engine::Image* icon, engine::GameObject* installButton,
                             engine::GameObject* iconObj) = 0;
};

class AdsInstance : public engine::Script {
  ENGINE_OBJECT(AdsInstance, engine::Script)
 public:
  enum class AdsState { NotStart = 0, Requesting = 1, Failed = 2, Loaded = 3, Showing = 4, Closed = 5, Hidden = 6 };

  // Use the network's test units instead of the real ad units.
  bool testAds = false;
  std::shared_ptr<IntAction> InitializedEvent = std::make_shared<IntAction>();
  std::shared_ptr<BaseAction> VideoRewarded = std::make_shared<BaseAction>();
  std::shared_ptr<BaseAction> OnPaidAd = std::make_shared<BaseAction>();
  std::shared_ptr<BooleanAction> OnBannerShow = std::make_shared<BooleanAction>();
  std::shared_ptr<BooleanAction> VideoLoaded = std::make_shared<BooleanAction>();
  bool showBanner = true;
  // Chosen when remote configuration names no mediation platform.
  bool isDefault = true;
  int _index = 0;
  AdDurationTracker* adDurationTracker = nullptr;
  bool isNative = false;

  bool ConsentReady() const { return m_ConsentReady; }

  virtual void SetupAction(int index, std::shared_ptr<IntAction> onInitialized,
                           std::shared_ptr<BooleanAction> onVideoAdsLoaded, std::shared_ptr<BaseAction> onVideoAdsRewarded,
                           std::shared_ptr<BooleanAction> bannerShowed, bool bannerShow,
                           std::shared_ptr<BaseAction> onPaidAd);
  virtual void LoadGDPR() {}
  virtual void OnTrackingYes(bool /*value*/) {}
  virtual void FillTestAdsId() {}
  virtual void EnableTestAds() { testAds = true; }
  virtual void ShowId() {}
  virtual void ShowVideoAds() = 0;
  virtual void LoadVideoAds() = 0;
  virtual bool IsVideoAdsReady() = 0;
  virtual bool IsInterstitialReady() = 0;
  // isOnFocus: shown on the app's return to the foreground.
  virtual void ShowInterstitial(bool isOnFocus) = 0;
  virtual void CheckShowBanner() = 0;
  virtual bool BannerIsShowing() = 0;
  virtual bool IntersIsShowing() = 0;
  virtual bool VideoIsShowing() = 0;
  // An app-open ad is on screen.
  virtual bool AppOpenIsShowing() { return false; }
  virtual void DestroyBanner() = 0;
  virtual bool IsInitialized() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideNativeBanner() = 0;
  virtual void ShowNativeBanner() = 0;
  virtual bool IsNativeReady() = 0;
  virtual void ShowMrecBanner() = 0;
  virtual void HideMrecBanner() = 0;
  virtual bool IsMrecBannerReady() = 0;
  // True when an app-open ad was shown.
  virtual bool ShowAppOpenAds() = 0;
  virtual bool IsAppOpenAdsReady() = 0;
  virtual void ShowCollapsibleBanner() = 0;
  virtual void HideCollapsibleBanner() = 0;
  virtual bool IsCollapsibleBannerReady() = 0;
  virtual bool IsNativeAdReady() = 0;
  virtual INativeAd* GetNativeAd() = 0;
  virtual void HideNativeAd() = 0;
  // Remote configuration selects this adapter's platform.
  virtual bool IsRemoteActive() = 0;
  virtual void HideNative() { HideNativeBanner(); }
  virtual bool SwitchNativeBanner(bool toNative);
  // Drops every loaded ad and requests all formats again.
  virtual void RequestNewAds() = 0;
  virtual void ShowDebugger() = 0;
  // A full-screen ad pauses the game: time scale 0 (the scale before it is kept).
  virtual void OnAdsShowed();
  // A full-screen ad is gone: the scale before OnAdsShowed comes back (nothing
  // changes when no ad paused the game), then the manager's after-ad action.
  virtual void OnAdsClosed();
  virtual void ResetTimeShowOnFocusInter();
  void OnInterstitialDisplayed();
  // failedToShow: the video could not be shown at all.
  void OnVideoAdsEnded(bool failedToShow);

  // Raises InitializedEvent(_index) when both Initialized and ConsentReady hold.
  void CheckInitialized();
  // The last tailLength characters of source; empty when it is shorter.
  static std::string GetLast(const std::string& source, int tailLength);

  static void Reflect(engine::TypeBuilder<AdsInstance>& t);

 protected:
  bool LoadNative();
  bool LoadMrec();
  bool LoadCollapsible();
  void SetConsentReady(bool v) { m_ConsentReady = v; }
  bool Initialized() const { return m_Initialized; }
  void SetInitialized(bool v) { m_Initialized = v; }
  // The manager on this object (the kernel's when registered there).
  AdsManager* Manager() const;

 private:
  bool m_ConsentReady = false;
  bool m_Initialized = false;
};

// The time scale an ad paused; shared by every adapter, so two ads in a row
// restore what the game had before the first.
struct AdPause {
  static inline bool active = false;
  static inline float scaleBefore = 1;
};

// The base of the networks that serve no ads: initialised at once, nothing
// ready, nothing showing, every show and hide does nothing.
class PlaceholderAdsInstance : public AdsInstance {
  ENGINE_OBJECT(PlaceholderAdsInstance, AdsInstance)
 public:
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitial(bool) override {}
  void CheckShowBanner() override {}
  bool BannerIsShowing() override { return false; }
  bool IntersIsShowing() override { return false; }
  bool VideoIsShowing() override { return false; }
  void DestroyBanner() override {}
  bool IsInitialized() override { return true; }
  void HideBanner() override {}
  void ShowBanner() override {}
  void HideNativeBanner() override {}
  void ShowNativeBanner() override {}
  bool IsNativeReady() override { return false; }
  void ShowMrecBanner() override {}
  void HideMrecBanner() override {}
  bool IsMrecBannerReady() override { return false; }
  bool ShowAppOpenAds() override { return false; }
  bool IsAppOpenAdsReady() override { return false; }
  void ShowCollapsibleBanner() override {}
  void HideCollapsibleBanner() override {}
  bool IsCollapsibleBannerReady() override { return false; }
  bool IsNativeAdReady() override { return false; }
  INativeAd* GetNativeAd() override { return nullptr; }
  void HideNativeAd() override {}
};

// Serves no ads; answers as an always-ready rewarded source (its show grants
// the reward at once). For tests and as a default only, never for a product.
class AdsInstanceAdmob : public PlaceholderAdsInstance {
  ENGINE_OBJECT(AdsInstanceAdmob, PlaceholderAdsInstance)
 public:
  bool loadGDPR = false;
  std::string androidAppId, iosAppId;
  std::vector<std::string> testDeviceIds;
  std::string bannerId, interstitialId, videoId, openId;
  std::string bannerId_ios, interstitialId_ios, videoId_ios, openId_ios;
  const std::string& AndroidAppId() const { return androidAppId; }
  const std::string& IosAppId() const { return iosAppId; }

  void SetupAction(int index, std::shared_ptr<IntAction> onInitialized, std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                   std::shared_ptr<BaseAction> onVideoAdsRewarded, std::shared_ptr<BooleanAction> bannerShowed,
                   bool bannerShow, std::shared_ptr<BaseAction> onPaidAd) override;
  void ShowVideoAds() override;
  void LoadVideoAds() override;
  bool IsVideoAdsReady() override { return true; }
  bool IsRemoteActive() override { return false; }
  void RequestNewAds() override;
  void ShowDebugger() override {}
  void ResetGDPR() {}

  static void Reflect(engine::TypeBuilder<AdsInstanceAdmob>& t);
};

class AdmobNativeAd : public INativeAd {
 public:
  void ShowNativeAds(engine::Text*, engine::Image*, engine::GameObject*) override {}
  void ShowNativeAds(engine::Text*, engine::Image*, engine::GameObject*, engine::GameObject*) override {}
};

// A second network's placeholder: initialised at once, serves nothing, active
// when remote "mediation_platform" is "iron_source".
class AdsInstanceIronSource : public PlaceholderAdsInstance {
  ENGINE_OBJECT(AdsInstanceIronSource, PlaceholderAdsInstance)
 public:
  std::string sdkKey;  // the network's app key, a per-app setting

  void SetupAction(int index, std::shared_ptr<IntAction> onInitialized, std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                   std::shared_ptr<BaseAction> onVideoAdsRewarded, std::shared_ptr<BooleanAction> bannerShowed,
                   bool bannerShow, std::shared_ptr<BaseAction> onPaidAd) override;
  void ShowVideoAds() override {}
  void LoadVideoAds() override {}
  bool IsVideoAdsReady() override { return false; }
  bool IsRemoteActive() override;
  void RequestNewAds() override {}
  void ShowDebugger() override {}

  static void Reflect(engine::TypeBuilder<AdsInstanceIronSource>& t);
};

}  // namespace sdk
