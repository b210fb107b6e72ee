/*
 * Keeps a process-wide list of enabled cameras, maintained by OnEnable and OnDisable, and converts
 * points between world, viewport and screen. World and viewport convert directly from the camera's
 * position and orthographicSize, while screen points scale viewport points by the current Screen
 * size. World-to-screen conversions chain the two steps, and nothing is cached, so a resize or a
 * moved camera shows in the next call.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"

namespace engine {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    // Kept as a fallback while the search goes on: a tagged camera enabled later still wins.
    if (!first) first = c;
  }
  return first;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

void Camera::OnEnable() {
  auto& v = Enabled();
  // The search keeps a camera listed once even if OnEnable runs twice without OnDisable between.
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

float Camera::aspect() const {
  return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.f;
}
int Camera::pixelWidth() const { return Screen::width; }
int Camera::pixelHeight() const { return Screen::height; }

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
  Vector3 c = transform()->position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  // With size 5 on a 1080x1920 screen halfW is 2.8125, so a point 2.8125 right of the camera gets
  // 2.8125 / 5.625 + 0.5 = 1, the right edge. A zero extent gives the centre, 0.5, in place of a
  // division by zero.
  float vx = halfW != 0 ? (p.x - c.x) / (2 * halfW) + 0.5f : 0.5f;
  float vy = halfH != 0 ? (p.y - c.y) / (2 * halfH) + 0.5f : 0.5f;
  return {vx, vy, p.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Vector3 c = transform()->position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {c.x + (v.x - 0.5f) * 2 * halfW, c.y + (v.y - 0.5f) * 2 * halfH, c.z + v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(Screen::width), v.y * static_cast<float>(Screen::height), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  return {w > 0 ? s.x / w : 0.f, h > 0 ? s.y / h : 0.f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ScreenPointToRay(Vector3 s) const {
  // The incoming z is dropped: nearClipPlane replaces it as the depth, so the origin lies at
  // camera z + nearClipPlane.
  return Ray{ScreenToWorldPoint({s.x, s.y, nearClipPlane}), {0, 0, 1}};
}
Ray Camera::ViewportPointToRay(Vector3 v) const {
  return Ray{ViewportToWorldPoint({v.x, v.y, nearClipPlane}), {0, 0, 1}};
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane);
}

ENGINE_REGISTER(Camera)

}  // namespace engine
