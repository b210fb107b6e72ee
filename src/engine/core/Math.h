#pragma once
// Small value types: vectors, quaternion, colour, rectangle, and Mathf.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.f;
  static constexpr float Rad2Deg = 180.f / PI;
  static constexpr float Epsilon = 1e-6f;
  // `v` limited to lo..hi.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  // `v` limited to 0..1.
  static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
  // `v` limited to lo..hi.
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  // From a to b by t, t limited to 0..1.
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  // From a to b by t, t not limited.
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where v lies from a to b, as 0..1 (0 when a == b).
  static float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
  // cur moved towards target by at most maxDelta, without passing it.
  static float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
  }
  // t wrapped into 0..length.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
  // t going back and forth between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
  }
  // The shortest turn from a to b in degrees, -180..180.
  static float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
  }
  // Equal within a relative tolerance of 1e-6 (at least 8e-6 absolute).
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
  }
  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }
  // From `from` to `to` by t (0..1) on an ease-in-out curve.
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
  }
};

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  bool operator==(const Vector2&) const = default;
  // Length.
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Length squared (no square root).
  float sqrMagnitude() const { return x * x + y * y; }
  // The same direction at length 1; zero for a vector shorter than 1e-5.
  Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
  // Length of a - b.
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // The dot product.
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // From a to b by t, t limited to 0..1.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  // Component-wise product.
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // cur moved towards target by at most maxDelta, without passing it.
  static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
    Vector2 d = target - cur; float m = d.magnitude();
    if (m <= maxDelta || m == 0.f) return target;
    return cur + d / m * maxDelta;
  }
  // Degrees from `from` to `to`, counter-clockwise positive, -180..180.
  static float SignedAngle(Vector2 from, Vector2 to) {
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * Mathf::Rad2Deg;
  }
  // Unsigned degrees between the two, 0..180.
  static float Angle(Vector2 from, Vector2 to) { return std::fabs(SignedAngle(from, to)); }
  // (0, 0).
  static constexpr Vector2 zero() { return {0, 0}; }
  // (1, 1).
  static constexpr Vector2 one() { return {1, 1}; }
  // (0, 1).
  static constexpr Vector2 up() { return {0, 1}; }
  // (1, 0).
  static constexpr Vector2 right() { return {1, 0}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the 2D games expect
  operator Vector2() const { return {x, y}; }              // NOLINT
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const Vector3&) const = default;
  // Length.
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Length squared (no square root).
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  // The same direction at length 1; zero for a vector shorter than 1e-5.
  Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }
  // Length of a - b.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  // The dot product.
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to a and b, of length |a| |b| sin(angle between them).
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // From a to b by t, t limited to 0..1.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  // From a to b by t, t not limited.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Component-wise product.
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // cur moved towards target by at most maxDelta, without passing it.
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur; float m = d.magnitude();
    if (m <= maxDelta || m == 0.f) return target;
    return cur + d / m * maxDelta;
  }
  // (0, 0, 0).
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  // (1, 1, 1).
  static constexpr Vector3 one() { return {1, 1, 1}; }
  // (0, 1, 0).
  static constexpr Vector3 up() { return {0, 1, 0}; }
  // (1, 0, 0).
  static constexpr Vector3 right() { return {1, 0, 0}; }
  // (0, 0, 1): away from the camera.
  static constexpr Vector3 forward() { return {0, 0, 1}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vector4&) const = default;
};

// Rotation; Euler angles in degrees, applied Z, then X, then Y (extrinsic).
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  // No rotation.
  static Quaternion identity() { return {}; }
  // A turn of `deg` degrees about `axis` (normalised first).
  static Quaternion AngleAxis(float deg, Vector3 axis);
  // From Euler angles in degrees (z, then x, then y).
  static Quaternion Euler(Vector3 deg);
  // From Euler angles in degrees (z, then x, then y).
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
  // Euler angles in degrees, each 0..360.
  Vector3 eulerAngles() const;
  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vector3 operator*(Vector3 v) const;
  // The opposite rotation (for a unit quaternion).
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // Exactly no rotation.
  bool IsIdentity() const { return x == 0 && y == 0 && z == 0 && w == 1; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // From a to b by t, t limited to 0..1, channel by channel.
  static Color Lerp(Color a, Color b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  // (1, 1, 1, 1).
  static constexpr Color white() { return {1, 1, 1, 1}; }
  // (0, 0, 0, 1).
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // (0, 0, 0, 0).
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // (1, 0, 0, 1).
  static constexpr Color red() { return {1, 0, 0, 1}; }
  // (0, 1, 0, 1).
  static constexpr Color green() { return {0, 1, 0, 1}; }
  // (0, 0, 1, 1).
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // (1, 0.92, 0.016, 1).
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  // (0.5, 0.5, 0.5, 1).
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // "#RRGGBB" or "#RRGGBBAA"; false when the text is not a colour.
  static bool TryParseHtml(const std::string& text, Color& out);
  std::string ToHtml() const;  // "#RRGGBBAA"
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  // x.
  float xMin() const { return x; }
  // y.
  float yMin() const { return y; }
  // x + width.
  float xMax() const { return x + width; }
  // y + height.
  float yMax() const { return y + height; }
  // The middle point.
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // (width, height).
  Vector2 size() const { return {width, height}; }
  // (xMin, yMin).
  Vector2 min() const { return {x, y}; }
  // (xMax, yMax).
  Vector2 max() const { return {x + width, y + height}; }
  // Inside; the min edges count, the max edges do not.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // The two share some area (touching edges do not count).
  bool Overlaps(const Rect& o) const {
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  bool operator==(const Rect&) const = default;
};

// The axis-aligned bounds of the four corners of `r` mapped by `map` (a
// function from Vector2 to Vector2): the bounds of a transformed rectangle.
template <typename F>
Rect MappedRectBounds(const Rect& r, F&& map) {
  Vector2 c[4] = {map(r.min()), map(Vector2{r.xMax(), r.y}), map(r.max()), map(Vector2{r.x, r.yMax()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = p.x < x0 ? p.x : x0;
    x1 = p.x > x1 ? p.x : x1;
    y0 = p.y < y0 ? p.y : y0;
    y1 = p.y > y1 ? p.y : y1;
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Axis-aligned bounds by centre and extents.
struct Bounds {
  Vector3 center, extents;
  Bounds() = default;
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  // extents * 2.
  Vector3 size() const { return extents * 2.f; }
  // center - extents.
  Vector3 min() const { return center - extents; }
  // center + extents.
  Vector3 max() const { return center + extents; }
  // Touching counts as intersecting.
  bool Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  // Inside or on the surface.
  bool Contains(Vector3 p) const {
    Vector3 a0 = min(), a1 = max();
    return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
  }
  // Grows to include the point.
  void Encapsulate(Vector3 p) {
    Vector3 a0 = min(), a1 = max();
    a0 = {std::min(a0.x, p.x), std::min(a0.y, p.y), std::min(a0.z, p.z)};
    a1 = {std::max(a1.x, p.x), std::max(a1.y, p.y), std::max(a1.z, p.z)};
    center = (a0 + a1) * 0.5f;
    extents = (a1 - a0) * 0.5f;
  }
  // Grows to include the other bounds.
  void Encapsulate(const Bounds& b) { Encapsulate(b.min()); Encapsulate(b.max()); }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
