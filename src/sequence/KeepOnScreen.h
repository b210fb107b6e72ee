#pragma once
// Keeping a dropped object inside the screen: which bounds stand for the
// object, and where it has to go so that they lie inside the camera's view,
// clear of the margins and of the bottom banner strip.
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/Math.h"

namespace engine {
class Collider2D;
class Renderer;
}  // namespace engine

namespace game {

// The allowed area's margins: viewport fractions, and the bottom banner
// strip in screen pixels (divided by Screen::height).
struct ScreenMargins {
  float left = 0, right = 0, top = 0, bottom = 0;
  float bottomBanner = 0;
};

// The renderer's bounds when `useRenderer` and the renderer is set, else
// the collider's; none when neither applies.
std::optional<engine::Bounds> KeptBounds(bool useRenderer, engine::Renderer* renderer, engine::Collider2D* collider);

// Where an object at `position` with world bounds `b` goes so that the
// bounds' centre lies at least half their viewport size inside the
// margins; along each axis that moves it is pushed on by the smaller of the
// world and viewport half-sizes. None when the centre is already inside.
std::optional<engine::Vector3> OnScreenTarget(const engine::Camera& cam, const engine::Bounds& b,
                                              engine::Vector3 position, const ScreenMargins& margins);

}  // namespace game
