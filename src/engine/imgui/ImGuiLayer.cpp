/*
 * Runs GUI windows on a private ImGui context and passes the result to the software rasteriser.
 * AddWindow stores a builder and hooks a render overlay when a world exists; the overlay calls
 * Frame, which feeds ImGui its input, runs the builders and draws. The caller's current context is
 * put back afterwards, so other ImGui users are not disturbed.
 */
#include "engine/imgui/ImGuiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Makes a context current for one scope and restores the previous one.
struct ContextScope {
  ImGuiContext* prev;
  explicit ContextScope(ImGuiContext* c) : prev(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
  ~ContextScope() { ImGui::SetCurrentContext(prev); }
};
}  // namespace

ImGuiLayer::ImGuiLayer() {
  ImGuiContext* prev = ImGui::GetCurrentContext();
  m_Context = ImGui::CreateContext();
  ImGui::SetCurrentContext(m_Context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing is written outside the data folder
  io.LogFilename = nullptr;
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  io.BackendRendererName = "engine_software";
  unsigned char* pixels = nullptr;
  int fw = 0, fh = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &fw, &fh);
  m_Font.width = fw;
  m_Font.height = fh;
  // The pixel buffer belongs to the font atlas, so the layer keeps a copy; the address of m_Font
  // then serves as the texture id that the rasteriser casts back.
  m_Font.alpha.assign(pixels, pixels + static_cast<size_t>(fw) * fh);
  io.Fonts->SetTexID(static_cast<ImTextureID>(&m_Font));
  ImGui::SetCurrentContext(prev == m_Context ? nullptr : prev);
}

ImGuiLayer::~ImGuiLayer() {
  *m_Alive = false;
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ImGui::DestroyContext(m_Context);
  if (prev != m_Context) ImGui::SetCurrentContext(prev);
}

int ImGuiLayer::AddWindow(Builder build) {
  int h = m_NextHandle++;
  m_Builders.emplace(h, std::move(build));
  EnsureOverlay();
  return h;
}

void ImGuiLayer::RemoveWindow(int handle) { m_Builders.erase(handle); }

void ImGuiLayer::EnsureOverlay() {
  if (m_OverlayAdded) return;
  World* w = World::CurrentOrNull();
  // The flag is still false here, so a later AddWindow tries again.
  if (!w) return;
  m_OverlayAdded = true;
  // The overlay can outlive the layer, so it tests this flag before touching a member through
  // `this`.
  std::weak_ptr<bool> alive = m_Alive;
  w->GetSystem<RenderSystem>().AddOverlay(OverlayPriority, [this, alive](RenderContext& ctx) {
    auto a = alive.lock();
    if (!a || !*a || m_Builders.empty()) return;
    Frame(ctx.width(), ctx.height(), static_cast<float>(Time::unscaledDeltaTime), &ctx);
  });
}

void ImGuiLayer::Frame(int width, int height, float deltaTime, RenderContext* ctx) {
  if (m_InFrame || width <= 0 || height <= 0) return;
  m_InFrame = true;
  ContextScope scope(m_Context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
  Vector3 mouse = Input::mousePosition();
  // Input counts y from the bottom and ImGui from the top: at height 600, y 100 becomes 500.
  io.MousePos = ImVec2(mouse.x, static_cast<float>(height) - mouse.y);
  bool down = Input::GetMouseButton(0);
  if (!down && Input::touchCount() > 0) {
    Touch t = Input::GetTouch(0);
    io.MousePos = ImVec2(t.position.x, static_cast<float>(height) - t.position.y);
    // An ended touch is still listed for its last frame, so the phase decides; the position is
    // kept, and ImGui sees the release under the finger.
    down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  }
  io.MouseDown[0] = down;
  ImGui::NewFrame();
  // A builder may add or remove windows: run over a copy.
  auto builders = m_Builders;
  // A window removed by an earlier builder still runs this frame, and one added waits for the
  // next.
  for (auto& [h, build] : builders) {
    try {
      build();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("GUI window failed: ") + e.what());
    }
  }
  ImGui::Render();
  if (ctx) RasterizeImGui(*ImGui::GetDrawData(), *ctx);
  m_InFrame = false;
}

}  // namespace engine
