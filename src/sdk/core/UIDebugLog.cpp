#include "sdk/core/UIDebugLog.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

namespace sdk {

ENGINE_ENUM(LogType, {LogType::Bypass, "Bypass"}, {LogType::Ads, "Ads"}, {LogType::Service, "Service"},
            {LogType::PopupAndScreen, "PopupAndScreen"})

const char* ToString(LogType t) {
  switch (t) {
    case LogType::Bypass: return "Bypass";
    case LogType::Ads: return "Ads";
    case LogType::Service: return "Service";
    case LogType::PopupAndScreen: return "PopupAndScreen";
  }
  return "Service";
}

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
  engine::Debug::Log(std::string(ToString(logType)) + ":Pelvo " + log);
  LogError(log, force, logType);
}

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
  auto toByte = [](float f) { return static_cast<unsigned>(static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f)); };
  return fmt::format("#{:02X}{:02X}{:02X}", toByte(c.r), toByte(c.g), toByte(c.b));
}

void UIDebugLog::Awake() {
  Panel() = this;
  m_Text.clear();
  if (deactivateOnStart) gameObject()->SetActive(false);
  _colorTags.clear();
  for (size_t i = 0; i < acceptedLogs.size(); ++i) {
    engine::Color c = i < colors.size() ? colors[i] : engine::Color();
    _colorTags.push_back(fmt::format("<color={0}>{1}</color>: ", ToRgbHex(c), ToString(acceptedLogs[i])));
  }
  _unenable.assign(acceptedLogs.size(), false);
  _inactiveColors.clear();
  for (size_t i = 0; i < acceptedLogs.size(); ++i) {
    engine::Color c = i < colors.size() ? colors[i] : engine::Color();
    _inactiveColors.push_back({c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a});
  }
  UpdateToggle();
}

void UIDebugLog::OnDestroy() {
  if (Panel().get() == this) Panel() = nullptr;
}

bool UIDebugLog::IsHidden(int i) const {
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
  Clear();
}

void UIDebugLog::ShowLog(std::string log, LogType logType) {
  for (size_t i = 0; i < acceptedLogs.size(); ++i) {
    if (acceptedLogs[i] != logType) continue;
    log = _colorTags[i] + log;
    auto& logs = Logs();
    logs.push_back({static_cast<int>(i), log});
    if (static_cast<int>(logs.size()) > maxLog) logs.erase(logs.begin());
    UpdateTextLog();
  }
}

void UIDebugLog::UpdateToggle() {
  m_FilterColors.clear();
  for (size_t i = 0; i < acceptedLogs.size(); ++i)
    m_FilterColors.push_back(_unenable[i] ? _inactiveColors[i] : (i < colors.size() ? colors[i] : engine::Color()));
  UpdateTextLog();
}

void UIDebugLog::UpdateTextLog() {
  std::string out;
  bool first = true;
  for (auto& l : Logs()) {
    if (IsHidden(l.TypeIndex)) continue;
    if (!first) out += " \n";
    out += l.Mess;
    first = false;
  }
  m_Text = out;
}

void UIDebugLog::Reflect(engine::TypeBuilder<UIDebugLog>& t) {
  t.Field("deactivateOnStart", &UIDebugLog::deactivateOnStart)
      .Field("maxLog", &UIDebugLog::maxLog)
      .Field("acceptedLogs", &UIDebugLog::acceptedLogs)
      .Field("colors", &UIDebugLog::colors)
      .Method("OnClose", &UIDebugLog::OnClose)
      .Method("OnDeleteLog", &UIDebugLog::OnDeleteLog)
      .Method("ToggleFilter", &UIDebugLog::ToggleFilter);
}

ENGINE_REGISTER(UIDebugLog)

}  // namespace sdk
