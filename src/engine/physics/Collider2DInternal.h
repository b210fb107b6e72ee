#pragma once
// Plane geometry the collider sources share; included by them only.
#include "engine/core/Math.h"

namespace engine::detail {

// The z of the 3D cross product: positive when b turns counter-clockwise
// from a.
inline float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace engine::detail
