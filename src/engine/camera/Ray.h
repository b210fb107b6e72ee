#pragma once
// A ray in world space: an origin and a direction (a camera's pointer ray
// runs along +z).
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  // The point `distance` world units along the direction (its length counts).
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
