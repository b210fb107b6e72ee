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
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);

  float Evaluate(float t) const;
  int length() const { return static_cast<int>(keys.size()); }
  void AddKey(float time, float value);
  float Duration() const { return keys.empty() ? 0.f : keys.back().time - keys.front().time; }
  bool operator==(const AnimationCurve&) const = default;

 private:
  void Sort();
};

}  // namespace engine
