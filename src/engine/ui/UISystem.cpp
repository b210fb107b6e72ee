/*
 * Turns the registered canvases into sorted lists of graphics, then draws them or tests them
 * against a point. Draw() and Raycast() both run UpdateCanvases() and then BuildLayers(), so a hit
 * test works on freshly fitted geometry. Collect() walks each root canvas's hierarchy and passes
 * clip, group state and view down to the children. Layers and items run from back to front; Draw()
 * follows that order and Raycast() reverses it.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

UISystem& UI() { return World::Current().GetSystem<UISystem>(); }

UISystem::UISystem() {
  // Canvases draw after the world; the overlay finds this world's system
  // each time, so it never outlives it.
  World::Current().GetSystem<RenderSystem>().AddOverlay(1000, [](RenderContext& ctx) {
    if (World* w = World::CurrentOrNull())
      if (auto* ui = w->FindSystem<UISystem>()) ui->Draw(ctx);
  });
}
UISystem::~UISystem() = default;

void UISystem::Register(Canvas* c) {
  if (std::find(m_Canvases.begin(), m_Canvases.end(), c) == m_Canvases.end()) m_Canvases.push_back(c);
}

void UISystem::Unregister(Canvas* c) { std::erase(m_Canvases, c); }

namespace {
// Brings local positions in line with anchors after a parent's rect changed
// without the child being told (re-parenting, a parent resized directly).
void SyncTree(RectTransform& rt) {
  for (Transform* c : rt.children()) {
    auto* crt = dynamic_cast<RectTransform*>(c);
    // A child with a plain transform ends the descent, so rect transforms below it are not synced
    // here.
    if (!crt) continue;
    Vector2 want = crt->AnchorReference() + crt->anchoredPosition();
    Vector3 lp = crt->localPosition();
    // The small tolerance keeps rounding noise from causing a rewrite each frame.
    if (std::fabs(lp.x - want.x) > 1e-4f || std::fabs(lp.y - want.y) > 1e-4f)
      crt->SetAnchoredPosition(crt->anchoredPosition());
    SyncTree(*crt);
  }
}

// No clip yet means `b` alone counts. Rects that do not meet give size zero instead of a negative
// one: x ranges 0..100 and 150..200 give x0 = 150, x1 = 100 and width 0, which Draw() skips.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// Adds an object's own canvas groups to the inherited state. The reset has its own pass, so a
// group that ignores its parents does not wipe out a sibling component handled before it. Alphas
// multiply: 0.5 inherited and 0.5 here give 0.25.
GroupState Apply(GroupState s, const GameObject& go) {
  auto groups = go.GetComponents<CanvasGroup>();
  for (auto* cg : groups)
    if (cg->enabled() && cg->ignoreParentGroups) s = GroupState{};
  for (auto* cg : groups) {
    if (!cg->enabled()) continue;
    s.alpha *= cg->alpha;
    s.interactable = s.interactable && cg->interactable;
    s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
  }
  return s;
}
}  // namespace

void UISystem::UpdateCanvases() {
  Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  // A copy, so a canvas that registers or unregisters during the update does not upset the loop.
  auto canvases = m_Canvases;
  for (Canvas* c : canvases) {
    if (!IsAlive(c) || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    RectTransform* rt = c->rectTransform();
    if (!rt) continue;
    // A world-space canvas keeps its own size and scale; only child positions and layouts are
    // refreshed.
    if (c->renderMode == RenderMode::WorldSpace) {
      SyncTree(*rt);
      LayoutRebuilder::RebuildTree(*rt);
      continue;
    }
    auto* scaler = c->GetComponent<CanvasScaler>();
    c->SetScaleFactor(scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screen, Screen::dpi) : 1.f);
    c->FitToScreen(screen);
    // Positions follow the newly fitted rect before the layouts run on them.
    SyncTree(*rt);
    LayoutRebuilder::RebuildTree(*rt);
  }
}

// `clip` and `group` are passed by value, so what an object changes reaches its own subtree and
// not its siblings. `layers` is shared by the whole walk and addressed by index, since adding a
// layer may move the stored elements.
void UISystem::Collect(GameObject& go, size_t layerIndex, std::vector<UILayer>& layers, std::optional<Rect> clip,
                       GroupState group, bool layerRoot, const Matrix2D& view) {
  if (!go.activeInHierarchy()) return;
  if (auto* canvas = go.GetComponent<Canvas>()) {
    if (!canvas->enabled()) return;  // a disabled canvas hides its subtree
    // A nested canvas with its own sorting opens a new layer and drops the clip of the masks above
    // it, but keeps the inherited group state. `layerRoot` stops the root canvas, whose layer
    // already exists, from opening a second one.
    if (!layerRoot && canvas->overrideSorting) {
      layerIndex = layers.size();
      layers.push_back(UILayer{canvas, canvas->sortingOrder, {}});
      clip.reset();
    }
  }
  group = Apply(group, go);
  RectTransform* rt = go.rectTransform();
  if (rt) {
    Matrix2D m = view * ScreenMatrix(*rt);
    Rect local = rt->rect();
    bool masked = false, showGraphic = true;
    if (auto* mask = go.GetComponent<Mask>(); mask && mask->enabled()) {
      masked = true;
      showGraphic = mask->showMaskGraphic;
    }
    if (auto* rm = go.GetComponent<RectMask2D>(); rm && rm->enabled()) masked = true;
    for (auto* g : go.GetComponents<Graphic>()) {
      if (!g->enabled()) continue;
      UIDrawItem item;
      item.graphic = g;
      item.state.matrix = m;
      item.state.local = local;
      item.state.alpha = group.alpha;
      item.state.clip = clip;
      // The determinant is the area factor, so its root is the mean length factor: doubling both
      // axes gives 4, and the scale is 2.
      item.state.scale = std::sqrt(std::fabs(m.Determinant()));
      item.group = group;
      item.draw = showGraphic;
      layers[layerIndex].items.push_back(item);
    }
    // Narrowed after this object's graphics were added, so a mask does not clip its own graphics,
    // only its descendants. The clip is an upright rect, so a rotated mask clips to its bounds.
    if (masked) clip = Intersect(clip, TransformedBounds(m, local));
  }
  for (Transform* child : go.transform()->children())
    Collect(*child->gameObject(), layerIndex, layers, clip, group, false, view);
}

std::vector<UILayer> UISystem::BuildLayers() {
  std::vector<UILayer> layers;
  for (Canvas* c : m_Canvases) {
    if (!IsAlive(c) || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    GameObject* parent = c->gameObject()->ParentObject();
    // Groups above the root canvas also count, although the walk starts at the canvas.
    GroupState start = parent ? ResolveGroups(*parent) : GroupState{};
    // Screen-space canvases live in screen pixels; a world-space canvas is
    // seen through its camera (the main camera when none is set).
    Matrix2D view;
    if (!CanvasView(*c->transform(), view)) {
      // insert() reports true only for a new id, so the error is logged once per canvas and not
      // every frame.
      if (m_ReportedNoCamera.insert(c->GetInstanceID()).second)
        Debug::LogError("Canvas '" + c->GetName() + "': a world-space canvas needs a camera; not drawn");
      continue;
    }
    size_t index = layers.size();
    layers.push_back(UILayer{c, c->sortingOrder, {}});
    Collect(*c->gameObject(), index, layers, std::nullopt, start, true, view);
  }
  // Must be a stable sort, or canvases with equal sorting orders could swap places.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const UILayer& a, const UILayer& b) { return a.sortingOrder < b.sortingOrder; });
  return layers;
}

void UISystem::Draw(RenderContext& ctx) {
  UpdateCanvases();
  for (auto& layer : BuildLayers()) {
    for (auto& item : layer.items) {
      if (!item.draw || item.state.alpha <= 0 || !IsAlive(item.graphic)) continue;
      if (item.state.clip && (item.state.clip->width <= 0 || item.state.clip->height <= 0)) continue;
      item.graphic->OnDraw(ctx, item.state);
    }
  }
}

namespace {
bool HasRaycaster(const Canvas& layerCanvas) {
  auto has = [](const Canvas& c) {
    auto* r = c.GetComponent<GraphicRaycaster>();
    return r && r->enabled();
  };
  return has(layerCanvas) || has(*layerCanvas.rootCanvas());
}
}  // namespace

std::vector<UIHit> UISystem::Raycast(Vector2 screen, const Canvas* root) {
  UpdateCanvases();
  std::vector<UIHit> hits;
  auto layers = BuildLayers();
  // Both loops run backwards, so the first hit is the topmost graphic. Neither `draw` nor alpha is
  // tested: a mask's hidden graphic still takes hits.
  for (auto li = layers.rbegin(); li != layers.rend(); ++li) {
    if (root ? li->canvas->rootCanvas() != root : !HasRaycaster(*li->canvas)) continue;
    for (int i = static_cast<int>(li->items.size()) - 1; i >= 0; --i) {
      const UIDrawItem& item = li->items[static_cast<size_t>(i)];
      Graphic* g = item.graphic;
      if (!g->raycastTarget || !item.group.blocksRaycasts) continue;
      if (item.state.clip && !item.state.clip->Contains(screen)) continue;
      // A matrix squashed to almost no area, such as that of an object scaled to zero, has no
      // usable inverse.
      if (std::fabs(item.state.matrix.Determinant()) < 1e-12f) continue;
      // The clip is compared in screen space, but the graphic's rect in its own space, so rotated
      // graphics are tested against their true shape.
      Vector2 local = item.state.matrix.Inverse().Apply(screen);
      if (!item.state.local.Contains(local) || !g->HitLocal(local)) continue;
      hits.push_back(UIHit{g, g->gameObject(), li->canvas, li->sortingOrder, i});
    }
  }
  return hits;
}

}  // namespace engine
