#pragma once
// Keyframed curve with Hermite tangents, evaluated like the engine's curves.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;
  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) { Sort(); }
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat tangents at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The value v from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float v);

  // The value at time t: Hermite between keys, the wrap modes outside them (0 without keys).
  float Evaluate(float t) const;
  // The number of keys.
  int length() const { return static_cast<int>(keys.size()); }
  // Adds a key with flat tangents, keeping the keys in time order.
  void AddKey(float time, float value);
  // Time from the first key to the last (0 without keys).
  float Duration() const { return keys.empty() ? 0.f : keys.back().time - keys.front().time; }
  bool operator==(const AnimationCurve&) const = default;

 private:
  void Sort();
};

}  // namespace engine
