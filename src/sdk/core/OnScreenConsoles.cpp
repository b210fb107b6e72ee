/*
 * Draws two on-screen log consoles with Dear ImGui. ConsoleBase registers a window callback with
 * the ImGui layer while enabled, and each console's OnGUI then builds its window from the shared
 * helpers for styles, buttons and scrolling text. OnScreenDebugLog shows its own static list of
 * messages, while OnScreenDebugLogForUIDebugLog shows the lines held by UIDebugLog. The static
 * calls reach a console through a reference set in Awake and cleared in OnDestroy. Text size and
 * colour are cached, so a change to either must go through Clear to become visible.
 */
#include "sdk/core/OnScreenConsoles.h"

#include <imgui.h>

#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/input/Input.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/UIDebugLog.h"

namespace sdk {

namespace {
struct ScreenFigures {
  int buttonHeight, width;
};
// Measured once, on first use, and then fixed for the whole run, so a later resize or rotation
// does not change these figures. A height of 1920 gives buttons of 48 before scaling.
const ScreenFigures& Figures() {
  static ScreenFigures f{engine::Screen::height / 40, engine::Screen::width};
  return f;
}
engine::Ref<OnScreenDebugLog>& LiveLog() {
  static engine::Ref<OnScreenDebugLog> r;
  return r;
}
engine::Ref<OnScreenDebugLogForUIDebugLog>& LiveLog2() {
  static engine::Ref<OnScreenDebugLogForUIDebugLog> r;
  return r;
}
constexpr float ImGuiBaseFontSize = 13.0f;  // the built-in font's pixel size
}  // namespace

// ---- ConsoleBase ----

int ConsoleBase::ButtonHeight() { return Figures().buttonHeight; }
int ConsoleBase::MainWindowWidth() { return Figures().width; }
int ConsoleBase::MainWindowFullWidth() { return Figures().width; }

const engine::Color ConsoleBase::fontColor[5] = {
    {1, 1, 1, 1}, {0, 1, 0, 1}, {1, 235.f / 255.f, 4.f / 255.f, 1}, {1, 0, 0, 1}, {0, 1, 1, 1}};

float ConsoleBase::scaleFactor() {
  // Computed on the first call and kept, so later changes to DpiScalingFactor are not picked up
  // here. A dpi of 320 over a factor of 100 gives 3.2; a factor of zero or less counts as 100.
  if (!m_ScaleFactor) m_ScaleFactor = engine::Screen::dpi / static_cast<float>(DpiScalingFactor > 0 ? DpiScalingFactor : 100);
  return *m_ScaleFactor;
}

// Rounds to a whole size: a scale factor of 1 and a FontScale of 1.2 give 19.2, so 19.
int ConsoleBase::FontSize() { return static_cast<int>(std::nearbyint(16.0f * scaleFactor() * FontScale)); }

void ConsoleBase::EnsureStyles() {
  // The size marks both cached values as valid, which is why Clear resets only the size and the
  // colour is still read again.
  if (m_StyleSize) return;
  m_StyleSize = FontSize();
  m_StyleColor = TextColor();
}

void ConsoleBase::Clear() { m_StyleSize.reset(); }

void ConsoleBase::SizeUp() {
  FontScale += 0.2f;
  Clear();
}
void ConsoleBase::SizeDown() {
  FontScale -= 0.2f;
  Clear();
}
void ConsoleBase::NextColorClicked() {
  Nextcolor();
  Clear();
}

bool ConsoleBase::Button(const std::string& label) {
  EnsureStyles();
  float h = ButtonHeight() * scaleFactor();
  float w = ImGui::CalcTextSize(label.c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
  // Fits the label plus its padding, but a long label never makes the button wider than the
  // console.
  w = std::min(w, static_cast<float>(MainWindowWidth()));
  return ImGui::Button(label.c_str(), ImVec2(w, h));
}

void ConsoleBase::TextArea(const std::string& text) {
  if (engine::Input::touchCount() > 0) {
    engine::Touch t = engine::Input::GetTouch(0);
    // Drag distance is only collected here. It is applied inside the child window below, because
    // ImGui's scroll calls act on the current window.
    if (t.phase == engine::TouchPhase::Moved) scrollPosition.y += t.deltaPosition.y;
  }
  ImVec2 avail = ImGui::GetContentRegionAvail();
  // At least 1 in each direction, since ImGui reads a zero or negative child size as a request for
  // the remaining space.
  ImGui::BeginChild("scroll", ImVec2(std::max(avail.x, 1.f), std::max(avail.y, 1.f)), false);
  if (scrollPosition.y != 0) {
    ImGui::SetScrollY(ImGui::GetScrollY() + scrollPosition.y);
    // Consumed once applied; otherwise the text would keep scrolling after the finger stops.
    scrollPosition.y = 0;
  }
  // Read-only text, wrapped, padded 10 on every side, in the console's colour.
  ImGui::Dummy(ImVec2(0, 10));
  ImGui::Indent(10);
  // TextUnformatted wraps only while a wrap position is pushed.
  ImGui::PushTextWrapPos(std::min(ImGui::GetContentRegionAvail().x, static_cast<float>(MainWindowWidth())) - 10);
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(m_StyleColor.r, m_StyleColor.g, m_StyleColor.b, m_StyleColor.a));
  // Printed without format handling, so a percent sign in a log line is harmless.
  ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
  ImGui::PopStyleColor();
  ImGui::PopTextWrapPos();
  ImGui::Unindent(10);
  ImGui::Dummy(ImVec2(0, 10));
  // ImGui requires EndChild whatever BeginChild returned.
  ImGui::EndChild();
}

void ConsoleBase::SizeColorRowAndText(const std::string& text) {
  if (Button("Size +")) SizeUp();
  ImGui::SameLine();
  if (Button("Size -")) SizeDown();
  ImGui::SameLine();
  if (Button("Color")) NextColorClicked();
  // A button above may have just cleared the styles, and TextArea reads the colour directly. A new
  // colour shows in this frame, a new size in the next, when the window's font scale is set again.
  EnsureStyles();
  TextArea(text);
}

void ConsoleBase::OnEnable() {
  auto* w = engine::World::CurrentOrNull();
  // A non-zero m_Window means the callback is already registered, so enabling twice adds no second
  // window.
  if (!w || m_Window) return;
  engine::Ref<ConsoleBase> self(this);
  // ImGui uses the whole string as the window's identity but hides what follows "##". The object's
  // address keeps two consoles of one type from sharing a window.
  m_WindowName = GetType().name + "##" + std::to_string(reinterpret_cast<uintptr_t>(this));
  m_Window = w->GetSystem<engine::ImGuiLayer>().AddWindow([self] {
    if (self) self->OnGUI();
  });
}

void ConsoleBase::OnDisable() {
  if (!m_Window) return;
  if (auto* w = engine::World::CurrentOrNull()) w->GetSystem<engine::ImGuiLayer>().RemoveWindow(m_Window);
  // Cleared even when the world is already gone, so a later OnEnable can register again.
  m_Window = 0;
}

namespace {
// Opens the console's window over the whole width; a closed console shows only its "Show" button.
bool BeginConsoleWindow(const std::string& name, bool open, int fontSize) {
  ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
  // Open, the window covers the top half of the screen. Closed, no size is set and the auto-resize
  // flag below shrinks it around its button.
  if (open)
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(ConsoleBase::MainWindowFullWidth()),
                                    static_cast<float>(engine::Screen::height) / 2),
                             ImGuiCond_Always);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                           ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  if (!open) flags |= ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoBackground;
  bool visible = ImGui::Begin(name.c_str(), nullptr, flags);
  // The scale is relative to the base font: a font size of 26 gives 2.
  ImGui::SetWindowFontScale(static_cast<float>(fontSize) / ImGuiBaseFontSize);
  return visible;
}
}  // namespace

// ---- OnScreenDebugLog ----

OnScreenDebugLog* OnScreenDebugLog::Instance() { return LiveLog().get(); }
// Shared by all instances and kept newest first, so it outlives any single console.
std::deque<std::string>& OnScreenDebugLog::events() {
  static std::deque<std::string> e;
  return e;
}

void OnScreenDebugLog::Log(const std::string& message) {
  UIDebugLog::Log(message);
  auto& e = events();
  // Trimmed before the insertion, so the list holds at most 31 messages: 31 drop to 30, then the
  // new one is added.
  if (e.size() > 30) e.pop_back();
  // Without a live console the message reaches UIDebugLog only and is not kept for a console
  // created later.
  if (!Instance()) {
    UIDebugLog::Log("Please set a Instance");
    return;
  }
  e.push_front(message + "\n");
}

void OnScreenDebugLog::Clear(const std::string&) {
  if (Instance())
    events().clear();
  else
    UIDebugLog::Log("Please set a Instance");
}

void OnScreenDebugLog::Show() {
  if (auto* i = Instance())
    i->IsShow = !i->IsShow;
  else
    UIDebugLog::Log("Please set a Instance");
}

std::string OnScreenDebugLog::Text() {
  std::string out;
  // Each stored message already ends in a line break, so the added one leaves a blank line between
  // messages.
  for (size_t i = 0; i < events().size(); ++i) out += (i ? "\n" : "") + events()[i];
  return out;
}

void OnScreenDebugLog::Check() {
  Log(std::string("FireBaseController.FireBaseRemoteReady") + (FireBaseController::FireBaseRemoteReady ? "True" : "False"));
}

void OnScreenDebugLog::FireTestLog() {
  auto e = std::make_shared<Pelvo::PelvoLogScreenView>();
  e->Post(false);
}

void OnScreenDebugLog::Awake() {
  LiveLog() = this;
  // Instance is already set, so Log keeps collecting messages while the console is hidden.
  if (autoHideOnDevice) gameObject()->SetActive(false);
}

void OnScreenDebugLog::OnDestroy() {
  // If another console has taken over since, its reference is left alone.
  if (LiveLog().get() == this) LiveLog() = nullptr;
}

void OnScreenDebugLog::OnGUI() {
  EnsureStyles();
  // Returns before Begin, so no End is owed on this path.
  if (!IsShow && !ShowButton) return;
  if (BeginConsoleWindow(m_WindowName, IsShow, *m_StyleSize)) {
    if (IsShow) {
      if (Button("Clear")) events().clear();
      ImGui::SameLine();
      if (Button("Close")) IsShow = false;
      if (Button("Check")) Check();
      ImGui::SameLine();
      if (Button("Fire a test log")) FireTestLog();
      SizeColorRowAndText(Text());
    } else if (Button("Show")) {
      IsShow = true;
    }
  }
  // Called even when Begin reported the window as not visible, as ImGui requires for every Begin.
  ImGui::End();
}

void OnScreenDebugLog::Reflect(engine::TypeBuilder<OnScreenDebugLog>& t) {
  t.Field("IsShow", &OnScreenDebugLog::IsShow)
      .Field("ShowButton", &OnScreenDebugLog::ShowButton)
      .Field("autoHideOnDevice", &OnScreenDebugLog::autoHideOnDevice);
}

// ---- OnScreenDebugLogForUIDebugLog ----

OnScreenDebugLogForUIDebugLog* OnScreenDebugLogForUIDebugLog::Instance() { return LiveLog2().get(); }

void OnScreenDebugLogForUIDebugLog::Clear(const std::string&) {
  // Unlike OnScreenDebugLog::Clear, does nothing and logs nothing when no console is live.
  if (Instance()) UIDebugLog::Clear();
}

void OnScreenDebugLogForUIDebugLog::Show() {
  if (auto* i = Instance()) i->IsShow = !i->IsShow;
}

std::string OnScreenDebugLogForUIDebugLog::Text() {
  std::string out;
  auto logs = UIDebugLog::GetLogs();
  // Keeps the order GetLogs returns, with a single line break between entries.
  for (size_t i = 0; i < logs.size(); ++i) out += (i ? "\n" : "") + logs[i];
  return out;
}

void OnScreenDebugLogForUIDebugLog::Awake() {
  // The console that woke last becomes the one the static calls reach.
  LiveLog2() = this;
  if (autoHideOnDevice) gameObject()->SetActive(false);
}

void OnScreenDebugLogForUIDebugLog::OnDestroy() {
  if (LiveLog2().get() == this) LiveLog2() = nullptr;
}

void OnScreenDebugLogForUIDebugLog::OnGUI() {
  EnsureStyles();
  if (!IsShow && !ShowButton) return;
  if (BeginConsoleWindow(m_WindowName, IsShow, *m_StyleSize)) {
    if (IsShow) {
      if (Button("Clear")) UIDebugLog::Clear();
      ImGui::SameLine();
      // The branch was chosen before this click, so the rest of the open layout is still drawn in
      // this frame and the "Show" button appears in the next.
      if (Button("Close")) IsShow = false;
      SizeColorRowAndText(Text());
    } else if (Button("Show")) {
      IsShow = true;
    }
  }
  ImGui::End();
}

void OnScreenDebugLogForUIDebugLog::Reflect(engine::TypeBuilder<OnScreenDebugLogForUIDebugLog>& t) {
  t.Field("IsShow", &OnScreenDebugLogForUIDebugLog::IsShow)
      .Field("ShowButton", &OnScreenDebugLogForUIDebugLog::ShowButton)
      .Field("autoHideOnDevice", &OnScreenDebugLogForUIDebugLog::autoHideOnDevice);
}

ENGINE_REGISTER(ConsoleBase)
ENGINE_REGISTER(OnScreenDebugLog)
ENGINE_REGISTER(OnScreenDebugLogForUIDebugLog)

}  // namespace sdk
