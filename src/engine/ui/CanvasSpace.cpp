#include "engine/ui/CanvasSpace.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Matrix2D ScreenMatrix(const Transform& t) {
  Vector3 o = t.TransformPoint({0, 0, 0});
  Vector3 ex = t.TransformPoint({1, 0, 0}) - o;
  Vector3 ey = t.TransformPoint({0, 1, 0}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

Rect TransformedBounds(const Matrix2D& m, const Rect& r) {
  Vector2 p[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.y}), m.Apply(r.max()), m.Apply({r.x, r.yMax()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool CanvasView(const Transform& t, Matrix2D& view) {
  view = Matrix2D();
  Canvas* c = t.gameObject()->GetComponentInParent<Canvas>(true);
  if (c) c = c->rootCanvas();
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
  Matrix2D m = view * ScreenMatrix(rt);
  if (std::fabs(m.Determinant()) < 1e-12f) return false;
  local = m.Inverse().Apply(screen);
  return true;
}

}  // namespace engine
