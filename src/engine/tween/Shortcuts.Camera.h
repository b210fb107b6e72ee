#pragma once
// Tween shortcuts for cameras (move a camera with the transform shortcuts).
#include "engine/camera/Camera.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// The orthographic size (half the view height); the target is the camera.
Tween DOOrthoSize(Camera* camera, float end, float duration);

}  // namespace engine::tween
