#include "sequence/KeepOnScreen.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

std::optional<engine::Bounds> KeptBounds(bool useRenderer, engine::Renderer* renderer, engine::Collider2D* collider) {
  if (useRenderer && renderer) return renderer->bounds();
  if (collider) return collider->bounds();
  return std::nullopt;
}

std::optional<Vector3> OnScreenTarget(const engine::Camera& cam, const engine::Bounds& b, Vector3 position,
                                      const ScreenMargins& margins) {
  Vector3 c = b.center;
  Vector3 vc = cam.WorldToViewportPoint(c);
  Vector3 right = cam.WorldToViewportPoint(c + Vector3{b.extents.x, 0, 0});
  Vector3 left = cam.WorldToViewportPoint(c - Vector3{b.extents.x, 0, 0});
  Vector3 up = cam.WorldToViewportPoint(c + Vector3{0, b.extents.y, 0});
  Vector3 down = cam.WorldToViewportPoint(c - Vector3{0, b.extents.y, 0});
  float halfW = Vector2{right.x - left.x, right.y - left.y}.magnitude() / 2;
  float halfH = Vector2{up.x - down.x, up.y - down.y}.magnitude() / 2;
  float lowX = halfW + margins.left, highX = 1 - margins.right - halfW;
  float lowY = halfH + margins.bottomBanner / static_cast<float>(engine::Screen::height) + margins.bottom;
  float highY = 1 - margins.top - halfH;
  float x = vc.x < lowX ? lowX : (vc.x > highX ? highX : vc.x);
  float y = vc.y < lowY ? lowY : (vc.y > highY ? highY : vc.y);
  float dx = x - vc.x, dy = y - vc.y;
  if (dx * dx + dy * dy < 1e-10f) return std::nullopt;
  Vector3 w = cam.ViewportToWorldPoint({x, y, vc.z});
  Vector3 target = position + (w - c);
  // The world half-size and the viewport half-size are compared as plain
  // numbers, as the push has always done. Only an axis that was brought
  // inside is pushed on: on the other, the target differs from the position
  // by the rounding of the round trip through the viewport alone.
  auto pushOn = [](bool broughtInside, float from, float& to, float nudge) {
    if (!broughtInside) to = from;
    else if (from < to) to += nudge;
    else if (from > to) to -= nudge;
  };
  pushOn(x != vc.x, position.x, target.x, std::min(b.extents.x, halfW));
  pushOn(y != vc.y, position.y, target.y, std::min(b.extents.y, halfH));
  return target;
}

}  // namespace game
