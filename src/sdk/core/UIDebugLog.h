#pragma once
// The SDK's log front. Every line reaches the engine console as the log
// type's name, ":Pelvo " and the message. When a log panel is in the scene
// the line is also stored and shown there, coloured and filterable by type;
// without a panel only forced Service lines are kept (the newest 50).
// Error and warning lines skip the console.
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace sdk {

enum class LogType { Bypass = 0, Ads = 1, Service = 2, PopupAndScreen = 3 };
ENGINE_ENUM(LogType, {LogType::Bypass, "Bypass"}, {LogType::Ads, "Ads"}, {LogType::Service, "Service"},
            {LogType::PopupAndScreen, "PopupAndScreen"})

// The debug level of the levelled operations (0: all of them log).
struct TestingSettings {
  static inline int DebugLevel = 0;
  // The developer tools' switches (all off at start); only DebugLevel is read by the SDK.
  static inline bool TurnOffBanner = false, TurnOffOnFocusAds = false, SkipRewarded = false,
                     InternetConnected = false, DebugBreak = false, DebugBreak1 = false;
  static inline int EpochDayAdd = 0, Param1 = 0;
  static inline bool CopyPaste = false, DrawPointMap = false, UiLogEnable = false, AlwaysNewDay = false;
};

class UIDebugLog : public engine::Script {
  ENGINE_OBJECT(UIDebugLog, engine::Script)
 public:
  struct LogData {
    int TypeIndex = 0;
    std::string Mess;
  };

  static constexpr int DefaultMaxLengthOfLog = 50;
  static std::vector<LogData>& Logs();
  static UIDebugLog* instance();

  static void Log(const std::string& log, bool force = false, LogType logType = LogType::Service);
  static void Log0(const std::string& log, bool force = false, LogType logType = LogType::Service);
  static void Log1(const std::string& log, bool force = false, LogType logType = LogType::Service);
  static void Log2(const std::string& log, bool force = false, LogType logType = LogType::Service);
  static void LogError(const std::string& log, bool force = false, LogType logType = LogType::Service);
  static void LogWarning(const std::string& log, bool force = false, LogType logType = LogType::Service);
  static void Clear();
  static std::vector<std::string> GetLogs();
  static void AddLog(const std::string& log, int type);

  // ---- the panel (set in its template) ----
  // The panel's text widget; its close and delete-log buttons.
  engine::Ref<engine::Text> txt;
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Button> deleteLog;
  bool deactivateOnStart = false;
  int maxLog = 5;
  // The accepted types in display order, with a colour, a filter image and a
  // filter button each (filterToggle may hold more buttons; the rest stay hidden).
  std::vector<LogType> acceptedLogs;
  std::vector<engine::Color> colors;
  std::vector<engine::Ref<engine::Image>> filterImgs;
  std::vector<engine::Ref<engine::Button>> filterToggle;

  // The panel's text: every shown line, oldest first, joined with " \n".
  const std::string& text() const { return m_Text; }
  // The colour of each filter button (dimmed while its type is hidden).
  const std::vector<engine::Color>& filterColors() const { return m_FilterColors; }
  bool IsHidden(int acceptedIndex) const;
  // A filter button's click: hides or shows the lines of that type.
  void ToggleFilter(int acceptedIndex);
  // The close button's click.
  void OnClose();
  // The delete button's click.
  void OnDeleteLog();
  void ShowLog(std::string log, LogType logType);

  static std::string ToRgbHex(const engine::Color& c);

  void Awake() override;
  void OnDestroy() override;
  static void Reflect(engine::TypeBuilder<UIDebugLog>& t);

 private:
  void UpdateToggle();
  void UpdateTextLog();
  void BindButtons();
  void ReportShortList(const char* field, size_t size) const;
  struct Binding {
    engine::Ref<engine::Button> button;
    engine::DelegateHandle handle;
  };
  std::vector<Binding> m_Bindings;
  std::string m_Text;
  std::vector<bool> _unenable;
  std::vector<engine::Color> _inactiveColors;
  std::vector<std::string> _colorTags;
  std::vector<engine::Color> m_FilterColors;
};

}  // namespace sdk
