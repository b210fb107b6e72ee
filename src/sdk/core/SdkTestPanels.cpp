/*
 * Drives the SDK's on-device test tools: a panel that fires ad operations, flips testing switches
 * and pays coins, plus single-action buttons, a preference editor, a popup toggle and a frame-rate
 * readout. Ad work goes through the function slots of AdsTestHooks. One table of panel operations
 * feeds both the template's buttons, wired once the kernel has loaded, and the ImGui window. Click
 * and window callbacks hold an engine::Ref to their component and test it first, so one that
 * outlives its component does nothing. Windows are added on enable and removed on disable, and a
 * nonzero handle marks one that is registered.
 */
#include "sdk/core/SdkTestPanels.h"

#include <fmt/format.h>
#include <imgui.h>

#include <chrono>
#include <random>
#include <stdexcept>

#include "engine/core/EnumNames.h"
#include "engine/camera/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/Android.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/analytics/PelvoLogCreator.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/RemoteConfigKey.h"
#include "sdk/core/SdkHashes.h"
#include "sdk/core/UIDebugLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace sdk {

using engine::PlayerPrefs;

// One set of hooks for the whole process, made on the first call. The code that fills the slots
// and the code that runs them meet here, so a slot filled late is seen by the next click.
AdsTestHooks &AdsTestHooks::Get() {
  static AdsTestHooks h;
  return h;
}

namespace {
// Runs an ad-manager hook, or says that there is none.
template <typename F, typename... A>
void CallAds(const F &hook, const char *name, A &&...args) {
  // The arguments are evaluated before this test, so with an empty hook an event object made for
  // the call is simply dropped.
  if (hook)
    hook(std::forward<A>(args)...);
  else
    UIDebugLog::Log(std::string("no ad manager: ") + name + " is not run",
                    false, LogType::Ads);
}
} // namespace

// The pointer parameter is not read; it only selects the overload for this enum. The table is
// static because a reference to it is returned. A new action needs a row here and a case in
// BuiltInButtonTestSdk::Handler.
const std::vector<std::pair<BuiltInFunctionTestSdk, const char *>> &
EngineEnumNames(BuiltInFunctionTestSdk *) {
  using B = BuiltInFunctionTestSdk;
  static const std::vector<std::pair<B, const char *>> names{
      {B::FillTestAds, "FillTestAds"},
      {B::ShowAdsIds, "ShowAdsIds"},
      {B::ShowStatistics, "ShowStatistics"},
      {B::Vibrate, "Vibrate"},
      {B::AdmobInspector, "AdmobInspector"},
      {B::ShowInters, "ShowInters"},
      {B::LogStartLevel1000, "LogStartLevel1000"},
      {B::OnScreenDebugLog, "OnScreenDebugLog"},
      {B::OnScreenUiDebugLog, "OnScreenUiDebugLog"}};
  return names;
}

// ---- SdkDropdown ----

void SdkDropdown::ClearOptions() {
  // The index goes back to 0 with the list, so an old choice such as 7 cannot carry over to a
  // shorter list added next.
  options.clear();
  value = 0;
  RefreshCaption();
}

void SdkDropdown::AddOptions(const std::vector<std::string> &add) {
  // Appends and leaves the index alone. After ClearOptions the index is 0, so the first name added
  // becomes the caption.
  options.insert(options.end(), add.begin(), add.end());
  RefreshCaption();
}

void SdkDropdown::SetValue(int v) {
  // The empty list is handled apart because std::clamp needs its lower bound not to exceed the
  // upper one, which would be -1 here. With 3 options, 7 becomes 2 and -4 becomes 0.
  value = options.empty()
              ? 0
              : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  RefreshCaption();
}

void SdkDropdown::Next() {
  // Wraps round at the end: with 10 options, 9 leads to (9 + 1) % 10 = 0. The empty list is tested
  // first, as a remainder by 0 is undefined.
  SetValue(options.empty() ? 0
                           : (value + 1) % static_cast<int>(options.size()));
}

std::string SdkDropdown::SelectedText() const {
  // The value is a reflected field and can be set without SetValue's clamp, so the range is tested
  // again here.
  if (value < 0 || value >= static_cast<int>(options.size()))
    return "";
  return options[static_cast<size_t>(value)];
}

void SdkDropdown::RefreshCaption() {
  if (captionText)
    captionText->text = SelectedText();
}

void SdkDropdown::Awake() {
  if (auto *b = GetComponent<engine::Button>()) {
    engine::Ref<SdkDropdown> self(this);
    b->onClick.AddListener([self] {
      if (self)
        self->Next();
    });
  }
  // Shows the option that the reflected fields already hold, before any click.
  RefreshCaption();
}

void SdkDropdown::Reflect(engine::TypeBuilder<SdkDropdown> &t) {
  t.Field("options", &SdkDropdown::options)
      .Field("value", &SdkDropdown::value)
      .Field("captionText", &SdkDropdown::captionText)
      .Method("Next", &SdkDropdown::Next);
}

// ---- ServicesTestPanel ----

namespace {
// The panel's kernel-dependent operations, shared by the template's buttons
// and the on-screen window.
using PanelFn = void (*)(ServicesTestPanel &);

void WatchAds(ServicesTestPanel &p) {
  engine::Ref<ServicesTestPanel> self(&p);
  // The coins are paid from the callback handed to the ad manager, not on the click, so a hook
  // that does not call it leaves the amount as it was.
  CallAds(
      AdsTestHooks::Get().ShowVideoAds, "ShowVideoAds",
      [self] {
        if (self)
          self->GetReward();
      },
      std::make_shared<Pelvo::PelvoLogVideoRewarded>());
}

void ShowInterstitial(ServicesTestPanel &p) {
  engine::Ref<ServicesTestPanel> self(&p);
  CallAds(
      AdsTestHooks::Get().ShowInterstitial, "ShowInterstitial",
      PelvoLogCreator::CreateDefaultLogInterstitial("test"), false, false,
      [self] {
        if (self)
          self->CallbackInter();
      },
      0);
}

void ShowNativeAd(ServicesTestPanel &p) {
  AdsTestHooks &h = AdsTestHooks::Get();
  // The hooks are tested before the readiness call because either may be empty. Unlike CallAds,
  // this path ends without a log line.
  if (!h.IsNativeAdReady || !h.ShowNativeAd || !h.IsNativeAdReady())
    return;
  // The view shows while the ad is put into it; no ad, no view.
  bool wasActive = p.nativeAdView && p.nativeAdView->activeSelf();
  if (p.nativeAdView)
    p.nativeAdView->SetActive(true);
  // A false answer puts the view back as it was: one that was already showing stays up, one that
  // was hidden is hidden again. The hook stands first in the condition so that it runs even when
  // no view is assigned.
  if (!h.ShowNativeAd(p.nativeAdText.get(), p.nativeAdIcon.get(),
                      p.clickableAd.get()) &&
      p.nativeAdView)
    p.nativeAdView->SetActive(wasActive);
}

void HideNativeAd(ServicesTestPanel &p) {
  // The view goes off even when no hook is set to release the ad.
  if (p.nativeAdView)
    p.nativeAdView->SetActive(false);
  CallAds(AdsTestHooks::Get().HideNativeAd, "HideNativeAd");
}

// The button is held as a pointer to member, not as a button, so that one static table serves any
// panel instance.
struct PanelOp {
  const char *label;
  engine::Ref<engine::Button> ServicesTestPanel::*button;
  PanelFn run;
};

// Table order is drawing order in the window, two to a row. The labels also serve as ImGui ids and
// as the names WidgetRect looks up, so they must differ from one another. The lambdas capture
// nothing, which lets them convert to plain function pointers that AdsTab can compare with
// WatchAds.
const PanelOp kPanelOps[] = {
    {"Watch ad (+100 coins)", &ServicesTestPanel::watchAdsButton, WatchAds},
    {"Show banner", &ServicesTestPanel::btnBannerShow,
     [](ServicesTestPanel &) {
       CallAds(AdsTestHooks::Get().ShowBanner, "ShowBanner");
     }},
    {"Hide banner", &ServicesTestPanel::btnBannerHide,
     [](ServicesTestPanel &) {
       CallAds(AdsTestHooks::Get().HideBanner, "HideBanner");
     }},
    {"Native banner", &ServicesTestPanel::btnBannerSwitchNative,
     [](ServicesTestPanel &) {
       CallAds(AdsTestHooks::Get().SwitchBanner, "SwitchBanner", true);
     }},
    {"Adaptive banner", &ServicesTestPanel::btnBannerSwitchAdaptive,
     [](ServicesTestPanel &) {
       CallAds(AdsTestHooks::Get().SwitchBanner, "SwitchBanner", false);
     }},
    {"Show interstitial", &ServicesTestPanel::btnShowInterstitial,
     ShowInterstitial},
    {"Show MREC", &ServicesTestPanel::btnShowMrec,
     [](ServicesTestPanel &) {
       CallAds(AdsTestHooks::Get().ShowMrecBanner, "ShowMrecBanner");
     }},
    {"Hide MREC", &ServicesTestPanel::btnHideMrec,
     [](ServicesTestPanel &) {
       CallAds(AdsTestHooks::Get().HideMrecBanner, "HideMrecBanner");
     }},
    {"Show collapsible", &ServicesTestPanel::btnShowCollapsible,
     [](ServicesTestPanel &) {
       CallAds(AdsTestHooks::Get().ShowCollapsibleBanner,
               "ShowCollapsibleBanner");
     }},
    {"Hide collapsible", &ServicesTestPanel::btnHideCollapsible,
     [](ServicesTestPanel &) {
       CallAds(AdsTestHooks::Get().HideCollapsibleBanner,
               "HideCollapsibleBanner");
     }},
    {"Show native ad", &ServicesTestPanel::btnShowNativeAd, ShowNativeAd},
    {"Hide native ad", &ServicesTestPanel::btnHideNativeAd, HideNativeAd},
    {"Delete all prefs", &ServicesTestPanel::btnDeleteAllPref,
     [](ServicesTestPanel &p) { p.DeleteAllPref(); }},
};

// Holds the address of the setting itself, so a tick in the window takes effect at once and there
// is no copy to write back.
struct BoolSwitch {
  const char *name;
  bool *value;
};
const BoolSwitch kBoolSwitches[] = {
    {"TurnOffBanner", &TestingSettings::TurnOffBanner},
    {"TurnOffOnFocusAds", &TestingSettings::TurnOffOnFocusAds},
    {"SkipRewarded", &TestingSettings::SkipRewarded},
    {"InternetConnected", &TestingSettings::InternetConnected},
    {"DebugBreak", &TestingSettings::DebugBreak},
    {"DebugBreak1", &TestingSettings::DebugBreak1},
    {"CopyPaste", &TestingSettings::CopyPaste},
    {"DrawPointMap", &TestingSettings::DrawPointMap},
    {"UiLogEnable", &TestingSettings::UiLogEnable},
    {"AlwaysNewDay", &TestingSettings::AlwaysNewDay}};

struct IntSwitch {
  const char *name;
  int *value;
};
const IntSwitch kIntSwitches[] = {
    {"DebugLevel", &TestingSettings::DebugLevel},
    {"EpochDayAdd", &TestingSettings::EpochDayAdd},
    {"Param1", &TestingSettings::Param1}};

// A touch-sized button height for the window's screen.
float RowHeight() {
  // A display 1920 high gives 1920 / 24 = 80. On a small display ImGui's own frame height is the
  // lower limit, so the text still fits.
  return std::max(ImGui::GetFrameHeight(), ImGui::GetIO().DisplaySize.y / 24);
}
} // namespace

void ServicesTestPanel::Bind(const engine::Ref<engine::Button> &button,
                             std::function<void(ServicesTestPanel &)> action) {
  // A template may leave buttons unassigned. Binding adds a listener and does not replace one, so
  // a button bound twice would run its action twice per click.
  if (!button)
    return;
  engine::Ref<ServicesTestPanel> self(this);
  button->onClick.AddListener([self, action = std::move(action)] {
    if (self)
      action(*self);
  });
}

void ServicesTestPanel::OnEnable() {
  auto *w = engine::World::CurrentOrNull();
  // The handle is 0 while no window is registered. Testing it makes a repeated call add nothing,
  // which Start relies on when it calls this method again.
  if (!onScreenPanel || !w || m_Window)
    return;
  engine::Ref<ServicesTestPanel> self(this);
  m_Window = w->GetSystem<engine::ImGuiLayer>().AddWindow([self] {
    if (self)
      self->OnGUI();
  });
}

void ServicesTestPanel::OnDisable() {
  if (!m_Window)
    return;
  // The world may already be gone, in which case there is no layer to tell; the handle is cleared
  // either way. Dropping the rectangles keeps WidgetRect from answering for a window that is no
  // longer drawn.
  if (auto *w = engine::World::CurrentOrNull())
    w->GetSystem<engine::ImGuiLayer>().RemoveWindow(m_Window);
  m_Window = 0;
  m_Rects.clear();
}

void ServicesTestPanel::Start() {
  KernelLoadedView::Start();
  // The counter must exist before its change event can be subscribed to. It replaces one that an
  // early GetReward may have made, so the listener is added to the new object.
  coin.emplace("coin");
  engine::Ref<ServicesTestPanel> self(this);
  coin->OnChanged.Add([self](int v) {
    if (self)
      self->UpdateCoin(v);
  });
  // Fills the label with the current amount; the listener just added takes care of later changes.
  UpdateCoin(coin->Value());

  // Cleared first so that a second run does not double the list. Only keys whose enum value lies
  // from 0 to 9 are offered, in the order of the enum's name table.
  m_RemoteKeys.clear();
  for (auto &[key, name] : engine::EnumNames<RemoteConfigKey>())
    if (static_cast<int>(key) >= 0 && static_cast<int>(key) <= 9)
      m_RemoteKeys.push_back(name);
  if (dropdownRemoteKey) {
    dropdownRemoteKey->ClearOptions();
    dropdownRemoteKey->AddOptions(m_RemoteKeys);
  }
  Bind(btnLogRemote, [](ServicesTestPanel &p) { p.LogRemote(); });
  // The index is captured by value. Button i opens showObjects[i], so the two arrays must be kept
  // in the same order.
  for (size_t i = 0; i < showButtons.size(); ++i)
    Bind(showButtons[i],
         [i](ServicesTestPanel &p) { p.ShowTab(static_cast<int>(i)); });
  OnEnable(); // a panel switched on after it was enabled
}

std::string ServicesTestPanel::SelectedRemoteKey() const {
  // An assigned dropdown decides alone. The panel's own index counts only without one, so the two
  // need not be kept in step.
  if (dropdownRemoteKey)
    return dropdownRemoteKey->SelectedText();
  if (m_RemoteKeyIndex < 0 ||
      m_RemoteKeyIndex >= static_cast<int>(m_RemoteKeys.size()))
    return "";
  return m_RemoteKeys[static_cast<size_t>(m_RemoteKeyIndex)];
}

void ServicesTestPanel::NextRemoteKey() {
  if (dropdownRemoteKey) {
    dropdownRemoteKey->Next();
    return;
  }
  // With no keys the index stays put, which also avoids a remainder by 0.
  if (!m_RemoteKeys.empty())
    m_RemoteKeyIndex =
        (m_RemoteKeyIndex + 1) % static_cast<int>(m_RemoteKeys.size());
}

void ServicesTestPanel::LogRemote() {
  std::string k = SelectedRemoteKey();
  // An empty name means there is nothing to look up, and the call ends silently. A missing
  // configuration is logged instead.
  if (k.empty())
    return;
  auto *fb = Kernel::Resolve<FireBaseController>();
  SharedRemoteConfigController *rc =
      fb ? fb->remoteConfigController.get() : nullptr;
  if (!rc) {
    UIDebugLog::Log("no remote configuration: " + k + " is not shown");
    return;
  }
  // A key for which no default entry is found adds no line to the log.
  if (const BaseRemoteConfigDefault *entry = rc->GetDefault(k))
    UIDebugLog::Log(k + ": " + entry->GetDefaultString(true));
}

void ServicesTestPanel::ShowTab(int i) {
  // Switches tab i on and the others off; an index outside the array hides them all. Empty slots
  // are passed over but still count in the numbering.
  for (size_t n = 0; n < showObjects.size(); ++n)
    if (showObjects[n])
      showObjects[n]->SetActive(static_cast<int>(n) == i);
}

void ServicesTestPanel::UpdateCoin(int value) {
  if (textCoin)
    textCoin->text = std::to_string(value);
}

void ServicesTestPanel::GetReward() {
  // A call ahead of Start finds no counter, so one is made here under the same key. The label is
  // not touched: that is left to the listener Start adds. From 250 the new amount is 350.
  if (!coin)
    coin.emplace("coin");
  coin->SetValue(coin->Value() + 100);
}

void ServicesTestPanel::CallbackInter() { engine::Debug::Log("Next game"); }

void ServicesTestPanel::DeleteAllPref() {
  // The wipe reaches stored preferences only. TurnOffBanner is a variable in memory, so it is
  // reset by hand, while the other switches keep their values.
  PlayerPrefs::DeleteAll();
  TestingSettings::TurnOffBanner = false;
}

void ServicesTestPanel::OnKernelLoaded() {
  // Until this is set, AdsTab draws its table of operations disabled.
  m_KernelLoaded = true;
  AdsTestHooks &ads = AdsTestHooks::Get();
  // A missing readiness hook counts as not ready, which keeps the rewarded ad disabled until a
  // loaded callback reports otherwise.
  m_VideoReady = ads.IsVideoAdsReady && ads.IsVideoAdsReady();
  if (watchAdsButton)
    watchAdsButton->interactable = m_VideoReady;
  if (ads.OnVideoLoaded) {
    engine::Ref<ServicesTestPanel> self(this);
    // Removed when the panel goes: the ad manager outlives the test scene.
    m_Removers.push_back(ads.OnVideoLoaded([self](bool ready) {
      if (!self)
        return;
      // Both surfaces are updated together: the flag serves the window, and interactable serves
      // the template's button.
      self->m_VideoReady = ready;
      if (self->watchAdsButton)
        self->watchAdsButton->interactable = ready;
    }));
  }
  // These buttons get their listeners here and not in Start, so a click before the kernel has
  // loaded runs no ad operation.
  for (const PanelOp &op : kPanelOps)
    Bind(this->*op.button, op.run);
}

void ServicesTestPanel::OnDestroy() {
  // Each entry is the unsubscribe function that OnVideoLoaded returned. It may be empty, so it is
  // tested before the call.
  for (auto &remove : m_Removers)
    if (remove)
      remove();
  m_Removers.clear();
}

void ServicesTestPanel::Record(const std::string &label) {
  // Must directly follow the widget it names, because ImGui answers for the last item submitted.
  // ImGui measures y down from the top, while the stored rectangle measures up from the bottom: on
  // a display 1000 high, an item from y 300 to 340 is stored with y = 660 and height 40.
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  float height = ImGui::GetIO().DisplaySize.y;
  m_Rects.emplace_back(label, engine::Rect{a.x, height - b.y, b.x - a.x, b.y - a.y});
}

std::optional<engine::Rect>
ServicesTestPanel::WidgetRect(const std::string &label) const {
  // Answers from the latest drawing pass, so a widget on the tab that is not open gives nullopt.
  // If a label was recorded twice, the first one drawn wins.
  for (auto &[name, rect] : m_Rects)
    if (name == label)
      return rect;
  return std::nullopt;
}

void ServicesTestPanel::OnGUI() {
  m_Rects.clear();
  ImVec2 display = ImGui::GetIO().DisplaySize;
  // The lower part of the screen: the consoles open over the upper half.
  ImGui::SetNextWindowPos(ImVec2(0, display.y * 0.4f), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(display.x, display.y * 0.6f),
                           ImGuiCond_Always);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                           ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoSavedSettings;
  // ImGui does not display what follows ##, but it counts towards the window's id. The object's
  // address there keeps two panels with the same title apart.
  std::string name = "Services test panel##" +
                     std::to_string(reinterpret_cast<uintptr_t>(this));
  if (ImGui::Begin(name.c_str(), nullptr, flags)) {
    // Text grows with the display but is never shrunk: a height of 1280 gives a scale of 2, and
    // 480 stays at 1.
    ImGui::SetWindowFontScale(std::max(1.f, display.y / 640.f));
    if (ImGui::BeginTabBar("tabs")) {
      // The answer is kept so that the tab header can be recorded whether or not the tab is open.
      // Recording after AdsTab would measure the last widget of the tab instead.
      bool ads = ImGui::BeginTabItem("Ads");
      Record("Ads");
      if (ads) {
        AdsTab();
        ImGui::EndTabItem();
      }
      bool switches = ImGui::BeginTabItem("Switches");
      Record("Switches");
      if (switches) {
        SwitchesTab();
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
  }
  // Stands outside the condition because ImGui wants End after each Begin, even one that answered
  // false. EndTabBar and EndTabItem differ: they may be called only after a true answer.
  ImGui::End();
}

void ServicesTestPanel::AdsTab() {
  std::string coinText =
      "Coin: " + std::to_string(coin ? coin->Value() : 0);
  ImGui::TextUnformatted(coinText.c_str());
  Record("Coin");
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Two buttons and the gap between them fill the row: 408 available with a spacing of 8 makes
  // each 200 wide.
  const ImVec2 half((ImGui::GetContentRegionAvail().x - spacing) / 2,
                    RowHeight());
  // An operation runs after the widgets are drawn: the wipe may change what
  // the rest of the frame reads.
  PanelFn clicked = nullptr;
  int n = 0;
  for (const PanelOp &op : kPanelOps) {
    // Entry 0 starts a row, entry 1 joins it and entry 2 starts the next.
    if (n++ % 2)
      ImGui::SameLine();
    // The kernel is needed for the whole table; the rewarded ad also waits for a video, as its
    // template button does.
    bool enabled = m_KernelLoaded && (op.run != WatchAds || m_VideoReady);
    ImGui::BeginDisabled(!enabled);
    if (ImGui::Button(op.label, half))
      clicked = op.run;
    ImGui::EndDisabled();
    Record(op.label);
  }
  ImGui::Separator();
  std::string key = "Remote key: " + SelectedRemoteKey();
  ImGui::TextUnformatted(key.c_str());
  Record("Remote key");
  bool next = ImGui::Button("Next key", half);
  Record("Next key");
  ImGui::SameLine();
  bool logRemote = ImGui::Button("Log remote", half);
  Record("Log remote");
  if (clicked)
    clicked(*this);
  // The key's name was drawn above before this step, so a new choice appears in the next pass.
  // Pressing Log remote reads the choice as it stands after this line.
  if (next)
    NextRemoteKey();
  if (logRemote)
    LogRemote();
}

void ServicesTestPanel::SwitchesTab() {
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float halfWidth = (ImGui::GetContentRegionAvail().x - spacing) / 2;
  int n = 0;
  for (const BoolSwitch &s : kBoolSwitches) {
    // With an argument, SameLine sets a position measured from the window's left side and not a
    // gap, so the second column lines up whatever the length of the name before it.
    if (n++ % 2)
      ImGui::SameLine(halfWidth + spacing * 2);
    ImGui::Checkbox(s.name, s.value);
    Record(s.name);
  }
  ImGui::Separator();
  const ImVec2 step(RowHeight() * 1.5f, RowHeight());
  for (const IntSwitch &s : kIntSwitches) {
    // The buttons show just a sign, and the name after ## keeps their ids apart. They are recorded
    // under the full text, such as "-##DebugLevel", which is what WidgetRect has to be asked for.
    std::string minus = std::string("-##") + s.name;
    std::string plus = std::string("+##") + s.name;
    // The step is applied while the row is drawn, so the number at its end already includes it. No
    // limit is applied in either direction.
    if (ImGui::Button(minus.c_str(), step))
      *s.value -= 1;
    Record(minus);
    ImGui::SameLine();
    if (ImGui::Button(plus.c_str(), step))
      *s.value += 1;
    Record(plus);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    std::string text = std::string(s.name) + ": " + std::to_string(*s.value);
    ImGui::TextUnformatted(text.c_str());
    Record(s.name);
  }
}

void ServicesTestPanel::Reflect(engine::TypeBuilder<ServicesTestPanel> &t) {
  t.Field("textCoin", &ServicesTestPanel::textCoin)
      .Field("showButtons", &ServicesTestPanel::showButtons)
      .Field("showObjects", &ServicesTestPanel::showObjects)
      .Field("watchAdsButton", &ServicesTestPanel::watchAdsButton)
      .Field("btnBannerShow", &ServicesTestPanel::btnBannerShow)
      .Field("btnBannerHide", &ServicesTestPanel::btnBannerHide)
      .Field("btnBannerSwitchNative", &ServicesTestPanel::btnBannerSwitchNative)
      .Field("btnBannerSwitchAdaptive",
             &ServicesTestPanel::btnBannerSwitchAdaptive)
      .Field("btnShowInterstitial", &ServicesTestPanel::btnShowInterstitial)
      .Field("btnShowMrec", &ServicesTestPanel::btnShowMrec)
      .Field("btnHideMrec", &ServicesTestPanel::btnHideMrec)
      .Field("btnShowCollapsible", &ServicesTestPanel::btnShowCollapsible)
      .Field("btnHideCollapsible", &ServicesTestPanel::btnHideCollapsible)
      .Field("btnShowNativeAd", &ServicesTestPanel::btnShowNativeAd)
      .Field("btnHideNativeAd", &ServicesTestPanel::btnHideNativeAd)
      .Field("btnDeleteAllPref", &ServicesTestPanel::btnDeleteAllPref)
      .Field("btnLogRemote", &ServicesTestPanel::btnLogRemote)
      .Field("dropdownRemoteKey", &ServicesTestPanel::dropdownRemoteKey)
      .Field("nativeAdView", &ServicesTestPanel::nativeAdView)
      .Field("nativeAdText", &ServicesTestPanel::nativeAdText)
      .Field("nativeAdIcon", &ServicesTestPanel::nativeAdIcon)
      .Field("clickableAd", &ServicesTestPanel::clickableAd)
      .Field("onScreenPanel", &ServicesTestPanel::onScreenPanel)
      .Method("GetReward", &ServicesTestPanel::GetReward)
      .Method("UpdateCoin", &ServicesTestPanel::UpdateCoin)
      .Method("CallbackInter", &ServicesTestPanel::CallbackInter);
}

// ---- BuiltInButtonTestSdk ----

void BuiltInButtonTestSdk::Start() {
  if (auto *b = GetComponent<engine::Button>()) {
    engine::Ref<BuiltInButtonTestSdk> self(this);
    b->onClick.AddListener([self] {
      if (self)
        self->OnClick();
    });
  }
}

void BuiltInButtonTestSdk::OnClick() { Handler(Enum); }

void BuiltInButtonTestSdk::Handler(BuiltInFunctionTestSdk action) {
  AdsTestHooks &ads = AdsTestHooks::Get();
  switch (action) {
  case BuiltInFunctionTestSdk::FillTestAds:
    CallAds(ads.EnableTestAdsThenClearAds, "EnableTestAdsThenClearAds");
    return;
  case BuiltInFunctionTestSdk::ShowAdsIds:
    CallAds(ads.ShowAdsIds, "ShowAdsIds");
    return;
  case BuiltInFunctionTestSdk::ShowStatistics:
    ShowStatistic();
    return;
  case BuiltInFunctionTestSdk::Vibrate:
    return;
  case BuiltInFunctionTestSdk::AdmobInspector:
    CallAds(ads.ShowDebugInspector, "ShowDebugInspector");
    return;
  case BuiltInFunctionTestSdk::ShowInters:
    // Uses the same hook as the panel's interstitial button, but with the second flag true and an
    // empty callback, so "Next game" is not logged afterwards. A change to the hook's parameters
    // affects both calls.
    CallAds(ads.ShowInterstitial, "ShowInterstitial",
            PelvoLogCreator::CreateDefaultLogInterstitial("test"), false, true,
            std::function<void()>(), 0);
    return;
  case BuiltInFunctionTestSdk::LogStartLevel1000: {
    auto e = std::make_shared<Pelvo::PelvoLogLevelStart>();
    e->setUserProperty = true;
    e->level = 1000;
    e->Post(false);
    return;
  }
  case BuiltInFunctionTestSdk::OnScreenDebugLog:
    // Without a kernel there is nothing to attach the log to, and the click has no effect.
    if (Kernel *k = Kernel::kernel())
      k->AddOnScreenDebugLog();
    return;
  case BuiltInFunctionTestSdk::OnScreenUiDebugLog:
    if (Kernel *k = Kernel::kernel())
      k->AddOnScreenDebugLog2();
    return;
  }
  // Each case returns, so this is reached only by a value that has no case, for example a number
  // put into the reflected Enum field.
  throw std::out_of_range("BuiltInButtonTestSdk.Handler: no action " +
                          std::to_string(static_cast<int>(action)));
}

void BuiltInButtonTestSdk::ShowStatistic() {
  UIDebugLog::Log("refreshRate:" + std::to_string(FramePacing::refreshRate));
  // Read against the full height on the next line, this shows how much of the screen lies outside
  // the safe area.
  UIDebugLog::Log(fmt::format("Screen.safeArea.height:{}",
                              engine::Screen::safeArea().height));
  UIDebugLog::Log("Screen.height:" + std::to_string(engine::Screen::height));
}

void BuiltInButtonTestSdk::Reflect(
    engine::TypeBuilder<BuiltInButtonTestSdk> &t) {
  t.Field("Enum", &BuiltInButtonTestSdk::Enum)
      .Method("OnClick", &BuiltInButtonTestSdk::OnClick);
}

// ---- SetPlayerPref ----

void SetPlayerPref::Start() {
  // Fills the box without raising its change event, so that loading the stored value does not
  // count as an edit. A key not stored yet shows as empty text.
  if (input)
    input->SetTextWithoutNotify(PlayerPrefs::GetString(playerPrefKey, ""));
  if (button) {
    engine::Ref<SetPlayerPref> self(this);
    button->onClick.AddListener([self] {
      if (self)
        self->Store();
    });
  }
}

void SetPlayerPref::Store() {
  // Without an input field an empty string is stored, which is not the same as deleting the key:
  // it exists afterwards.
  PlayerPrefs::SetString(playerPrefKey, input ? input->text : std::string());
}

void SetPlayerPref::Reflect(engine::TypeBuilder<SetPlayerPref> &t) {
  t.Field("playerPrefKey", &SetPlayerPref::playerPrefKey)
      .Field("input", &SetPlayerPref::input)
      .Field("button", &SetPlayerPref::button);
}

// ---- ShowTestPopupButton ----

void ShowTestPopupButton::Start() {
  if (auto *b = GetComponent<engine::Button>()) {
    engine::Ref<ShowTestPopupButton> self(this);
    b->onClick.AddListener([self] {
      if (self)
        self->Toggle();
    });
  }
}

void ShowTestPopupButton::Toggle() {
  // The popup is searched for on first use and then kept; a reference that has gone empty is
  // searched for again. The true argument takes in inactive objects, which a hidden popup is.
  if (!testPopup) {
    if (auto *w = engine::World::CurrentOrNull())
      testPopup = w->FindObjectOfType<TestPopup>(true);
  }
  if (!testPopup)
    return;
  engine::GameObject *go = testPopup->gameObject();
  go->SetActive(!go->activeSelf());
}

void ShowTestPopupButton::Reflect(engine::TypeBuilder<ShowTestPopupButton> &t) {
  t.Method("Toggle", &ShowTestPopupButton::Toggle);
}

// ---- TestGameManager ----

void TestGameManager::OnKernelLoaded() {
  // Both steps wait for the kernel, whose services Resolve looks up.
  CallAds(AdsTestHooks::Get().CheckShowBanner, "CheckShowBanner");
  if (auto *fb = Kernel::Resolve<FireBaseController>())
    fb->LogEvent("start_game");
  else
    UIDebugLog::Log("no analytics service: start_game not sent");
}

// ---- FpsDebugController ----

int FpsDebugController::LabelFontSize() {
  // One and a half per cent of the screen height, cut to a whole number: 1920 gives 28.8 and so
  // 28. OnGUI raises a result of 0 to 1.
  return static_cast<int>(engine::Screen::height * 1.5f / 100.f);
}

void FpsDebugController::OnEnable() {
  // A null parent moves the object to the root, so it no longer follows the state of its old
  // parent. This comes before the window test and so happens on each enable with the option set.
  if (setOnRootWhenEnable)
    transform()->SetParent(nullptr);
  auto *w = engine::World::CurrentOrNull();
  if (!w || m_Window)
    return;
  engine::Ref<FpsDebugController> self(this);
  m_Window = w->GetSystem<engine::ImGuiLayer>().AddWindow([self] {
    if (self)
      self->OnGUI();
  });
}

void FpsDebugController::OnDisable() {
  if (!m_Window)
    return;
  if (auto *w = engine::World::CurrentOrNull())
    w->GetSystem<engine::ImGuiLayer>().RemoveWindow(m_Window);
  m_Window = 0;
}

void FpsDebugController::SetLabel(const engine::Ref<engine::Button> &button,
                                  const std::string &text) {
  if (!button)
    return;
  if (auto *label = button->GetComponentInChildren<engine::Text>())
    label->text = text;
}

void FpsDebugController::Start() {
  engine::Ref<FpsDebugController> self(this);
  if (changeFpsButton) {
    changeFpsButton->onClick.AddListener([self] {
      if (self)
        self->ChangeFps();
    });
    // The label starts from the rate in force and not from the fps step, which is only a position
    // in ChangeFps's cycle.
    SetLabel(changeFpsButton,
             fmt::format("fps ({})", engine::Application::targetFrameRate));
  }
  if (changeVSyncButton) {
    changeVSyncButton->onClick.AddListener([self] {
      if (self)
        self->ChangeVsync();
    });
    SetLabel(changeVSyncButton,
             fmt::format("vsync ({})", FramePacing::vSyncCount));
  }
  // The readout's height is two per cent of the screen's: 38.4 on a screen 1920 high.
  _rect3 = engine::Rect{20, 100, static_cast<float>(engine::Screen::width),
                        engine::Screen::height * 2.f / 100.f};
}

void FpsDebugController::Update() {
  // Moves the average a tenth of the way towards the newest frame time, so one slow frame does not
  // make the readout jump: from 0.016 s, a frame of 0.116 s gives 0.026 s. Unscaled time keeps it
  // right while the game is slowed or paused.
  _deltaTime +=
      (static_cast<float>(engine::Time::unscaledDeltaTime) - _deltaTime) * 0.1f;
}

void FpsDebugController::ChangeFps() {
  // Steps 0 to 3 give 30, 60, 90 and 120, and step 4 gives 30 again through the remainder. The
  // next press sets the step back to -1, so that the one after it starts over at 0.
  fps += 1;
  if (fps == 5) {
    fps = -1;
    engine::Application::targetFrameRate = -1; // the platform's default rate
    return;
  }
  engine::Application::targetFrameRate = (fps % 4) * 30 + 30;
  SetLabel(changeFpsButton,
           fmt::format("fps ({})", engine::Application::targetFrameRate));
}

void FpsDebugController::ChangeVsync() {
  // The counter itself keeps growing; only its remainder is applied, so 3 stays 3 and 4 becomes 0.
  vSync += 1;
  FramePacing::vSyncCount = vSync % 4;
  SetLabel(changeVSyncButton,
           fmt::format("vsync ({})", FramePacing::vSyncCount));
}

std::string FpsDebugController::LabelText() const {
  std::string tail = fmt::format("targetFR={}/vSyncCount={}/refresh-rate=",
                                 engine::Application::targetFrameRate,
                                 FramePacing::vSyncCount) +
                     std::to_string(FramePacing::refreshRate);
  float ms = _deltaTime * 1000.f;
  // A smoothed time of 0 reads as 0 fps and avoids a division by zero. A time of 0.02 s reads
  // "20.0 ms (50 fps)".
  float perSecond = _deltaTime > 0 ? 1.f / _deltaTime : 0.f;
  return fmt::format("{:.1f} ms ({:.0f} fps)/", ms, perSecond) + tail;
}

void FpsDebugController::OnGUI() {
  ImGui::SetNextWindowPos(ImVec2(_rect3.x, _rect3.y), ImGuiCond_Always);
  // ImGui takes a size of 0 as a request to fit the content, so both sides are kept at 1 or more.
  ImGui::SetNextWindowSize(
      ImVec2(std::max(_rect3.width, 1.f), std::max(_rect3.height, 1.f)),
      ImGuiCond_Always);
  // NoInputs lets touches through to what lies under the readout, and NoFocusOnAppearing keeps it
  // from taking the focus from another window when it first shows.
  ImGuiWindowFlags flags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
      ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoFocusOnAppearing;
  std::string name = "FpsDebugController##" +
                     std::to_string(reinterpret_cast<uintptr_t>(this));
  if (ImGui::Begin(name.c_str(), nullptr, flags)) {
    // ImGui's built-in font is 13 pixels high, so the wanted size is divided by that: 28 gives a
    // scale of about 2.15.
    ImGui::SetWindowFontScale(static_cast<float>(std::max(LabelFontSize(), 1)) /
                              13.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 1, 0.5f, 1));
    std::string text = LabelText();
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopStyleColor();
  }
  ImGui::End();
}

void FpsDebugController::Reflect(engine::TypeBuilder<FpsDebugController> &t) {
  t.Field("fps", &FpsDebugController::fps)
      .Field("vSync", &FpsDebugController::vSync)
      .Field("changeFpsButton", &FpsDebugController::changeFpsButton)
      .Field("changeVSyncButton", &FpsDebugController::changeVSyncButton)
      .Field("setOnRootWhenEnable", &FpsDebugController::setOnRootWhenEnable)
      .Method("ChangeFps", &FpsDebugController::ChangeFps)
      .Method("ChangeVsync", &FpsDebugController::ChangeVsync);
}

// ---- PelvoExtenstions, Util ----

std::string PelvoExtenstions::GetAdmobTestDeviceID() {
  // Asks the current activity's content resolver for the android_id setting and hashes it. The
  // bridge calls can throw, so one block covers the whole chain and a failure comes back as an
  // empty string.
  try {
    platform::AndroidJavaClass player(platform::AndroidBridge::PlayerClass);
    auto activity =
        player.GetStatic<platform::AndroidJavaObject>("currentActivity");
    auto resolver =
        activity.Call<platform::AndroidJavaObject>("getContentResolver");
    platform::AndroidJavaClass secure("android.provider.Settings$Secure");
    std::string id = secure.CallStatic<std::string>("getString", resolver,
                                                    std::string("android_id"));
    std::string hex = Md5Hex(id);
    // An MD5 hash has 32 hex digits. A shorter text has lost its leading zeros, so they are put
    // back in front: 30 digits get two.
    if (hex.size() < 32)
      hex.insert(0, 32 - hex.size(), '0');
    return hex;
  } catch (const platform::AndroidJavaException &e) {
    engine::Debug::LogError(
        std::string("PelvoExtenstions: the device id cannot be read: ") +
        e.what());
    return "";
  }
}

void PelvoExtenstions::SetTestDeviceAdmob(bool remove) {
  std::string id = GetAdmobTestDeviceID();
  // The character goes through unsigned char because std::toupper is undefined for negative values
  // other than EOF.
  for (char &c : id)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  UIDebugLog::Log(id);
  if (remove)
    PlayerPrefs::DeleteKey("test_device_id");
  else
    PlayerPrefs::SetString("test_device_id", id);
}

std::string Util::CreateUserId() {
  // Seeded once and kept between calls, so ids made within the same millisecond still draw
  // different parts of one random sequence.
  static std::mt19937 rng{std::random_device{}()};
  static const char *alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Both bounds are included, so 0 to 61 covers the 62 characters above. The upper bound must
  // change with the alphabet.
  std::uniform_int_distribution<int> pick(0, 61);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                engine::Time::Now().time_since_epoch())
                .count();
  // The id is the time in milliseconds, a dash and 24 random characters, so ids made at different
  // times already differ in their first part.
  std::string id = std::to_string(ms) + "-";
  for (int i = 0; i < 24; ++i)
    id += alphabet[pick(rng)];
  return id;
}

ENGINE_REGISTER(SdkDropdown)
ENGINE_REGISTER(ServicesTestPanel)
ENGINE_REGISTER(BuiltInButtonTestSdk)
ENGINE_REGISTER(SetPlayerPref)
ENGINE_REGISTER(TestPopup)
ENGINE_REGISTER(ShowTestPopupButton)
ENGINE_REGISTER(TestGameManager)
ENGINE_REGISTER(FpsDebugController)

} // namespace sdk
