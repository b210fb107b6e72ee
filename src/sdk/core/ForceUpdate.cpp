/*
 * Decides from a remote value whether the installed version is too old, and runs the update popup
 * if it is. Start checks at once when the remote values are ready, or else hooks the first fetch;
 * both ways lead to CheckForceUpdate, which parses the value, compares the versions and calls
 * ShowPopup. The two buttons then end in HidePopup and the one-time callback, except that an
 * interval of 0 keeps the popup up when the update button is pressed. Hiding and showing go both
 * to the scene objects and to the delegates, so either kind of popup follows the same state.
 */
#include "sdk/core/ForceUpdate.h"

#include <cctype>
#include <charconv>

#include "engine/net/Http.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/RemoteConfigHelper.h"

namespace sdk {

namespace {
// A function-local static is built on first use, so other static objects may call this without
// depending on initialisation order.
engine::Ref<ForceUpdate> &Live() {
  static engine::Ref<ForceUpdate> r;
  return r;
}
const char *kSource = "remote value \"force_update\"";

} // namespace

// A missing or null member keeps its default, while one of the wrong kind rejects the whole value.
// For example, {"set": true, "version": "1.4.0"} gives interval 0 and canClose false, which is a
// blocking popup without a close button.
std::optional<ForceUpdateData> ForceUpdateData::Parse(const std::string &text,
                                                      std::string &error) {
  nlohmann::json j;
  if (!engine::ParseJsonText(text, kSource, j, error))
    return std::nullopt;
  if (!j.is_object()) {
    error = std::string(kSource) + " is not a JSON object";
    return std::nullopt;
  }
  ForceUpdateData d;
  auto bad = [&](const char *member, const char *kind) {
    error =
        std::string(kSource) + ": member \"" + member + "\" must be " + kind;
    return std::nullopt;
  };
  auto has = [&](const char *m) { return j.contains(m) && !j[m].is_null(); };
  if (has("set")) {
    if (!j["set"].is_boolean())
      return bad("set", "true or false");
    d.set = j["set"].get<bool>();
  }
  if (has("interval")) {
    // The range is tested at 64 bits before the narrower read below, which would otherwise cut a
    // large number down silently. A number written as 5.0 is refused, because JSON parsing keeps
    // it as a floating-point value.
    if (!j["interval"].is_number_integer() ||
        j["interval"].get<int64_t>() < INT32_MIN ||
        j["interval"].get<int64_t>() > INT32_MAX)
      return bad("interval", "a 32-bit integer");
    d.interval = j["interval"].get<int>();
  }
  if (has("version")) {
    if (!j["version"].is_string())
      return bad("version", "text");
    d.version = j["version"].get<std::string>();
  }
  if (has("canClose")) {
    if (!j["canClose"].is_boolean())
      return bad("canClose", "true or false");
    d.canClose = j["canClose"].get<bool>();
  }
  return d;
}

// Cuts the text at each dot and reads every piece as a number: "1.4.0" gives {1, 4, 0}. "7" has
// too few parts, and "1..2" or "1.2." contains an empty piece, so these give nullopt.
std::optional<std::vector<long long>>
ParseVersionNumber(const std::string &text) {
  std::vector<long long> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find('.', start);
    std::string piece = text.substr(
        start, end == std::string::npos ? std::string::npos : end - start);
    long long v = 0;
    auto [p, ec] =
        std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // from_chars stops at the first character it can't use, so "2b" would pass as 2 without the
    // test that the whole piece was read. It also accepts a minus sign, hence the test of v; a
    // number too large for long long is reported in ec.
    if (piece.empty() || ec != std::errc() ||
        p != piece.data() + piece.size() || v < 0)
      return std::nullopt;
    parts.push_back(v);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  if (parts.size() < 2 || parts.size() > 4)
    return std::nullopt;
  return parts;
}

int CompareVersionNumbers(const std::vector<long long> &a,
                          const std::vector<long long> &b) {
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i >= a.size())
      return -1;
    if (i >= b.size())
      return 1;
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

ForceUpdate *ForceUpdate::instan() { return Live().get(); }

void ForceUpdate::ResetStatics() {
  Live() = nullptr;
  PopupShown.Clear();
  PopupHidden.Clear();
}

void ForceUpdate::Awake() { Live() = this; }

void ForceUpdate::Start() {
  HidePopup();
  lastLevelCheck.emplace("Force_Update_Last_Level_Check");
  if (FireBaseController::FireBaseRemoteReady) {
    CheckForceUpdate();
    return;
  }
  BooleanAction &init = SharedRemoteConfigController::OnInitialized();
  if (init.IsDestroyed())
    return;
  engine::Ref<ForceUpdate> self(this);
  // The handle is kept so that OnDestroy can take this handler out of the shared action, which can
  // outlive the component.
  m_FetchHandle = init.Action.Add([self](bool) {
    // Runs among the other handlers of the first fetch: nothing escapes it.
    if (!self)
      return;
    try {
      self->CheckForceUpdate();
    } catch (const std::exception &e) {
      engine::Debug::LogError(std::string("ForceUpdate: the check failed: ") +
                              e.what());
    }
  });
}

void ForceUpdate::OnDestroy() {
  if (m_FetchHandle)
    SharedRemoteConfigController::OnInitialized().Action.Remove(m_FetchHandle);
  // A component that woke later may have taken the slot, and destroying this one must not clear
  // it.
  if (Live().get() == this)
    Live() = nullptr;
}

void ForceUpdate::CheckForceUpdate() {
  // A value that parsed is kept, and later calls reuse it without reading the remote value again.
  // An empty or malformed text leaves data unset, so the next call tries afresh.
  if (!data) {
    std::string text =
        RemoteConfigHelper::GetValueString(RemoteConfigKey::force_update);
    if (text.empty())
      return;
    std::string error;
    data = ForceUpdateData::Parse(text, error);
    if (!data) {
      engine::Debug::LogError("ForceUpdate: " + error +
                              "; no update is offered");
      return;
    }
  }
  if (!data->set || !autoCheckOnStart)
    return;
  auto installed = ParseVersionNumber(engine::Application::version);
  auto minimum = ParseVersionNumber(data->version);
  if (!installed || !minimum) {
    engine::Debug::LogError(
        std::string("ForceUpdate: ") +
        (!installed
             ? "the installed version \"" + engine::Application::version + "\""
             : std::string(kSource) + ": member \"version\" \"" +
                   data->version + "\"") +
        " is not a version number; no update is offered");
    return;
  }
  // Installed 1.3.9 against minimum 1.4.0 differs at the second part, 3 < 4, and opens the popup.
  // The close button needs both canClose and a non-zero interval, so a blocking update never shows
  // it, even if the remote value asks for it.
  if (CompareVersionNumbers(*installed, *minimum) < 0)
    ShowPopup(data->canClose && data->interval != 0);
  else
    updated = true;
}

// Both flags are set before PopupShown is raised, so a handler that asks popupShown() or
// closeButtonShown() gets the new state.
void ForceUpdate::ShowPopup(bool showClose) {
  m_Shown = true;
  m_CloseShown = showClose;
  if (popupForceUpdate)
    popupForceUpdate->SetActive(true);
  if (closeBtn)
    closeBtn->SetActive(showClose);
  PopupShown.Invoke(this, showClose);
}

void ForceUpdate::HidePopup() {
  // PopupHidden is raised only on a change from shown to hidden. The first call from Start
  // therefore switches off the scene object without telling the interface layer that a popup was
  // left.
  bool was = m_Shown;
  m_Shown = false;
  if (popupForceUpdate)
    popupForceUpdate->SetActive(false);
  if (was)
    PopupHidden.Invoke(this);
}

void ForceUpdate::OnContinueClick() {
  LeaveOnUpdate();
  engine::Application::OpenURL(StorePageUrl());
}

void ForceUpdate::LeaveOnUpdate() {
  if (!data || data->interval == 0)
    return;
  HidePopup();
  // The callback is moved out and the member cleared before the call, so it runs once and may set
  // a new callback that isn't wiped afterwards.
  auto cb = std::move(callback);
  callback = nullptr;
  if (cb)
    cb();
}

void ForceUpdate::OnCloseClick() {
  HidePopup();
  auto cb = std::move(callback);
  callback = nullptr;
  if (cb)
    cb();
}

void ForceUpdate::OnStartLevel(int, std::function<void()>) {}

std::string ForceUpdate::StorePageUrl() {
  return "https://" + storeHost + "/store/apps/details?id=" +
         engine::Http::QueryEscape(engine::Application::identifier);
}

void ForceUpdate::Reflect(engine::TypeBuilder<ForceUpdate> &t) {
  t.Field("popupForceUpdate", &ForceUpdate::popupForceUpdate)
      .Field("closeBtn", &ForceUpdate::closeBtn)
      .Field("autoCheckOnStart", &ForceUpdate::autoCheckOnStart)
      .Field("iOSAppID", &ForceUpdate::iOSAppID)
      .Method("OnContinueClick", &ForceUpdate::OnContinueClick)
      .Method("OnCloseClick", &ForceUpdate::OnCloseClick)
      .Method("CheckForceUpdate", &ForceUpdate::CheckForceUpdate);
}

ENGINE_REGISTER(ForceUpdate)

} // namespace sdk
