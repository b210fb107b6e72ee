/*
 * Routes log lines to the console and to an optional on-screen panel. The static functions share
 * one stored list and one panel reference, which Awake sets and OnDestroy clears. With a panel,
 * ShowLog tags a line by type, stores it and rebuilds the text; without one, AddLog may keep it
 * for a panel that wakes later. Filters change only what is drawn from the list, so hidden lines
 * still stored come back when their type is shown again. Awake must fill the per-type lists before
 * UpdateToggle reads them by index.
 */
#include "sdk/core/UIDebugLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"

namespace sdk {

namespace {
engine::Ref<UIDebugLog>& Panel() {
  static engine::Ref<UIDebugLog> p;
  return p;
}
}  // namespace

std::vector<UIDebugLog::LogData>& UIDebugLog::Logs() {
  static std::vector<LogData> logs;
  return logs;
}

UIDebugLog* UIDebugLog::instance() { return Panel().get(); }

void UIDebugLog::Log(const std::string& log, bool force, LogType logType) {
  engine::Debug::Log(std::string(engine::EnumName(logType, "Service")) + ":Pelvo " + log);
  LogError(log, force, logType);
}

// A raised DebugLevel silences the lower functions: at 1, Log0 drops its line while Log1 and Log2
// pass. A dropped line is not stored either, even when forced.
void UIDebugLog::Log0(const std::string& log, bool force, LogType logType) {
  if (TestingSettings::DebugLevel <= 0) Log(log, force, logType);
}
void UIDebugLog::Log1(const std::string& log, bool force, LogType logType) {
  if (TestingSettings::DebugLevel <= 1) Log(log, force, logType);
}
void UIDebugLog::Log2(const std::string& log, bool force, LogType logType) {
  if (TestingSettings::DebugLevel <= 2) Log(log, force, logType);
}

void UIDebugLog::LogError(const std::string& log, bool force, LogType logType) {
  // A panel chooses by acceptedLogs, so force matters only without one.
  if (UIDebugLog* panel = instance()) {
    panel->ShowLog(log, logType);
    return;
  }
  if (logType == LogType::Service && force) AddLog(log, 1);
}

void UIDebugLog::LogWarning(const std::string& log, bool force, LogType logType) { LogError(log, force, logType); }

void UIDebugLog::Clear() { Logs().clear(); }

std::vector<std::string> UIDebugLog::GetLogs() {
  std::vector<std::string> out;
  for (auto& l : Logs()) out.push_back(l.Mess);
  return out;
}

void UIDebugLog::AddLog(const std::string& log, int type) {
  if (instance()) return;
  auto& logs = Logs();
  logs.push_back({type, log});
  if (static_cast<int>(logs.size()) > DefaultMaxLengthOfLog) logs.erase(logs.begin());
}

std::string UIDebugLog::ToRgbHex(const engine::Color& c) {
  // Clamping keeps the cast within a byte, and the fraction is cut off: 0.5 gives 127.5, then 127,
  // written 7F.
  auto toByte = [](float f) { return static_cast<unsigned>(static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f)); };
  return fmt::format("#{:02X}{:02X}{:02X}", toByte(c.r), toByte(c.g), toByte(c.b));
}

void UIDebugLog::Awake() {
  Panel() = this;
  BindButtons();
  m_Text.clear();
  if (txt) txt->text.clear();
  // An inactive panel stays registered, so lines are still stored while it is closed.
  if (deactivateOnStart) gameObject()->SetActive(false);
  if (colors.size() < acceptedLogs.size()) ReportShortList("colors", colors.size());
  if (filterImgs.size() < acceptedLogs.size()) ReportShortList("filterImgs", filterImgs.size());
  if (filterToggle.size() < acceptedLogs.size()) ReportShortList("filterToggle", filterToggle.size());
  _colorTags.clear();
  for (size_t i = 0; i < acceptedLogs.size(); ++i) {
    // A missing colour falls back to the default one, so _colorTags matches acceptedLogs in length
    // and ShowLog can index it unchecked.
    engine::Color c = i < colors.size() ? colors[i] : engine::Color();
    _colorTags.push_back(
        fmt::format("<color={0}>{1}</color>: ", ToRgbHex(c), engine::EnumName(acceptedLogs[i], "Service")));
  }
  for (auto& b : filterToggle)
    if (b) b->gameObject()->SetActive(false);
  _unenable.assign(acceptedLogs.size(), false);
  _inactiveColors.clear();
  for (size_t i = 0; i < acceptedLogs.size(); ++i) {
    engine::Color c = i < colors.size() ? colors[i] : engine::Color();
    _inactiveColors.push_back({c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a});
  }
  // This also redraws the text, so lines stored before the panel woke appear at once.
  UpdateToggle();
  for (size_t i = 0; i < acceptedLogs.size() && i < filterToggle.size(); ++i)
    if (filterToggle[i]) filterToggle[i]->gameObject()->SetActive(true);
}

void UIDebugLog::BindButtons() {
  engine::Ref<UIDebugLog> self(this);
  auto bind = [this](const engine::Ref<engine::Button>& b, std::function<void()> fn) {
    if (b) m_Bindings.push_back({b, b->onClick.AddListener(std::move(fn))});
  };
  // The listeners hold a Ref and test it first, so a click does not call into a panel that is
  // gone.
  bind(close, [self] {
    if (self) self->OnClose();
  });
  bind(deleteLog, [self] {
    if (self) self->OnDeleteLog();
  });
  for (size_t i = 0; i < acceptedLogs.size() && i < filterToggle.size(); ++i)
    bind(filterToggle[i], [self, i] {
      if (self) self->ToggleFilter(static_cast<int>(i));
    });
}

void UIDebugLog::ReportShortList(const char* field, size_t size) const {
  // Goes straight to the engine console: this class's own LogError would enter ShowLog before
  // Awake has filled _colorTags.
  engine::Debug::LogError(fmt::format("UIDebugLog on {}: field {} has {} entries for {} accepted log types",
                                      gameObject()->GetName(), field, size, acceptedLogs.size()));
}

void UIDebugLog::OnDestroy() {
  // Another panel may have registered since, and its reference must survive the end of this one.
  if (Panel().get() == this) Panel() = nullptr;
  for (auto& b : m_Bindings)
    if (b.button) b.button->onClick.RemoveListener(b.handle);
  m_Bindings.clear();
}

bool UIDebugLog::IsHidden(int i) const {
  // An index outside the filter list counts as shown.
  return i >= 0 && i < static_cast<int>(_unenable.size()) && _unenable[i];
}

void UIDebugLog::ToggleFilter(int i) {
  if (i < 0 || i >= static_cast<int>(_unenable.size())) {
    engine::Debug::LogError("UIDebugLog: no filter " + std::to_string(i) + " on " + gameObject()->GetName());
    return;
  }
  _unenable[i] = !_unenable[i];
  UpdateToggle();
}

void UIDebugLog::OnClose() { gameObject()->SetActive(false); }

void UIDebugLog::OnDeleteLog() {
  m_Text.clear();
  if (txt) txt->text.clear();
  // Without this the next redraw would bring the old lines back from the shared list.
  Clear();
}

void UIDebugLog::ShowLog(std::string log, LogType logType) {
  for (size_t i = 0; i < acceptedLogs.size(); ++i) {
    if (acceptedLogs[i] != logType) continue;
    log = _colorTags[i] + log;
    auto& logs = Logs();
    // The stored index is the position in acceptedLogs, not the enum value: with {Ads, Service} a
    // Service line gets 1, the index its filter uses.
    logs.push_back({static_cast<int>(i), log});
    if (static_cast<int>(logs.size()) > maxLog) logs.erase(logs.begin());
    UpdateTextLog();
  }
}

void UIDebugLog::UpdateToggle() {
  m_FilterColors.clear();
  for (size_t i = 0; i < acceptedLogs.size(); ++i) {
    m_FilterColors.push_back(_unenable[i] ? _inactiveColors[i] : (i < colors.size() ? colors[i] : engine::Color()));
    if (i < filterImgs.size() && filterImgs[i]) filterImgs[i]->color = m_FilterColors.back();
  }
  UpdateTextLog();
}

void UIDebugLog::UpdateTextLog() {
  std::string out;
  // Tracks the first visible line rather than the first stored one: with A hidden, B and C give "B
  // \nC" and no leading separator.
  bool first = true;
  for (auto& l : Logs()) {
    if (IsHidden(l.TypeIndex)) continue;
    if (!first) out += " \n";
    out += l.Mess;
    first = false;
  }
  m_Text = out;
  if (txt) txt->text = m_Text;
}

void UIDebugLog::Reflect(engine::TypeBuilder<UIDebugLog>& t) {
  t.Field("txt", &UIDebugLog::txt)
      .Field("close", &UIDebugLog::close)
      .Field("deleteLog", &UIDebugLog::deleteLog)
      .Field("deactivateOnStart", &UIDebugLog::deactivateOnStart)
      .Field("maxLog", &UIDebugLog::maxLog)
      .Field("acceptedLogs", &UIDebugLog::acceptedLogs)
      .Field("colors", &UIDebugLog::colors)
      .Field("filterImgs", &UIDebugLog::filterImgs)
      .Field("filterToggle", &UIDebugLog::filterToggle)
      .Method("OnClose", &UIDebugLog::OnClose)
      .Method("OnDeleteLog", &UIDebugLog::OnDeleteLog)
      .Method("ToggleFilter", &UIDebugLog::ToggleFilter);
}

ENGINE_REGISTER(UIDebugLog)

}  // namespace sdk
