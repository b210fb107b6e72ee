/*
 * Builds and applies rotations, turns them back into Euler angles, and converts colours to and
 * from HTML text. Euler and eulerAngles are a pair: both depend on the order qy * qx * qz, so a
 * change to one needs the same change in the other. The angles are in degrees outside and radians
 * inside.
 */
#include "engine/core/Math.h"

#include <cstdio>

namespace engine {

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  // 90 degrees about z gives h as 45 degrees in radians and the result (0, 0, 0.707, 0.707).
  float h = deg * Mathf::Deg2Rad * 0.5f, s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(Vector3 e) {
  // Applied about z first, then x, then y: q = qy * qx * qz.
  Quaternion qx = AngleAxis(e.x, {1, 0, 0}), qy = AngleAxis(e.y, {0, 1, 0}), qz = AngleAxis(e.z, {0, 0, 1});
  return qy * qx * qz;
}

// A short form of q * v * inverse(q), which holds for unit quaternions only.
Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.f;
  return v + t * w + Vector3::Cross(u, t);
}

static float Normalize360(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0) a += 360.f;
  // An input of -0.0001 becomes 359.9999 and then 0, so rounding noise does not show up as almost
  // a full turn.
  if (a >= 359.9995f) a = 0;
  return a;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler() above (rotation matrix of qy*qx*qz).
  float sinX = 2.f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinX = Mathf::Clamp(sinX, -1.f, 1.f);
  float ex, ey, ez;
  // Close to 90 degrees either way about x, the y and z turns share one axis, so the whole turn
  // goes to y and z is set to 0.
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::asin(sinX);
    ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
  }
  return {Normalize360(ex * Mathf::Rad2Deg), Normalize360(ey * Mathf::Rad2Deg), Normalize360(ez * Mathf::Rad2Deg)};
}

bool Color::TryParseHtml(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts at 255, so the six-digit form gives an opaque colour.
  unsigned v[4] = {0, 0, 0, 255};
  int n = static_cast<int>((text.size() - 1) / 2);
  for (int i = 0; i < n; ++i) {
    unsigned b = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + k];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      b = b * 16 + static_cast<unsigned>(d);
    }
    v[i] = b;
  }
  out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
  return true;
}

std::string Color::ToHtml() const {
  // A channel of 0.5 gives 127.5, which rounds to 128 and is written as 80.
  auto c = [](float f) { return static_cast<unsigned>(std::lround(Mathf::Clamp01(f) * 255.f)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c(r), c(g), c(b), c(a));
  return buf;
}

}  // namespace engine
