#pragma once
// The per-world interface system: keeps the canvases, fits them to the
// screen each frame (scaler, safe areas, layouts), builds the draw list of
// every canvas in hierarchy order, draws it after the world, and answers
// which graphics lie under a screen point.
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct UIDrawItem {
  Graphic* graphic = nullptr;
  UIDrawState state;
  GroupState group;
  bool draw = true;  // false for a mask's hidden graphic (still hit)
};

// One sorted layer: a root canvas or a nested canvas that overrides sorting.
struct UILayer {
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
  std::vector<UIDrawItem> items;  // draw order: parents before children
};

struct UIHit {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  Canvas* canvas = nullptr;  // the layer's canvas
  int sortingOrder = 0;
  int depth = 0;  // index in its layer's draw order
};

class UISystem : public WorldSystem {
 public:
  UISystem();
  ~UISystem() override;

  // Adds a canvas (once); canvases do it when enabled.
  void Register(Canvas* c);
  // Removes a canvas; canvases do it when disabled.
  void Unregister(Canvas* c);
  // The registered canvases, in registration order.
  const std::vector<Canvas*>& canvases() const { return m_Canvases; }

  // Fits root canvases to the screen, applies safe areas, aspect fitters
  // and layouts.
  void UpdateCanvases();
  // Every layer, lowest sorting order first (registration order on ties).
  std::vector<UILayer> BuildLayers();
  // Updates and draws every canvas into `ctx`.
  void Draw(RenderContext& ctx);
  // Raycast-target graphics under `screen` (pixels), topmost first. With
  // `root`, only the layers of that root canvas. Only canvases whose root
  // (or layer canvas) has a GraphicRaycaster take part unless `root` is set.
  std::vector<UIHit> Raycast(Vector2 screen, const Canvas* root = nullptr);

  int Order() const override { return 50; }

 private:
  void Collect(GameObject& go, size_t layerIndex, std::vector<UILayer>& layers, std::optional<Rect> clip,
               GroupState group, bool layerRoot, const Matrix2D& view);
  std::vector<Canvas*> m_Canvases;
  std::set<int64_t> m_ReportedNoCamera;
};

// The world's interface system (created on first use).
UISystem& UI();

}  // namespace engine
