#pragma once
// The orthographic camera: what part of the world the screen shows, and the
// conversions between screen pixels (origin bottom-left), viewport
// (0..1 from bottom-left) and world points.
//
// The camera looks along +z: a point's depth is its world z minus the
// camera's z, and of two objects the one with the smaller world z is the
// nearer. Conversions keep depth: ScreenToWorldPoint((x, y, d)) lies at
// world z = camera z + d, WorldToScreenPoint returns the depth as z.
// The camera's rotation is not used.
#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
  ENGINE_OBJECT(Camera, Behaviour)
 public:
  // Half the height of the view in world units.
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  // Layers this camera draws and sends pointer events to (bit per layer).
  int cullingMask = -1;
  // Cameras draw in increasing depth.
  float depth = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // The enabled camera tagged "MainCamera" on an active object (the first
  // one enabled); when none is tagged, the first enabled camera. Null when
  // there is no camera.
  static Camera* main();
  // The enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  // Width over height of the screen (1 when the screen has no height).
  float aspect() const;
  // Screen::width, in pixels.
  int pixelWidth() const;
  // Screen::height, in pixels.
  int pixelHeight() const;

  // Viewport (0..1 from the bottom-left; z: depth from the camera) of a world point.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // World point of a viewport point (z: depth from the camera).
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  // Screen pixels (from the bottom-left; z: depth from the camera) of a world point.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // World point of a screen point (z: depth from the camera).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Viewport point of a screen point (depth kept; 0 on a screen without size).
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  // Screen point of a viewport point (depth kept).
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane at the screen point, along the view direction.
  Ray ScreenPointToRay(Vector3 screen) const;
  // From the near plane at the viewport point, along the view direction.
  Ray ViewportPointToRay(Vector3 viewport) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace engine
