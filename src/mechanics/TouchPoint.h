#pragma once
// Where the finger is in the world, as the touch items read it: the main
// camera's world point of the pointer's screen position plus a screen
// offset, minus the recorded press offset (x and y only unless snapped).
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

// The pointer in world space at the depth `worldZ`; the pointer itself when
// there is no camera.
engine::Vector3 TouchPointWorld(engine::Vector3 screenOffset, engine::Vector3 pressOffset, bool snapDrag, float worldZ);
// The z angle of atan2(dy, dx), in degrees 0..360.
float FacingAngle(float dx, float dy);
// The z angle of a transform's world rotation, in degrees 0..360.
float WorldZAngle(const engine::Transform* t);

}  // namespace game
