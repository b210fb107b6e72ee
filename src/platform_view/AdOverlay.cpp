/*
 * Paints the current ad state over the game and turns pointer presses into close or click actions
 * on it. Drawing and input both pull a fresh state through the screen callback, so no ad state is
 * kept here, only the overlay's registration id. Enabling the component hooks it into the event
 * system and the renderer, and disabling it undoes both. The static rectangle helpers are shared
 * by painting and hit testing, which keeps the visible close button and its pressable area
 * together.
 */
#include "platform_view/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/LabelFont.h"
#include "engine/render/RenderSystem.h"

namespace platform {

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

const char* Title(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded: return "Rewarded ad";
    case AdFormat::AppOpen: return "App-open ad";
    case AdFormat::Banner: return "Banner";
    case AdFormat::MRec: return "MREC";
    default: return "Interstitial ad";
  }
}

// Side of the close button and countdown box, from the screen's short side.
float ButtonSide(int w, int h) { return std::max(32.f, std::round(std::min(w, h) * 0.11f)); }

void Label(engine::RenderContext& ctx, const std::string& text, const Rect& box, float maxHeight, Color color) {
  // The text is fitted into 90% of the box, leaving a margin, and dropped when it would be under 4
  // pixels high.
  float px = engine::LabelFont::FitHeight(text, maxHeight, box.width * 0.9f, box.height * 0.9f);
  if (px < 4) return;
  engine::LabelFont::DrawCentered(ctx.target(), text, px, box.center().x, box.center().y, color);
}

}  // namespace

AdOverlay* AdOverlay::Install() {
  if (auto* existing = engine::World::Current().FindObjectOfType<AdOverlay>(true)) return existing;
  auto* go = engine::GameObject::Create("AdOverlay");
  engine::Object::DontDestroyOnLoad(go);
  return go->AddComponent<AdOverlay>();
}

Rect AdOverlay::CloseButtonRect(int w, int h) {
  // On a 1080 x 1920 screen the side is round(118.8) = 119 and the margin round(35.7) = 36, giving
  // x = 925, y = 1765: the top right corner, as y points up.
  float s = ButtonSide(w, h), m = std::round(s * 0.3f);
  return {w - m - s, h - m - s, s, s};
}

Rect AdOverlay::CountdownRect(int w, int h) {
  // Same side and margin as the close button, mirrored to the top left and 1.6 times as wide.
  float s = ButtonSide(w, h), m = std::round(s * 0.3f);
  return {m, h - m - s, s * 1.6f, s};
}

Rect AdOverlay::ViewRect(const AdScreen::View& v, int w, int h, float density) {
  float d = density > 0 ? density : 1;
  // Sizes are capped to the screen, so an anchored view cannot stick out. At density 2 a 320 x 50
  // view at BottomCenter on 1080 x 1920 becomes 640 x 100 at x = 220, y = 0.
  float vw = std::min(v.width * d, static_cast<float>(w)), vh = std::min(v.height * d, static_cast<float>(h));
  // The y axis is flipped here: for that same view, the point (10, 20) gives x = 20 and y = 1920 -
  // 40 - 100 = 1780.
  if (v.atPoint) return {v.x * d, h - v.y * d - vh, vw, vh};  // x, y: from the top-left corner
  float x = (w - vw) / 2, y = (h - vh) / 2;
  switch (v.position) {
    case AdViewPosition::TopLeft:
    case AdViewPosition::CenterLeft:
    case AdViewPosition::BottomLeft: x = 0; break;
    case AdViewPosition::TopRight:
    case AdViewPosition::CenterRight:
    case AdViewPosition::BottomRight: x = w - vw; break;
    default: break;
  }
  // Each axis is settled on its own, and a position not listed in a switch stays centred on that
  // axis: CenterLeft gets x = 0 above and keeps the centred y.
  switch (v.position) {
    case AdViewPosition::TopLeft:
    case AdViewPosition::TopCenter:
    case AdViewPosition::TopRight: y = h - vh; break;
    case AdViewPosition::BottomLeft:
    case AdViewPosition::BottomCenter:
    case AdViewPosition::BottomRight: y = 0; break;
    default: break;
  }
  return {x, y, vw, vh};
}

void AdOverlay::Draw(engine::RenderContext& ctx) {
  // One snapshot serves the whole frame, so the panel, countdown and button agree with each other.
  const AdScreen s = screen ? screen() : AdScreen{};
  const int w = ctx.width(), h = ctx.height();
  const float density = MaxSdk::GetScreenDensity();
  auto drawView = [&](const AdScreen::View& v, const char* name) {
    if (!v.visible) return;
    Rect r = ViewRect(v, w, h, density);
    // A background with zero alpha counts as unset and gets the light default.
    Color bg = v.background.a > 0 ? Color(v.background.r, v.background.g, v.background.b, v.background.a)
                                  : Color(0.93f, 0.93f, 0.9f, 1);
    ctx.FillRect(r, bg);
    ctx.FillRect({r.x, r.y, r.width, 2}, Color(0.4f, 0.4f, 0.4f, 1));
    ctx.FillRect({r.x, r.yMax() - 2, r.width, 2}, Color(0.4f, 0.4f, 0.4f, 1));
    Label(ctx, std::string(name) + " ad", r, 28, Color(0.15f, 0.15f, 0.15f, 1));
  };
  // Views go first so that the opaque full-screen panel covers them.
  drawView(s.banner, "Banner");
  drawView(s.mrec, "MREC");
  const auto& f = s.fullScreen;
  if (!f.showing) return;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  ctx.FillRect({0, 0, W, H}, Color(0.11f, 0.13f, 0.18f, 1));
  ctx.FillRect({W * 0.08f, H * 0.3f, W * 0.84f, H * 0.4f}, Color(0.22f, 0.36f, 0.62f, 1));
  Label(ctx, Title(f.format), {W * 0.1f, H * 0.52f, W * 0.8f, H * 0.12f}, 56, Color::white());
  Label(ctx, f.networkName.empty() ? std::string("(no network)") : f.networkName,
        {W * 0.1f, H * 0.38f, W * 0.8f, H * 0.1f}, 36, Color(0.85f, 0.9f, 1, 1));
  // Countdown: whole seconds left, rounded up.
  Rect cd = CountdownRect(w, h);
  ctx.FillRect(cd, Color(0, 0, 0, 0.6f));
  // The small offset keeps rounding noise from adding a second: 3.0000001 shows 3, while 4.2 shows
  // 5. Negative time left is clamped to 0.
  int secs = static_cast<int>(std::ceil(std::max(0.0, f.secondsLeft) - 1e-6));
  Label(ctx, std::to_string(secs) + " s", cd, cd.height * 0.6f, Color(1, 0.85f, 0.2f, 1));
  // Close button: white with a dark cross when it works, grey otherwise.
  Rect cb = CloseButtonRect(w, h);
  Color face = f.canClose ? Color(0.96f, 0.96f, 0.96f, 1) : Color(0.42f, 0.42f, 0.45f, 1);
  Color cross = f.canClose ? Color(0.1f, 0.1f, 0.1f, 1) : Color(0.6f, 0.6f, 0.62f, 1);
  ctx.FillRect(cb, face);
  float in = cb.width * 0.28f, t = std::max(2.f, cb.width * 0.1f);
  ctx.DrawLine({cb.x + in, cb.y + in}, {cb.xMax() - in, cb.yMax() - in}, t, cross);
  ctx.DrawLine({cb.x + in, cb.yMax() - in}, {cb.xMax() - in, cb.y + in}, t, cross);
}

bool AdOverlay::Raycast(Vector2, std::vector<engine::PointerHit>& hits) {
  // The position is ignored because the ad covers the whole screen. Banners and MRECs alone
  // produce no hit, so presses on them go on to the game.
  if (!screen || !screen().fullScreen.showing) return false;
  engine::PointerHit hit;
  hit.gameObject = gameObject();
  hit.module = this;
  // The highest sorting order puts this hit ahead of those from the game's canvases.
  hit.sortingOrder = INT_MAX;
  hits.push_back(hit);
  return true;
}

void AdOverlay::OnPointerDown(engine::PointerEventData& e) {
  // The state is read again rather than carried over from the raycast, so a press that arrives
  // after the ad has gone does nothing.
  const AdScreen s = screen ? screen() : AdScreen{};
  if (!s.fullScreen.showing) return;
  // Tested before the ad click, so a press on the button never counts as a click. It matches the
  // painted button as long as the screen size equals the render context's.
  if (CloseButtonRect(engine::Screen::width, engine::Screen::height).Contains(e.position)) {
    if (s.fullScreen.canClose && pressClose) pressClose();
    return;  // a press on a close button that does not work yet does nothing
  }
  if (pressAd) pressAd();
}

void AdOverlay::OnEnable() {
  engine::EventSystem::RegisterRaycaster(this);
  // The callback captures this component, so the returned id is kept for OnDisable to remove it.
  m_Overlay = engine::World::Current().GetSystem<engine::RenderSystem>().AddOverlay(
      kPriority, [this](engine::RenderContext& ctx) { Draw(ctx); });
}

void AdOverlay::OnDisable() {
  engine::EventSystem::UnregisterRaycaster(this);
  // A negative id means no overlay is registered; resetting it below prevents a second removal.
  if (m_Overlay >= 0) engine::World::Current().GetSystem<engine::RenderSystem>().RemoveOverlay(m_Overlay);
  m_Overlay = -1;
}

ENGINE_REGISTER(AdOverlay)

}  // namespace platform
