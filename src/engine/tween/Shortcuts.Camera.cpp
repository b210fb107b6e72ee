/*
 * Tweens a camera's orthographicSize through a getter and a setter that hold the raw pointer; a
 * null camera is logged and yields an empty Tween.
 */
#include "engine/tween/Shortcuts.Camera.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

Tween DOOrthoSize(Camera* camera, float end, float duration) {
  if (!camera) {
    Debug::LogError("DOOrthoSize: no camera (null); no tween was made");
    return {};
  }
  return detail::MakeTweener<float>([camera] { return camera->orthographicSize; },
                                    [camera](float s) { camera->orthographicSize = s; }, end, duration, camera);
}

}  // namespace engine::tween
