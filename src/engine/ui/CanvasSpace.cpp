/*
 * Builds the 2D matrices that carry points from a rect's local space to world space and on to
 * screen pixels, and inverts the combined matrix to bring a screen point back.
 */
#include "engine/ui/CanvasSpace.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Transforms the origin and the two unit points; the differences become the matrix axes and the
// origin its translation.
Matrix2D ScreenMatrix(const Transform& t) {
  Vector3 o = t.TransformPoint({0, 0, 0});
  Vector3 ex = t.TransformPoint({1, 0, 0}) - o;
  Vector3 ey = t.TransformPoint({0, 1, 0}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

Rect TransformedBounds(const Matrix2D& m, const Rect& r) {
  return MappedRectBounds(r, [&](Vector2 p) { return m.Apply(p); });
}

bool CanvasView(const Transform& t, Matrix2D& view) {
  view = Matrix2D();
  Canvas* c = t.gameObject()->GetComponentInParent<Canvas>(true);
  if (c) c = c->rootCanvas();
  // Without a world-space root canvas the view stays the identity, which counts as success.
  if (!c || c->renderMode != RenderMode::WorldSpace) return true;
  Camera* cam = c->worldCamera ? c->worldCamera.get() : Camera::main();
  if (!cam) return false;
  Vector3 o = cam->WorldToScreenPoint({0, 0, 0});
  Vector3 ex = cam->WorldToScreenPoint({1, 0, 0}) - o, ey = cam->WorldToScreenPoint({0, 1, 0}) - o;
  view = Matrix2D{ex.x, ex.y, ey.x, ey.y, o.x, o.y};
  return true;
}

bool ScreenToLocal(const RectTransform& rt, Vector2 screen, Vector2& local) {
  Matrix2D view;
  if (!CanvasView(rt, view)) return false;
  // The rightmost matrix applies first: local to world, then world to screen.
  Matrix2D m = view * ScreenMatrix(rt);
  // A rect scaled to zero on an axis has a zero determinant and no inverse.
  if (std::fabs(m.Determinant()) < 1e-12f) return false;
  local = m.Inverse().Apply(screen);
  return true;
}

}  // namespace engine
