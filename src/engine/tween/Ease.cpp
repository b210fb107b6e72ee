/*
 * Turns progress p into an eased factor. EaseAt holds the formula of each ease, EaseOf<E> fixes
 * the ease at compile time, and EaseFunction hands out the address of that instance, so a caller
 * can look it up once and call it repeatedly through EvaluateWith. Evaluate does lookup and call
 * in one step; a TweenEase of type Curve goes to EvaluateCurve instead. The formulas expect p
 * within [0, 1], which EvaluateWith ensures by clamping.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;

float BounceOut(float p) {
  if (p < 1 / 2.75f) return 7.5625f * p * p;
  if (p < 2 / 2.75f) { p -= 1.5f / 2.75f; return 7.5625f * p * p + 0.75f; }
  if (p < 2.5f / 2.75f) { p -= 2.25f / 2.75f; return 7.5625f * p * p + 0.9375f; }
  p -= 2.625f / 2.75f;
  return 7.5625f * p * p + 0.984375f;
}

// Elastic with amplitude `a` (at least 1) and period `per` in units of the
// normalised time.
float ElasticIn(float p, float a, float per) {
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  float s;
  // The phase s makes a times the sine equal -1 at p = 1, so the curve joins 1 without a jump.
  // asin(1 / a) needs a >= 1; a smaller amplitude is raised to 1, where asin(1) is a quarter turn,
  // hence per / 4.
  if (a < 1) { a = 1; s = per / 4; } else s = per / (2 * kPi) * std::asin(1 / a);
  p -= 1;
  return -(a * std::pow(2.f, 10 * p) * std::sin((p - s) * (2 * kPi) / per));
}
float ElasticOut(float p, float a, float per) {
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  float s;
  if (a < 1) { a = 1; s = per / 4; } else s = per / (2 * kPi) * std::asin(1 / a);
  return a * std::pow(2.f, -10 * p) * std::sin((p - s) * (2 * kPi) / per) + 1;
}

// A triangle wave of `flashes` half-waves over p in [0, 1]: it rises on odd
// half-waves and falls on even ones, so an odd count ends at 1 and an even
// count back at 0. `power` shapes the amplitude over time.
float FlashWave(float p, float flashes, float power) {
  // At least one half-wave, even for zero or negative counts; the default overshoot 1.70158 rounds
  // to 2.
  int n = std::max(1, static_cast<int>(std::lround(flashes)));
  float x = p * n;
  // At p = 1, x equals n; capping seg keeps that point in the last half-wave. With n = 2, seg is
  // 1, f is 1 and w ends at 0.
  int seg = std::min(n - 1, static_cast<int>(std::floor(x)));
  float f = x - seg;
  float w = (seg % 2 == 0) ? f : 1 - f;
  float amp = 1;
  // Power 1 fades the amplitude from 1 to 0 as p grows, power -1 raises it from 0 to 1; larger
  // magnitudes count as 1.
  if (power > 0) amp = 1 + (-p) * std::min(power, 1.f);
  else if (power < 0) amp = 1 + (p - 1) * std::min(-power, 1.f);
  return w * amp;
}

// The ease at progress p; inlined into one function per ease.
[[gnu::always_inline]] inline float EaseAt(Ease ease, float p, float over, float period, float duration) {
  switch (ease) {
    // Eases that delegate to InlineEase share their formula with the callers that inline it, so a
    // change there reaches both paths.
    case Ease::Linear: return detail::InlineEase<Ease::Linear>(p, over);
    case Ease::InSine: return 1 - std::cos(p * kHalfPi);
    case Ease::OutSine: return std::sin(p * kHalfPi);
    case Ease::InOutSine: return detail::InlineEase<Ease::InOutSine>(p, over);
    case Ease::InQuad: return detail::InlineEase<Ease::InQuad>(p, over);
    case Ease::Unset:
    case Ease::OutQuad: return detail::InlineEase<Ease::OutQuad>(p, over);
    case Ease::InOutQuad: return detail::InlineEase<Ease::InOutQuad>(p, over);
    case Ease::InCubic: return p * p * p;
    case Ease::OutCubic: return detail::InlineEase<Ease::OutCubic>(p, over);
    case Ease::InOutCubic: {
      if (p < 0.5f) return 4 * p * p * p;
      float q = 2 * p - 2;
      return 0.5f * q * q * q + 1;
    }
    case Ease::InQuart: return p * p * p * p;
    case Ease::OutQuart: { float q = p - 1; return 1 - q * q * q * q; }
    case Ease::InOutQuart: {
      if (p < 0.5f) return 8 * p * p * p * p;
      float q = p - 1;
      return 1 - 8 * q * q * q * q;
    }
    case Ease::InQuint: return p * p * p * p * p;
    case Ease::OutQuint: { float q = p - 1; return q * q * q * q * q + 1; }
    case Ease::InOutQuint: {
      if (p < 0.5f) return 16 * p * p * p * p * p;
      float q = 2 * p - 2;
      return 0.5f * q * q * q * q * q + 1;
    }
    // 2^-10 is about 0.001, not 0, so the exact endpoint is returned separately; OutExpo does the
    // same at 1.
    case Ease::InExpo: return p == 0 ? 0 : std::pow(2.f, 10 * (p - 1));
    case Ease::OutExpo: return p == 1 ? 1 : 1 - std::pow(2.f, -10 * p);
    case Ease::InOutExpo:
      if (p == 0 || p == 1) return p;
      if (p < 0.5f) return 0.5f * std::pow(2.f, 20 * p - 10);
      return 1 - 0.5f * std::pow(2.f, -20 * p + 10);
    case Ease::InCirc: return 1 - std::sqrt(1 - p * p);
    case Ease::OutCirc: { float q = p - 1; return std::sqrt(1 - q * q); }
    case Ease::InOutCirc:
      if (p < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * p * p));
      return 0.5f * (std::sqrt(1 - (2 * p - 2) * (2 * p - 2)) + 1);
    case Ease::InElastic: {
      // A given period is in the same unit as duration; dividing brings it to the scale of p, so
      // 0.6 of 2 becomes 0.3.
      float per = period > 0 ? period / duration : 0.3f;
      return ElasticIn(p, over, per);
    }
    case Ease::OutElastic: {
      float per = period > 0 ? period / duration : 0.3f;
      return ElasticOut(p, over, per);
    }
    case Ease::InOutElastic: {
      float per = period > 0 ? period / duration : 0.3f * 1.5f;
      if (p < 0.5f) return 0.5f * ElasticIn(2 * p, over, per);
      return 0.5f * ElasticOut(2 * p - 1, over, per) + 0.5f;
    }
    case Ease::InBack: return p * p * ((over + 1) * p - over);
    case Ease::OutBack: return detail::InlineEase<Ease::OutBack>(p, over);
    case Ease::InOutBack: {
      float s = over * 1.525f;
      if (p < 0.5f) { float q = 2 * p; return 0.5f * (q * q * ((s + 1) * q - s)); }
      float q = 2 * p - 2;
      return 0.5f * (q * q * ((s + 1) * q + s) + 2);
    }
    // The in form mirrors OutBounce through the centre: the value at p is 1 minus the value at 1 -
    // p.
    case Ease::InBounce: return 1 - BounceOut(1 - p);
    case Ease::OutBounce: return BounceOut(p);
    case Ease::InOutBounce:
      if (p < 0.5f) return 0.5f * (1 - BounceOut(1 - 2 * p));
      return 0.5f * BounceOut(2 * p - 1) + 0.5f;
    case Ease::Flash: return FlashWave(p, over, period);
    case Ease::InFlash: return FlashWave(p * p, over, period);
    case Ease::OutFlash: return FlashWave(1 - (1 - p) * (1 - p), over, period);
    case Ease::InOutFlash: {
      float q = p < 0.5f ? 2 * p * p : -2 * p * p + 4 * p - 1;
      return FlashWave(q, over, period);
    }
    case Ease::Curve: return p;  // needs the curve: see the TweenEase overload
  }
  return p;
}

template <Ease E>
float EaseOf(float p, float over, float period, float duration) {
  return EaseAt(E, p, over, period, duration);
}

}  // namespace

// Every enumerator, Curve included, maps to a function; for Curve it returns p unchanged, which is
// why Evaluate with a TweenEase picks out Curve first.
EaseFn EaseFunction(Ease ease) {
  switch (ease) {
#define ENGINE_EASE_CASE(E) \
  case Ease::E: return &EaseOf<Ease::E>;
    ENGINE_EASE_CASE(Unset) ENGINE_EASE_CASE(Linear)
    ENGINE_EASE_CASE(InSine) ENGINE_EASE_CASE(OutSine) ENGINE_EASE_CASE(InOutSine)
    ENGINE_EASE_CASE(InQuad) ENGINE_EASE_CASE(OutQuad) ENGINE_EASE_CASE(InOutQuad)
    ENGINE_EASE_CASE(InCubic) ENGINE_EASE_CASE(OutCubic) ENGINE_EASE_CASE(InOutCubic)
    ENGINE_EASE_CASE(InQuart) ENGINE_EASE_CASE(OutQuart) ENGINE_EASE_CASE(InOutQuart)
    ENGINE_EASE_CASE(InQuint) ENGINE_EASE_CASE(OutQuint) ENGINE_EASE_CASE(InOutQuint)
    ENGINE_EASE_CASE(InExpo) ENGINE_EASE_CASE(OutExpo) ENGINE_EASE_CASE(InOutExpo)
    ENGINE_EASE_CASE(InCirc) ENGINE_EASE_CASE(OutCirc) ENGINE_EASE_CASE(InOutCirc)
    ENGINE_EASE_CASE(InElastic) ENGINE_EASE_CASE(OutElastic) ENGINE_EASE_CASE(InOutElastic)
    ENGINE_EASE_CASE(InBack) ENGINE_EASE_CASE(OutBack) ENGINE_EASE_CASE(InOutBack)
    ENGINE_EASE_CASE(InBounce) ENGINE_EASE_CASE(OutBounce) ENGINE_EASE_CASE(InOutBounce)
    ENGINE_EASE_CASE(Flash) ENGINE_EASE_CASE(InFlash) ENGINE_EASE_CASE(OutFlash) ENGINE_EASE_CASE(InOutFlash)
    ENGINE_EASE_CASE(Curve)
#undef ENGINE_EASE_CASE
  }
  return &EaseOf<Ease::Linear>;
}

float Evaluate(Ease ease, float time, float duration, float over, float period) {
  return EvaluateWith(EaseFunction(ease), time, duration, over, period);
}

float Evaluate(const TweenEase& ease, float time, float duration) {
  if (ease.type != Ease::Curve) return Evaluate(ease.type, time, duration, ease.overshoot, ease.period);
  return EvaluateCurve(ease.curve, time, duration);
}

float EvaluateCurve(const AnimationCurve& curve, float time, float duration) {
  // There is no time to divide by: the tween counts as finished, so the result is the curve's
  // value at its last key.
  if (duration <= 0) return curve.keys.empty() ? 1.f : curve.Evaluate(curve.keys.back().time);
  if (curve.keys.empty()) return Mathf::Clamp01(time / duration);
  float t0 = curve.keys.front().time, span = curve.Duration();
  float p = Mathf::Clamp01(time / duration);
  // Progress is stretched over the curve's own keys: with t0 = 1 and span = 2, half the duration
  // reads the curve at 2.
  return curve.Evaluate(t0 + p * span);
}

}  // namespace engine::tween
