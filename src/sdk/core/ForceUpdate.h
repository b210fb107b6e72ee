#pragma once
// Forced update: once remote configuration is available, compares the
// installed version with the minimum version of the remote value
// "force_update" and, when the installed one is older, shows the update
// popup, whose update button sends the player to the store page. The remote
// value also says whether the popup may be closed.
//
// The popup is either an object of the scene (popupForceUpdate, with its
// close button closeBtn) or the interface layer's own popup, reached through
// the PopupShown / PopupHidden hooks (the SDK does not include the interface
// layer): a handler of PopupShown shows its popup and binds its buttons to
// OnContinueClick (or LeaveOnUpdate) and OnCloseClick.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Script.h"
#include "sdk/core/SavedValues.h"

namespace sdk {

// The remote value's JSON members.
struct ForceUpdateData {
  bool set = false; // the check is switched on
  int interval = 0; // 0: blocking; otherwise the player may close it or go on
  std::string version;   // the minimum version
  bool canClose = false; // show the close button

  // Nullopt, with the reason in `error`, when the text is not an object of
  // these members with values of their kinds.
  static std::optional<ForceUpdateData> Parse(const std::string &text,
                                              std::string &error);
};

// Two to four dot-separated non-negative integers; nullopt otherwise.
std::optional<std::vector<long long>>
ParseVersionNumber(const std::string &text);
// Part by part; a missing part counts as lower than any present one
// (1.2 < 1.2.0). Negative: a < b, 0: equal, positive: a > b.
int CompareVersionNumbers(const std::vector<long long> &a,
                          const std::vector<long long> &b);

class ForceUpdate : public engine::Script {
  ENGINE_OBJECT(ForceUpdate, engine::Script)
public:
  // The last ForceUpdate that woke.
  static ForceUpdate *instan();
  // Raised when the popup opens: the component, and whether the close
  // button shows. The interface layer connects its update popup here.
  static inline engine::Delegate<ForceUpdate *, bool> PopupShown;
  // Raised when the popup is left (closed, or passed on a non-blocking update).
  static inline engine::Delegate<ForceUpdate *> PopupHidden;
  // The store's host of the update page (a setting).
  static inline std::string storeHost = "play.google.com";

  engine::Ref<engine::GameObject> popupForceUpdate;
  engine::Ref<engine::GameObject> closeBtn;
  bool autoCheckOnStart = true;
  std::string iOSAppID;
  std::optional<PlayerPrefInt> lastLevelCheck;
  std::optional<ForceUpdateData> data;
  // Run (then cleared) when the popup is left; nothing in the SDK sets it.
  std::function<void()> callback;
  bool updated = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void CheckForceUpdate();
  // The update button: LeaveOnUpdate, then the store page.
  void OnContinueClick();
  // The update button's effect on the popup: a non-blocking popup is left
  // (hidden, callback run); a blocking one stays. A popup that opens the
  // store page itself calls this instead of OnContinueClick.
  void LeaveOnUpdate();
  // The close button.
  void OnCloseClick();
  void OnStartLevel(int level, std::function<void()> callback);
  // "https://<storeHost>/store/apps/details?id=<application id>".
  static std::string StorePageUrl();
  bool popupShown() const { return m_Shown; }
  bool closeButtonShown() const { return m_CloseShown; }

  static void ResetStatics();
  static void Reflect(engine::TypeBuilder<ForceUpdate> &t);

private:
  void ShowPopup(bool showClose);
  void HidePopup();
  bool m_Shown = false;
  bool m_CloseShown = false;
  engine::DelegateHandle m_FetchHandle;
};

} // namespace sdk
