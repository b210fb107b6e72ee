/*
 * Turns the world into pixels in stages: CollectSorted culls and orders the renderers,
 * RenderCamera draws them with their mask stencils, and the overlays go on top in pixel space.
 * Render and EnsureFrameThisFrame both draw the main camera into m_Frame and stamp m_LastFrame, so
 * a capture can reuse a frame already drawn under the same frame count. Captures to a file are
 * queued and written in EndOfFrame, while the texture captures return their result at once. ViewOf
 * serves both culling and drawing, so the two agree on what the camera covers.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RenderSystem::AttachSurface() { m_Attached = true; }
void RenderSystem::DetachSurface() { m_Attached = false; }

int RenderSystem::AddOverlay(int priority, Overlay draw) {
  int h = m_NextHandle++;
  OverlayEntry e{priority, h, std::move(draw)};
  // upper_bound lands behind entries of equal priority, so ties draw in the order they were added:
  // adding 5 to 0, 5, 10 inserts at index 2.
  auto at = std::upper_bound(m_Overlays.begin(), m_Overlays.end(), priority,
                             [](int p, const OverlayEntry& o) { return p < o.priority; });
  m_Overlays.insert(at, std::move(e));
  return h;
}

void RenderSystem::RemoveOverlay(int handle) {
  // Handles come from a counter that only goes up, so at most one entry matches; an unknown handle
  // removes nothing.
  m_Overlays.erase(std::remove_if(m_Overlays.begin(), m_Overlays.end(),
                                  [&](const OverlayEntry& o) { return o.handle == handle; }),
                   m_Overlays.end());
}

namespace {

struct SortLevel {
  int layer, order;
  float depth;       // farther first
  int64_t creation;  // older first
};

struct Item {
  Renderer* r;
  std::vector<SortLevel> key;
};

bool LevelLess(const SortLevel& a, const SortLevel& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  // Depth is z minus the camera's z, and the larger value sorts first so that nearer things paint
  // over it.
  if (a.depth != b.depth) return a.depth > b.depth;
  return a.creation < b.creation;
}

bool KeyLess(const Item& x, const Item& y) {
  // Compares level by level from the outermost group. Renderers of one group tie on the shared
  // level and are ordered by the next; against a renderer outside, the group's level decides for
  // all of them, so outsiders don't land between its members.
  size_t n = std::min(x.key.size(), y.key.size());
  for (size_t i = 0; i < n; ++i) {
    if (LevelLess(x.key[i], y.key[i])) return true;
    if (LevelLess(y.key[i], x.key[i])) return false;
  }
  return x.key.size() < y.key.size();
}

struct View {
  float camX = 0, camY = 0, camZ = -10, ppu = 1, halfW = 0, halfH = 0;
};

View ViewOf(Camera* cam, int w, int h) {
  View v;
  // The lower limit keeps the division for ppu finite. With size 5 and an 800 x 600 target, ppu is
  // 60, halfH 5 and halfW about 6.67.
  float size = cam ? std::max(cam->orthographicSize, 1e-4f) : 5.f;
  if (cam) {
    Vector3 p = cam->transform()->position();
    v.camX = p.x;
    v.camY = p.y;
    v.camZ = p.z;
  }
  v.ppu = h / (2 * size);
  v.halfH = size;
  v.halfW = size * (h > 0 ? static_cast<float>(w) / h : 1.f);
  return v;
}

}  // namespace

std::vector<Renderer*> RenderSystem::CollectSorted(Camera* cam, int width, int height) {
  View v = ViewOf(cam, width, height);
  // The z extent is zero here and in the flattened renderer bounds below, so the intersection test
  // looks at x and y only.
  Bounds viewBounds({v.camX, v.camY, 0}, {2 * v.halfW, 2 * v.halfH, 0});
  std::vector<Item> items;
  World& world = World::Current();
  for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
    // Masks are not drawn as pictures; RenderCamera gathers them itself and draws them into the
    // stencil.
    if (!r->isVisible() || dynamic_cast<SpriteMask*>(r)) continue;
    // The & 31 keeps the shift count in 0..31. Without a camera no layer is filtered out.
    if (cam && !(cam->cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
    Bounds b = r->bounds();
    Bounds flat({b.center.x, b.center.y, 0}, {b.size().x, b.size().y, 0});
    if (!flat.Intersects(viewBounds)) continue;
    Item it{r, {}};
    // Enclosing sorting groups, outermost first.
    std::vector<SortingGroup*> groups;
    // The walk starts at the renderer's own object, so a group sitting beside the renderer counts
    // as enclosing it.
    for (Transform* t = r->transform(); t; t = t->parent())
      if (auto* g = t->gameObject()->GetComponent<SortingGroup>(); g && g->isActiveAndEnabled()) groups.push_back(g);
    // The walk up found the innermost group first; KeyLess needs the outermost first, hence the
    // reverse order.
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
      it.key.push_back({(*g)->sortingLayerID(), (*g)->sortingOrder, (*g)->transform()->position().z - v.camZ,
                        (*g)->GetInstanceID()});
    // The renderer's own level comes last, so it only decides between renderers whose enclosing
    // groups tie.
    it.key.push_back({r->sortingLayerID(), r->sortingOrder, r->transform()->position().z - v.camZ, r->GetInstanceID()});
    items.push_back(std::move(it));
  }
  std::stable_sort(items.begin(), items.end(), KeyLess);
  std::vector<Renderer*> out;
  out.reserve(items.size());
  for (auto& i : items) out.push_back(i.r);
  return out;
}

void RenderSystem::RenderCamera(Camera* cam, Texture2D& target, bool overlays) {
  RenderContext ctx(target);
  // Without a camera the world is skipped, but requested overlays are still drawn over the black.
  if (!cam) {
    ctx.Clear(Color::black());
  } else {
    ctx.Clear(cam->backgroundColor);
    View v = ViewOf(cam, target.width(), target.height());
    ctx.pixelsPerUnit = v.ppu;
    // Applied right to left: move the camera to the origin, scale to pixels, then shift to the
    // middle of the target. With the camera at x 2, ppu 60 and width 800, world x 3 becomes 1 * 60
    // + 400 = 460.
    ctx.worldToPixels = Matrix2D::Translate(target.width() / 2.f, target.height() / 2.f) *
                        Matrix2D::Scale(v.ppu, v.ppu) * Matrix2D::Translate(-v.camX, -v.camY);
    auto sorted = CollectSorted(cam, target.width(), target.height());
    // Masks that are on, for the renderers that interact with them.
    std::vector<SpriteMask*> masks;
    for (SpriteMask* m : World::Current().FindObjectsOfType<SpriteMask>())
      if (m->isVisible()) masks.push_back(m);
    std::vector<SpriteMask*> stencilHolds;  // what the stencil holds now
    // An empty `need` equals the empty starting list, so this flag is what forces the first clear.
    bool stencilValid = false;
    for (Renderer* r : sorted) {
      auto* sr = dynamic_cast<SpriteRenderer*>(r);
      if (sr && sr->maskInteraction != SpriteMaskInteraction::None) {
        std::vector<SpriteMask*> need;
        for (SpriteMask* m : masks)
          if (m->Affects(r->sortingLayerID(), r->sortingOrder)) need.push_back(m);
        // Neighbours in drawing order that need the same masks share one stencil; it is redrawn
        // only when the set changes.
        if (!stencilValid || need != stencilHolds) {
          ctx.ClearStencil(0);
          for (SpriteMask* m : need) m->DrawStencil(ctx, 1);
          stencilHolds = need;
          stencilValid = true;
        }
        ctx.maskTest = sr->maskInteraction == SpriteMaskInteraction::VisibleInsideMask
                                      ? StencilTest::Inside
                                      : StencilTest::Outside;
        r->Draw(ctx);
        // Reset at once, so that later unmasked renderers and mask drawing are not tested against
        // the stencil.
        ctx.maskTest = StencilTest::None;
        continue;
      }
      r->Draw(ctx);
    }
  }
  if (overlays) {
    // Overlays start with a zero stencil and work in target pixels, free of the world's masks and
    // camera transform.
    ctx.ClearStencil(0);
    ctx.worldToPixels = Matrix2D::Identity();
    ctx.pixelsPerUnit = 1;
    // Iterates over a copy, because an overlay may add or remove overlays while it draws, which
    // would invalidate iterators into m_Overlays.
    auto list = m_Overlays;
    for (auto& o : list) o.draw(ctx);
  }
}

void RenderSystem::Render() {
  if (!m_Attached) return;
  int w = std::max(1, Screen::width), h = std::max(1, Screen::height);
  if (m_Frame.width() != w || m_Frame.height() != h) m_Frame.Resize(w, h);
  RenderCamera(Camera::main(), m_Frame, true);
  m_LastFrame = Time::frameCount;
}

void RenderSystem::EnsureFrameThisFrame() {
  // Unlike Render, this does not look at m_Attached, so captures work without a surface.
  if (m_LastFrame == Time::frameCount && m_Frame.width() > 0) return;
  int w = std::max(1, Screen::width), h = std::max(1, Screen::height);
  if (m_Frame.width() != w || m_Frame.height() != h) m_Frame.Resize(w, h);
  RenderCamera(Camera::main(), m_Frame, true);
  m_LastFrame = Time::frameCount;
}

void RenderSystem::EndOfFrame() {
  if (m_PendingFiles.empty()) return;
  // The list is taken before drawing; a capture requested while the frame is drawn lands in the
  // emptied list and waits for the next EndOfFrame.
  auto files = std::move(m_PendingFiles);
  m_PendingFiles.clear();
  EnsureFrameThisFrame();
  for (auto& f : files) m_Frame.WritePNG(f);
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
  World* w = World::CurrentOrNull();
  if (!w) {
    Debug::LogError("ScreenCapture.CaptureScreenshotAsTexture: no world is running");
    return nullptr;
  }
  auto& rs = w->GetSystem<RenderSystem>();
  rs.EnsureFrameThisFrame();
  return std::make_shared<Texture2D>(rs.m_Frame);
}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
  World* w = World::CurrentOrNull();
  if (!w) {
    Debug::LogError("ScreenCapture.CaptureScreenshot(\"" + path + "\"): no world is running");
    return;
  }
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(Application::persistentDataPath()) / p;
  w->GetSystem<RenderSystem>().RequestCapture(p.string());
}

std::shared_ptr<RenderTexture> ScreenCapture::RenderCameraToTexture(Camera* camera, int width, int height) {
  World* w = World::CurrentOrNull();
  if (!w) {
    Debug::LogError("ScreenCapture.RenderCameraToTexture: no world is running");
    return nullptr;
  }
  if (!camera) camera = Camera::main();
  if (!camera) Debug::LogError("ScreenCapture.RenderCameraToTexture: no camera; the texture is black");
  auto tex = std::make_shared<RenderTexture>(width > 0 ? width : std::max(1, Screen::width),
                                             height > 0 ? height : std::max(1, Screen::height));
  // Draws straight into the new texture, leaving m_Frame and m_LastFrame as they were.
  w->GetSystem<RenderSystem>().RenderCamera(camera, *tex, false);
  return tex;
}

}  // namespace engine
