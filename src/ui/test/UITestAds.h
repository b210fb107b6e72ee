#pragma once
// The ads sub-panel of the test panel: readiness of the rewarded,
// interstitial and app-open ads ("Ready" / "Not ready"), refreshed on the
// bus's state notices, and buttons that show and hide every format through
// the ads front.
#include "engine/core/Script.h"
#include "engine/ui/Text.h"

namespace game {

class UITestAds : public engine::Script {
  ENGINE_OBJECT(UITestAds, engine::Script)
 public:
  static constexpr float kRecheckDelay = 3;  // real seconds before a second status refresh
  engine::Ref<engine::Text> m_LbRewardedAd_Status, m_LbInterstitialAd_Status, m_LbAppOpenAd_Status;

  // Bus handlers: each refreshes its label.
  void OnRewardedVideoStateChange();
  void OnInterstitialStateChange();
  void OnAppOpenStateChange();

  void OnClick_ShowAppOpen();
  void OnClick_ShowRewardedVideo();
  void OnClick_ShowInterstitial();
  void OnClick_OpenAdDebugger();
  void OnClick_ShowBanner();
  void OnClick_HideBanner();
  void OnClick_ShowMRECBanner();
  void OnClick_HideMRECBanner();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<UITestAds>& t);

 private:
  void RefreshAll();
};

}  // namespace game
