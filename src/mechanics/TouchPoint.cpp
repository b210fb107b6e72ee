/*
 * Turns pointer and transform readings into world points and angles for the touch items; the
 * functions keep no state.
 */
#include "mechanics/TouchPoint.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

engine::Vector3 TouchPointWorld(engine::Vector3 screenOffset, engine::Vector3 pressOffset, bool snapDrag, float worldZ) {
  engine::Vector3 m = engine::Input::mousePosition();
  float ox = snapDrag ? 0.f : pressOffset.x, oy = snapDrag ? 0.f : pressOffset.y;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return m;
  // ScreenToWorldPoint takes z as the distance from the camera: a camera at z -10 and worldZ 0
  // give 10. The z of pressOffset is subtracted even when snapDrag is set.
  float depth = worldZ - cam->transform()->position().z;
  return cam->ScreenToWorldPoint({m.x + screenOffset.x - ox, m.y + screenOffset.y - oy, depth + screenOffset.z - pressOffset.z});
}

float FacingAngle(float dx, float dy) {
  float a = std::atan2(dy, dx) * 180.f / 3.14159265358979f;
  // atan2 answers -180 to 180, so straight down (0, -1) is -90 and becomes 270.
  return a < 0 ? a + 360.f : a;
}

}  // namespace game

namespace game {

float WorldZAngle(const engine::Transform* t) {
  // fmod keeps the sign: -450 gives -90, which the next line turns into 270.
  float z = std::fmod(t->eulerAngles().z, 360.f);
  return z < 0 ? z + 360.f : z;
}

}  // namespace game
