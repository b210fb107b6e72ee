/*
 * Builds curves and evaluates them by cubic Hermite interpolation between the two keys around a
 * time. Times outside the keys are first clamped or folded back into range by Wrap. The key search
 * needs time order, which the constructor and AddKey establish through Sort; code that edits the
 * public keys directly must keep that order itself.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Using the slope for both facing tangents makes the cubic a straight line; equal times give
  // slope 0, not a division by zero.
  float s = (t1 == t0) ? 0.f : (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, 0, s}, {t1, v1, s, 0}});
}
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}
AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

void AnimationCurve::Sort() {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(float time, float value) {
  keys.push_back({time, value, 0, 0});
  Sort();
}

static float Wrap(float t, float start, float end, WrapMode mode) {
  float len = end - start;
  if (len <= 0) return start;
  float u = t - start;
  if (mode == WrapMode::Loop) {
    // floor rounds down for negative values too: with keys from 0 to 2, t = -1 becomes -1 + 2 = 1.
    u = u - std::floor(u / len) * len;
  } else if (mode == WrapMode::PingPong) {
    float period = len * 2;
    u = u - std::floor(u / period) * period;
    // The second half of the period runs backwards: with keys from 0 to 2, t = 7 leaves u = 3,
    // which folds to 4 - 3 = 1.
    if (u > len) u = period - u;
  }
  return start + u;
}

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (keys.size() == 1) return keys[0].value;
  const float start = keys.front().time, end = keys.back().time;
  if (t < start) {
    if (preWrapMode == WrapMode::Clamp) return keys.front().value;
    t = Wrap(t, start, end, preWrapMode);
  } else if (t > end) {
    if (postWrapMode == WrapMode::Clamp) return keys.back().value;
    t = Wrap(t, start, end, postWrapMode);
  }
  // Finds the first key later than t, so a time exactly on a key starts the segment after it.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  if (it == keys.begin()) return keys.front().value;
  if (it == keys.end()) return keys.back().value;
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped key
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0..1 range of s. With flat
  // tangents and s = 0.5 the result is the mean of both values.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
