#pragma once
// Easing functions of the tween layer. Every function maps elapsed time over
// duration to a progress factor (0 at the start, 1 at the end; overshooting
// eases leave [0, 1] on the way).
#include <cmath>

#include "engine/core/AnimationCurve.h"

namespace engine::tween {

enum class Ease {
  Unset,  // the layer's default: OutQuad
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // Flashes: overshoot = number of flashes, period = power (-1..1; 0 keeps
  // full amplitude, positive values decay towards the end, negative towards
  // the start).
  Flash, InFlash, OutFlash, InOutFlash,
  Curve,  // an AnimationCurve over [0, 1] (see TweenEase::curve)
};

// The ease a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Default overshoot of the Back eases and default amplitude of Elastic.
inline constexpr float kDefaultOvershoot = 1.70158f;

// An ease with its parameters. For Elastic, overshoot is the amplitude and
// period 0 means 0.3 of the duration.
struct TweenEase {
  Ease type = Ease::Unset;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  // For Ease::Curve: evaluated at time/duration scaled over the curve's
  // own time span.
  AnimationCurve curve;
};

// Progress factor at `time` of `duration`.
float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
               float period = 0);
// Evaluate with the ease, its parameters and curve from `ease`.
float Evaluate(const TweenEase& ease, float time, float duration);
// Evaluate for Ease::Curve with this curve.
float EvaluateCurve(const AnimationCurve& curve, float time, float duration);

// One ease as a function of the progress p in [0, 1] (and the ease's
// parameters and the duration), for callers that evaluate the same ease
// every frame; Ease::Curve has none (it needs its curve).
using EaseFn = float (*)(float p, float overshootOrAmplitude, float period, float duration);
// The function of `ease`; null for Ease::Curve.
EaseFn EaseFunction(Ease ease);
namespace detail {
// The eases the tween system evaluates inside its setters' kernels, without
// a call of their own: the formulas Evaluate uses for them.
inline constexpr bool IsInlineEase(Ease e) {
  return e == Ease::Linear || e == Ease::Unset || e == Ease::OutQuad || e == Ease::InQuad || e == Ease::InOutQuad ||
         e == Ease::OutCubic || e == Ease::InOutSine || e == Ease::OutBack;
}
// Progress factor of inline ease E at progress p in [0, 1].
template <Ease E>
inline float InlineEase(float p, float over) {
  static_assert(IsInlineEase(E));
  if constexpr (E == Ease::Linear) {
    return p;
  } else if constexpr (E == Ease::Unset || E == Ease::OutQuad) {
    return -p * (p - 2);
  } else if constexpr (E == Ease::InQuad) {
    return p * p;
  } else if constexpr (E == Ease::InOutQuad) {
    return p < 0.5f ? 2 * p * p : -2 * p * p + 4 * p - 1;
  } else if constexpr (E == Ease::OutCubic) {
    float q = p - 1;
    return q * q * q + 1;
  } else if constexpr (E == Ease::InOutSine) {
    return -0.5f * (std::cos(3.14159265358979f * p) - 1);
  } else {
    float q = p - 1;
    return q * q * ((over + 1) * q + over) + 1;
  }
}
}  // namespace detail

// Evaluate(ease, ...) with the ease's function looked up beforehand.
inline float EvaluateWith(EaseFn fn, float time, float duration, float overshootOrAmplitude, float period) {
  if (duration <= 0) return 1;
  float p = time / duration;
  if (p <= 0) p = 0;
  if (p >= 1) p = 1;
  return fn(p, overshootOrAmplitude, period, duration);
}

}  // namespace engine::tween
