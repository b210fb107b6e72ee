#pragma once
// The SDK's developer tools for exercising its services on a device: the
// services test panel (ads of every format, a coin counter fed by rewarded
// videos, a read-out of remote-config defaults, a store wipe), the
// multi-purpose test button, a store-key editor, a popup toggle, the
// frame-rate overlay, the test-device id and a view that starts the banner
// once the kernel is ready. Each works only where a test template places it;
// the switches they share are TestingSettings (UIDebugLog.h).
//
// The ad manager is reached through AdsTestHooks, which the SDK's type
// registration fills with calls on the kernel's ad manager; a tool whose hook
// is empty, or finds no ad manager, says so in the SDK log and does nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/SavedValues.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
} // namespace engine

namespace sdk {

namespace Pelvo {
class PelvoLogVideoRewarded;
class PelvoLogShowInterstitial;
} // namespace Pelvo

// The ad manager's operations the test tools use.
struct AdsTestHooks {
  std::function<bool()> IsVideoAdsReady;
  // Adds a handler of the rewarded ad's availability; answers its remover.
  std::function<std::function<void()>(std::function<void(bool)>)> OnVideoLoaded;
  std::function<void(std::function<void()> onReward,
                     std::shared_ptr<Pelvo::PelvoLogVideoRewarded> log)>
      ShowVideoAds;
  std::function<void()> ShowBanner, HideBanner;
  std::function<void(bool native)> SwitchBanner;
  std::function<void(std::shared_ptr<Pelvo::PelvoLogShowInterstitial> log,
                     bool isOnFocus, bool conditionLevel,
                     std::function<void()> actionAfterAds, int loadingIndex)>
      ShowInterstitial;
  std::function<void()> ShowMrecBanner, HideMrecBanner, ShowCollapsibleBanner,
      HideCollapsibleBanner;
  std::function<bool()> IsNativeAdReady;
  // Shows the ready native ad in the text, icon and clickable object; false
  // when there is none.
  std::function<bool(engine::Text *, engine::Image *, engine::GameObject *)>
      ShowNativeAd;
  std::function<void()> HideNativeAd, EnableTestAdsThenClearAds, ShowAdsIds,
      ShowDebugInspector, CheckShowBanner;

  static AdsTestHooks &Get();
};

// Frame pacing figures the engine's frame loop does not keep itself.
struct FramePacing {
  static inline int vSyncCount = 0;
  static inline int refreshRate = 60; // the display's, in Hz
};

enum class BuiltInFunctionTestSdk {
  FillTestAds = 0,
  ShowAdsIds = 3,
  ShowStatistics = 4,
  Vibrate = 5,
  AdmobInspector = 6,
  ShowInters = 7,
  LogStartLevel1000 = 8,
  OnScreenDebugLog = 9,
  OnScreenUiDebugLog = 10
};
const std::vector<std::pair<BuiltInFunctionTestSdk, const char *>> &
EngineEnumNames(BuiltInFunctionTestSdk *);

// A drop-down list of texts: its button steps through the options and the
// caption shows the selected one.
class SdkDropdown : public engine::Script {
  ENGINE_OBJECT(SdkDropdown, engine::Script)
public:
  std::vector<std::string> options;
  int value = 0;
  engine::Ref<engine::Text> captionText;

  void ClearOptions();
  void AddOptions(const std::vector<std::string> &add);
  void SetValue(int v);
  // The button's click: the next option (after the last, the first).
  void Next();
  // The selected option's text ("" without options).
  std::string SelectedText() const;

  void Awake() override;
  static void Reflect(engine::TypeBuilder<SdkDropdown> &t);

private:
  void RefreshCaption();
};

// The services test panel. Its operations run from the template's buttons
// and, with `onScreenPanel`, from a window of its own on the on-screen
// console layer (the engine's immediate-mode GUI) in two tabs: "Ads" (the
// coin counter, every ad format, the remote-default read-out, the store wipe)
// and "Switches" (every TestingSettings switch). The kernel-dependent
// operations do nothing until the kernel is ready; on the window they show
// disabled until then, and the watch button while no rewarded ad is ready.
class ServicesTestPanel : public KernelLoadedView {
  ENGINE_OBJECT(ServicesTestPanel, KernelLoadedView)
public:
  engine::Ref<engine::Text> textCoin;
  std::optional<PlayerPrefInt> coin;
  // Tab buttons and their pages, in parallel.
  std::vector<engine::Ref<engine::Button>> showButtons;
  std::vector<engine::Ref<engine::GameObject>> showObjects;
  engine::Ref<engine::Button> watchAdsButton, btnBannerShow, btnBannerHide,
      btnBannerSwitchNative, btnBannerSwitchAdaptive, btnShowInterstitial,
      btnShowMrec, btnHideMrec, btnShowCollapsible, btnHideCollapsible,
      btnShowNativeAd, btnHideNativeAd, btnDeleteAllPref, btnLogRemote;
  engine::Ref<SdkDropdown> dropdownRemoteKey;
  engine::Ref<engine::GameObject> nativeAdView;
  engine::Ref<engine::Text> nativeAdText;
  engine::Ref<engine::Image> nativeAdIcon;
  engine::Ref<engine::GameObject> clickableAd;
  // Draws the panel's own window on the on-screen console layer.
  bool onScreenPanel = false;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnKernelLoaded() override;
  void OnDestroy() override;
  void UpdateCoin(int value);
  void GetReward();
  void CallbackInter();
  // The "log remote" button: logs the selected key's default.
  void LogRemote();
  // Shows tab page i and hides the others.
  void ShowTab(int i);
  // The wipe button.
  void DeleteAllPref();
  // The keys of the remote-default read-out, and the one selected (in the
  // template's drop-down when it has one).
  const std::vector<std::string> &remoteKeys() const { return m_RemoteKeys; }
  std::string SelectedRemoteKey() const;
  // Selects the next key (after the last, the first).
  void NextRemoteKey();
  // True once the kernel was ready and the operations were bound.
  bool kernelLoaded() const { return m_KernelLoaded; }

  // Builds the on-screen window; called inside a GUI frame.
  void OnGUI();
  // Where a widget of the window was drawn in the last GUI frame, by its
  // label ("Show banner", "DebugLevel", "+##DebugLevel", the tab names):
  // screen pixels from the bottom-left; nullopt when it was not drawn.
  std::optional<engine::Rect> WidgetRect(const std::string &label) const;

  static void Reflect(engine::TypeBuilder<ServicesTestPanel> &t);

private:
  void Bind(const engine::Ref<engine::Button> &button,
            std::function<void(ServicesTestPanel &)> action);
  void Record(const std::string &label);
  void AdsTab();
  void SwitchesTab();
  std::vector<std::function<void()>> m_Removers;
  std::vector<std::string> m_RemoteKeys;
  int m_RemoteKeyIndex = 0;
  bool m_KernelLoaded = false;
  bool m_VideoReady = false;
  int m_Window = 0;
  std::vector<std::pair<std::string, engine::Rect>> m_Rects;
};

class BuiltInButtonTestSdk : public engine::Script {
  ENGINE_OBJECT(BuiltInButtonTestSdk, engine::Script)
public:
  BuiltInFunctionTestSdk Enum = BuiltInFunctionTestSdk::FillTestAds;

  void Start() override;
  void OnClick();
  // Throws std::out_of_range for a value outside the enumeration.
  void Handler(BuiltInFunctionTestSdk action);
  // Three lines: the refresh rate, the safe area's height, the screen height.
  static void ShowStatistic();

  static void Reflect(engine::TypeBuilder<BuiltInButtonTestSdk> &t);
};

class SetPlayerPref : public engine::Script {
  ENGINE_OBJECT(SetPlayerPref, engine::Script)
public:
  std::string playerPrefKey = "test_device_id";
  engine::Ref<engine::InputField> input;
  engine::Ref<engine::Button> button;

  void Start() override;
  // The button's click: stores the field's text under the key.
  void Store();
  static void Reflect(engine::TypeBuilder<SetPlayerPref> &t);
};

// A marker: the object a ShowTestPopupButton shows and hides.
class TestPopup : public engine::Script {
  ENGINE_OBJECT(TestPopup, engine::Script)
};

class ShowTestPopupButton : public engine::Script {
  ENGINE_OBJECT(ShowTestPopupButton, engine::Script)
public:
  // The first TestPopup of the loaded scenes (inactive ones included), found on
  // first use.
  engine::Ref<TestPopup> testPopup;

  void Start() override;
  // Flips the popup's object (nothing without a popup).
  void Toggle();
  static void Reflect(engine::TypeBuilder<ShowTestPopupButton> &t);
};

class TestGameManager : public KernelLoadedView {
  ENGINE_OBJECT(TestGameManager, KernelLoadedView)
public:
  void OnKernelLoaded() override;
};

// The frame-time overlay with buttons cycling the target frame rate and the
// vertical-sync count.
class FpsDebugController : public engine::Script {
  ENGINE_OBJECT(FpsDebugController, engine::Script)
public:
  int fps = 2;
  int vSync = 0;
  engine::Ref<engine::Button> changeFpsButton, changeVSyncButton;
  bool setOnRootWhenEnable = false;
  float _deltaTime = 0;
  engine::Rect _rect3;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void ChangeFps();
  void ChangeVsync();
  // The overlay label's text for the current figures.
  std::string LabelText() const;
  // Screen height x 1.5 / 100, truncated.
  static int LabelFontSize();
  void OnGUI();

  static void Reflect(engine::TypeBuilder<FpsDebugController> &t);

private:
  static void SetLabel(const engine::Ref<engine::Button> &button,
                       const std::string &text);
  int m_Window = 0;
};

class PelvoExtenstions {
public:
  // MD5 of the Android secure id, 32 lower-case hexadecimal digits ("" when
  // the id cannot be read; the reason is logged).
  static std::string GetAdmobTestDeviceID();
  // Logs the id in upper case, then stores it under "test_device_id" (or,
  // with `remove`, deletes that key).
  static void SetTestDeviceAdmob(bool remove);
};

class Util {
public:
  // Milliseconds since 1970 (UTC) in decimal, "-", then 24 characters of
  // A-Z, a-z and 0-9 drawn by the run's generator.
  static std::string CreateUserId();
};

} // namespace sdk
