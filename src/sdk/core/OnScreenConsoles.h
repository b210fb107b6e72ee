#pragma once
// The SDK's two on-screen consoles on the engine's immediate-mode GUI: one
// shows the newest analytics lines (OnScreenDebugLog), the other the SDK log
// store (OnScreenDebugLogForUIDebugLog). Both start closed with a "Show"
// button; the kernel creates them on demand.
#include <deque>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace sdk {

class ConsoleBase : public engine::Script {
  ENGINE_OBJECT(ConsoleBase, engine::Script)
 public:
  // Screen figures taken when first asked for.
  static int ButtonHeight();
  static int MainWindowWidth();
  static int MainWindowFullWidth();
  static constexpr int MarginFix = 0;
  static const engine::Color fontColor[5];

  int DpiScalingFactor = 100;
  float FontScale = 1;
  int _color = 0;
  engine::Vector2 scrollPosition;

  // Screen dpi / DpiScalingFactor, computed once.
  float scaleFactor();
  // 16 x scale factor x FontScale, rounded half to even.
  int FontSize();
  const engine::Color& TextColor() const { return fontColor[_color]; }

  // A layout button; true on the frame it is clicked. Only inside a GUI frame.
  bool Button(const std::string& label);
  // Drops the cached styles so the next frame uses the current size and colour.
  void Clear();
  void Nextcolor() { _color = (_color + 1) % 5; }
  // The "Size +", "Size -" and "Color" row's actions.
  void SizeUp();
  void SizeDown();
  void NextColorClicked();
  bool stylesBuilt() const { return m_StyleSize.has_value(); }

  void OnEnable() override;
  void OnDisable() override;
  // Builds the console's widgets; called inside a GUI frame.
  virtual void OnGUI() = 0;

 protected:
  void EnsureStyles();
  // The touch-scroll rule and the read-only text area.
  void TextArea(const std::string& text);
  // The last row of buttons (Size +, Size -, Color) and the text area.
  void SizeColorRowAndText(const std::string& text);
  std::optional<int> m_StyleSize;
  engine::Color m_StyleColor;
  int m_Window = 0;
  std::string m_WindowName;

 private:
  std::optional<float> m_ScaleFactor;
};

class OnScreenDebugLog : public ConsoleBase {
  ENGINE_OBJECT(OnScreenDebugLog, ConsoleBase)
 public:
  static OnScreenDebugLog* Instance();
  // Newest first; at most 31 lines.
  static std::deque<std::string>& events();
  bool IsShow = false;
  bool ShowButton = true;
  bool autoHideOnDevice = false;

  static void Log(const std::string& message);
  static void Clear(const std::string& message);
  static void Show();
  // The text the console shows: the lines joined with "\n".
  static std::string Text();
  // The "Check" button: logs the remote-config readiness flag.
  static void Check();
  // The "Fire a test log" button.
  static void FireTestLog();

  void Awake() override;
  void OnDestroy() override;
  void OnGUI() override;
  static void Reflect(engine::TypeBuilder<OnScreenDebugLog>& t);
};

class OnScreenDebugLogForUIDebugLog : public ConsoleBase {
  ENGINE_OBJECT(OnScreenDebugLogForUIDebugLog, ConsoleBase)
 public:
  static OnScreenDebugLogForUIDebugLog* Instance();
  bool IsShow = false;
  bool ShowButton = true;
  bool autoHideOnDevice = false;

  static void Clear(const std::string& message);
  static void Show();
  // Every stored SDK log line, unfiltered, joined with "\n".
  static std::string Text();

  void Awake() override;
  void OnDestroy() override;
  void OnGUI() override;
  static void Reflect(engine::TypeBuilder<OnScreenDebugLogForUIDebugLog>& t);
};

}  // namespace sdk
