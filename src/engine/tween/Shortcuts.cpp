/*
 * Turns requests such as move, rotate, punch, shake, jump or follow a path into tweens on a
 * transform. Simple changes go to MakeTweener with a getter, a setter and an end value. Motions
 * with their own shape go to MakeShape with a `build` function, which receives the start value and
 * returns a function of eased progress k and raw progress r that gives the value to write. Public
 * shortcuts reject a null target with a logged error and an empty Tween, directly or through the
 * overload they forward to, and the helpers rely on that.
 */
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {
namespace {

using detail::MakeShape;
using detail::MakeTweener;

bool Check(const void* t, const char* what) {
  if (t) return true;
  Debug::LogError(std::string(what) + ": no target (null); no tween was made");
  return false;
}

// One axis of a Vector3 property.
Tween Axis(Transform* t, int axis, float end, float duration, bool snapping, Vector3 (Transform::*get)() const,
           void (Transform::*set)(Vector3)) {
  auto g = [t, get, axis] {
    Vector3 v = (t->*get)();
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
  };
  // The setter reads the whole vector again on each write and replaces one component, so tweens on
  // different axes of the same property can run together without undoing each other. `get` and
  // `set` must name the same property in the same space.
  auto s = [t, get, set, axis](float x) {
    Vector3 v = (t->*get)();
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
    (t->*set)(v);
  };
  return MakeTweener<float>(g, s, end, duration, t, snapping);
}

// The change per axis for RotateMode::Fast, wrapped to the shorter direction: from 350 to 10
// degrees is +20, not -340.
Vector3 FastChange(const Vector3& from, const Vector3& to) {
  return {Mathf::DeltaAngle(from.x, to.x), Mathf::DeltaAngle(from.y, to.y), Mathf::DeltaAngle(from.z, to.z)};
}

Tween Rotate(Transform* t, Vector3 end, float duration, RotateMode mode, bool local) {
  // Two lambdas have different types, so both arms are wrapped in std::function to give the
  // conditional one common type.
  std::function<Vector3()> g = local ? std::function<Vector3()>([t] { return t->localEulerAngles(); })
                                     : std::function<Vector3()>([t] { return t->eulerAngles(); });
  std::function<void(Vector3)> s = local ? std::function<void(Vector3)>([t](Vector3 e) { t->SetLocalEulerAngles(e); })
                                         : std::function<void(Vector3)>([t](Vector3 e) { t->SetEulerAngles(e); });
  Tween tw = MakeTweener<Vector3>(g, s, end, duration, t);
  // Only Fast swaps in the wrapped difference; FastBeyond360 keeps the change MakeTweener set up.
  // The cast depends on the tween having been made for Vector3 just above, so the two types must
  // change together.
  if (mode == RotateMode::Fast)
    static_cast<detail::Tweener<Vector3>*>(tw.core().get())->setup->changeOf = FastChange;
  return tw;
}

// Punch offset at raw progress r: swings that decay linearly to zero.
float PunchWave(float r, int vibrato, float elasticity) {
  // A vibrato of 0 or less still gives one half swing.
  int halves = std::max(1, vibrato);
  float w = std::sin(Mathf::PI * halves * r);
  // Negative half swings go past the start value on the far side, and elasticity scales just
  // those. With vibrato 10 and elasticity 0.5, r = 0.05 gives 1 * 0.95 = 0.95 and r = 0.15 gives
  // -0.5 * 0.85 = -0.425; elasticity 0 flattens them to the start value.
  if (w < 0) w *= Mathf::Clamp01(elasticity);
  return w * (1 - r);
}

Tween Punch(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity, bool snapping,
            Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3)) {
  // The start value is copied into the returned function, so each frame's offset is added to that
  // fixed start and not to the value written the frame before; offsets cannot pile up.
  auto build = [punch, vibrato, elasticity](const Vector3& start) {
    return [start, punch, vibrato, elasticity](float k, float) {
      return start + punch * PunchWave(k, vibrato, elasticity);
    };
  };
  Tween tw = MakeShape<Vector3>([t, get] { return (t->*get)(); }, [t, set](Vector3 v) { (t->*set)(v); }, build,
                                duration, t, snapping);
  // The wave is driven by eased progress, so a linear ease keeps the swings evenly timed. A caller
  // can still replace it with a later SetEase.
  tw.SetEase(Ease::Linear);
  return tw;
}

// Shake offsets: `count` random points, then back to zero.
std::vector<Vector3> ShakePoints(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                                 ShakeRandomnessMode mode) {
  // Vibrato counts points per second here: 10 over 0.5 seconds gives 5. At least two are made, so
  // very short shakes still move.
  int count = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  float spread = Mathf::Clamp(randomness, 0.f, 180.f);
  if (mode == ShakeRandomnessMode::Harmonic) spread *= 0.25f;
  std::vector<Vector3> pts;
  pts.reserve(count + 2);
  pts.push_back({});
  float angle = Random::Range(0.f, 360.f);
  for (int i = 0; i < count; ++i) {
    // Each direction is about opposite to the last, give or take the spread: after 30 degrees with
    // a spread of 90 the next lies between 120 and 300. The angle may grow past 360, which sine
    // and cosine accept.
    if (i > 0) angle += 180.f + Random::Range(-spread, spread);
    // The strength falls in even steps: 5 points get 1, 0.8, 0.6, 0.4 and 0.2. The cast avoids
    // integer division, which would leave every factor at 1.
    float f = fadeOut ? 1.f - static_cast<float>(i) / count : 1.f;
    // The harmonic fade follows a quarter cosine, which holds the strength longer at first: the
    // last of 5 points keeps about 0.31 instead of 0.2.
    if (mode == ShakeRandomnessMode::Harmonic && fadeOut) f = std::cos(0.5f * Mathf::PI * i / count);
    float rad = angle * Mathf::Deg2Rad;
    // z is drawn on its own, apart from the angle. With no z strength nothing is drawn, so turning
    // z on or off also changes the numbers later points receive from the same seed.
    float zs = strength.z != 0 ? Random::Range(-1.f, 1.f) : 0.f;
    pts.push_back({std::cos(rad) * strength.x * f, std::sin(rad) * strength.y * f, zs * strength.z * f});
  }
  pts.push_back({});
  return pts;
}

// Position on the polyline at progress k, giving every segment the same share of time whatever its
// length. It needs at least two points; ShakePoints returns at least four.
Vector3 AlongPoints(const std::vector<Vector3>& pts, float k) {
  float x = Mathf::Clamp01(k) * (pts.size() - 1);
  // With 7 points, k = 0.25 gives x = 1.5, halfway between points 1 and 2. At k = 1, x is 6 and
  // the cap holds i at 5, so the fraction becomes 1 and the last point is reached without reading
  // past the end.
  size_t i = std::min(pts.size() - 2, static_cast<size_t>(x));
  return Vector3::LerpUnclamped(pts[i], pts[i + 1], x - i);
}

Tween Shake(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut, ShakeRandomnessMode mode, Vector3 (Transform::*get)() const,
            void (Transform::*set)(Vector3)) {
  auto build = [=](const Vector3& start) {
    // The random points are drawn here, when the start value is handed in, and not when the
    // shortcut is called. The returned function keeps them, so evaluating a frame draws nothing
    // from Random.
    auto pts = ShakePoints(duration, strength, vibrato, randomness, fadeOut, mode);
    return [start, pts](float k, float) { return start + AlongPoints(pts, k); };
  };
  Tween tw = MakeShape<Vector3>([t, get] { return (t->*get)(); }, [t, set](Vector3 v) { (t->*set)(v); }, build,
                                duration, t, snapping);
  tw.SetEase(Ease::Linear);
  return tw;
}

// Adds `n` equal parabolic arcs in y to a straight move from start to end. Unlike Punch and Shake
// it sets no ease of its own.
Tween Jump(Transform* t, Vector3 end, float power, int jumps, float duration, bool snapping, bool local) {
  std::function<Vector3()> g = local ? std::function<Vector3()>([t] { return t->localPosition(); })
                                     : std::function<Vector3()>([t] { return t->position(); });
  std::function<void(Vector3)> s = local ? std::function<void(Vector3)>([t](Vector3 p) { t->SetLocalPosition(p); })
                                         : std::function<void(Vector3)>([t](Vector3 p) { t->SetPosition(p); });
  int n = std::max(1, jumps);
  auto build = [end, power, n](const Vector3& start) {
    return [start, end, power, n](float k, float r) {
      Vector3 p = Vector3::LerpUnclamped(start, end, k);
      // f is the progress within the current arc, and 4 * f * (1 - f) rises from 0 to 1 at f = 0.5
      // and back. With two jumps, r = 0.25 and r = 0.75 are at full height and r = 0.5 touches
      // down. From r = 1 on the arc is held at 0, so the height adds nothing to the landing point.
      float f = r >= 1 ? 0.f : r * n - std::floor(r * n);
      p.y += power * 4 * f * (1 - f);
      return p;
    };
  };
  return MakeShape<Vector3>(g, s, build, duration, t, snapping);
}

// The curve between p1 (u = 0) and p2 (u = 1). p0 and p3 only shape the tangents: the one at p1 is
// half of p2 - p0, and neighbouring segments share it, which keeps the joint smooth.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
         0.5f;
}

// A path sampled into a polyline with its cumulative lengths.
struct SampledPath {
  // Runs parallel to `len`: len[i] is the distance travelled from the first point to pts[i].
  std::vector<Vector3> pts;
  std::vector<float> len;  // cumulative, len[0] = 0

  // Finds the point at a fraction of the total length, not of the point count, which is what makes
  // the speed constant. k is clamped, so overshooting eases stop at the path's ends.
  Vector3 At(float k) const {
    // A path with no length has all its points in one place, so any of them will do.
    if (pts.size() == 1 || len.back() <= 0) return pts.back();
    float d = Mathf::Clamp01(k) * len.back();
    // The first entry beyond d ends the segment that holds it. With lengths 0, 3, 5 and k = 0.8, d
    // is 4, i is 2 and u is 0.5. Zero-length segments from repeated points are stepped over, and
    // at k = 1 no entry is beyond d, so the last point is returned.
    size_t i = std::upper_bound(len.begin(), len.end(), d) - len.begin();
    if (i >= len.size()) return pts.back();
    if (i == 0) return pts.front();
    float seg = len[i] - len[i - 1];
    float u = seg > 0 ? (d - len[i - 1]) / seg : 0;
    return Vector3::LerpUnclamped(pts[i - 1], pts[i], u);
  }
};

// Turns the start and the waypoints into a polyline of 1 + segments * steps points. Three
// waypoints on a closed curve with resolution 10 make 4 segments and 41 points. `way` may be
// empty, which leaves just the start.
SampledPath SamplePath(const Vector3& start, const std::vector<Vector3>& way, PathType type, int resolution,
                       bool closed) {
  std::vector<Vector3> ctrl;
  ctrl.reserve(way.size() + 2);
  ctrl.push_back(start);
  ctrl.insert(ctrl.end(), way.begin(), way.end());
  if (closed && ctrl.size() > 1) ctrl.push_back(start);
  SampledPath out;
  out.pts.push_back(ctrl[0]);
  int steps = type == PathType::Linear ? 1 : std::max(1, resolution);
  size_t n = ctrl.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    for (int s = 1; s <= steps; ++s) {
      float u = static_cast<float>(s) / steps;
      if (type == PathType::Linear) {
        out.pts.push_back(ctrl[i + 1]);
        continue;
      }
      Vector3 p0, p3;
      if (closed) {
        // The loop's points without the repeated start.
        size_t m = n - 1;
        // Neighbours wrap round the ring, so the curve also passes smoothly through the start.
        // With three waypoints m is 4: segment 0 takes point 3 as p0, and segment 3 takes point 1
        // as p3.
        p0 = ctrl[(i + m - 1) % m];
        p3 = ctrl[(i + 2) % m];
      } else {
        // An open path has no neighbour beyond its ends, so one is made by mirroring the next
        // point through the end point. The curve then leaves the start heading straight for the
        // first waypoint.
        p0 = i == 0 ? ctrl[0] * 2.f - ctrl[1] : ctrl[i - 1];
        p3 = i + 2 < n ? ctrl[i + 2] : ctrl[n - 1] * 2.f - ctrl[n - 2];
      }
      // The last sample of a segment is the control point itself, so waypoints are met exactly,
      // free of rounding error.
      out.pts.push_back(s == steps ? ctrl[i + 1] : CatmullRom(p0, ctrl[i], ctrl[i + 1], p3, u));
    }
  }
  out.len.resize(out.pts.size());
  out.len[0] = 0;
  // The lengths never decrease, as the binary search in SampledPath::At requires.
  for (size_t i = 1; i < out.pts.size(); ++i)
    out.len[i] = out.len[i - 1] + Vector3::Distance(out.pts[i - 1], out.pts[i]);
  return out;
}

Tween Path(Transform* t, std::vector<Vector3> way, float duration, PathType type, int resolution, bool closed,
           bool local) {
  std::function<Vector3()> g = local ? std::function<Vector3()>([t] { return t->localPosition(); })
                                     : std::function<Vector3()>([t] { return t->position(); });
  std::function<void(Vector3)> s = local ? std::function<void(Vector3)>([t](Vector3 p) { t->SetLocalPosition(p); })
                                         : std::function<void(Vector3)>([t](Vector3 p) { t->SetPosition(p); });
  auto build = [way = std::move(way), type, resolution, closed](const Vector3& start) {
    // Sampling waits for the start value, since the start is the first control point. The result
    // is held by shared_ptr, so copying the returned function does not copy the points.
    auto path = std::make_shared<SampledPath>(SamplePath(start, way, type, resolution, closed));
    return [path](float k, float) { return path->At(k); };
  };
  return MakeShape<Vector3>(g, s, build, duration, t);
}

}  // namespace

Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping) {
  if (!Check(t, "DOMove")) return {};
  return MakeTweener<Vector3>([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, end, duration, t,
                              snapping);
}
Tween DOMoveX(Transform* t, float end, float duration, bool snapping) {
  if (!Check(t, "DOMoveX")) return {};
  return Axis(t, 0, end, duration, snapping, &Transform::position, &Transform::SetPosition);
}
Tween DOMoveY(Transform* t, float end, float duration, bool snapping) {
  if (!Check(t, "DOMoveY")) return {};
  return Axis(t, 1, end, duration, snapping, &Transform::position, &Transform::SetPosition);
}
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping) {
  if (!Check(t, "DOMoveZ")) return {};
  return Axis(t, 2, end, duration, snapping, &Transform::position, &Transform::SetPosition);
}
Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
  if (!Check(t, "DOLocalMove")) return {};
  return MakeTweener<Vector3>([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, end,
                              duration, t, snapping);
}
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping) {
  if (!Check(t, "DOLocalMoveX")) return {};
  return Axis(t, 0, end, duration, snapping, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping) {
  if (!Check(t, "DOLocalMoveY")) return {};
  return Axis(t, 1, end, duration, snapping, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping) {
  if (!Check(t, "DOLocalMoveZ")) return {};
  return Axis(t, 2, end, duration, snapping, &Transform::localPosition, &Transform::SetLocalPosition);
}

Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  if (!Check(t, "DORotate")) return {};
  return Rotate(t, endEuler, duration, mode, false);
}
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  if (!Check(t, "DOLocalRotate")) return {};
  return Rotate(t, endEuler, duration, mode, true);
}

Tween DOScale(Transform* t, Vector3 end, float duration) {
  if (!Check(t, "DOScale")) return {};
  return MakeTweener<Vector3>([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, end, duration,
                              t);
}
// The null check happens in the vector overload.
Tween DOScale(Transform* t, float end, float duration) { return DOScale(t, Vector3{end, end, end}, duration); }
Tween DOScaleX(Transform* t, float end, float duration) {
  if (!Check(t, "DOScaleX")) return {};
  return Axis(t, 0, end, duration, false, &Transform::localScale, &Transform::SetLocalScale);
}
Tween DOScaleY(Transform* t, float end, float duration) {
  if (!Check(t, "DOScaleY")) return {};
  return Axis(t, 1, end, duration, false, &Transform::localScale, &Transform::SetLocalScale);
}
Tween DOScaleZ(Transform* t, float end, float duration) {
  if (!Check(t, "DOScaleZ")) return {};
  return Axis(t, 2, end, duration, false, &Transform::localScale, &Transform::SetLocalScale);
}

Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity, bool snapping) {
  if (!Check(t, "DOPunchPosition")) return {};
  // Works on the local position, so a moving parent carries the punch along with it.
  return Punch(t, punch, duration, vibrato, elasticity, snapping, &Transform::localPosition,
               &Transform::SetLocalPosition);
}
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!Check(t, "DOPunchRotation")) return {};
  return Punch(t, punch, duration, vibrato, elasticity, false, &Transform::localEulerAngles,
               &Transform::SetLocalEulerAngles);
}
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!Check(t, "DOPunchScale")) return {};
  return Punch(t, punch, duration, vibrato, elasticity, false, &Transform::localScale, &Transform::SetLocalScale);
}

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut, ShakeRandomnessMode mode) {
  // A z strength of 0 leaves local z at its start value. The vector overload does the null check.
  return DOShakePosition(t, duration, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut, mode);
}
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut, ShakeRandomnessMode mode) {
  if (!Check(t, "DOShakePosition")) return {};
  return Shake(t, duration, strength, vibrato, randomness, snapping, fadeOut, mode, &Transform::localPosition,
               &Transform::SetLocalPosition);
}
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                      ShakeRandomnessMode mode) {
  if (!Check(t, "DOShakeRotation")) return {};
  // Around z only: the angle's cosine gives the signed swing.
  auto build = [=](const Vector3& start) {
    auto pts = ShakePoints(duration, Vector3{strength, strength, 0}, vibrato, randomness, fadeOut, mode);
    return [start, pts](float k, float) {
      Vector3 o = AlongPoints(pts, k);
      // The y offset is dropped. A point at 60 degrees with strength 90 turns the transform by 45
      // degrees before any fade.
      return start + Vector3{0, 0, o.x};
    };
  };
  Tween tw = MakeShape<Vector3>([t] { return t->localEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); },
                                build, duration, t);
  tw.SetEase(Ease::Linear);
  return tw;
}
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                      ShakeRandomnessMode mode) {
  if (!Check(t, "DOShakeRotation")) return {};
  return Shake(t, duration, strength, vibrato, randomness, false, fadeOut, mode, &Transform::localEulerAngles,
               &Transform::SetLocalEulerAngles);
}
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                   ShakeRandomnessMode mode) {
  return DOShakeScale(t, duration, Vector3{strength, strength, 0}, vibrato, randomness, fadeOut, mode);
}
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                   ShakeRandomnessMode mode) {
  if (!Check(t, "DOShakeScale")) return {};
  return Shake(t, duration, strength, vibrato, randomness, false, fadeOut, mode, &Transform::localScale,
               &Transform::SetLocalScale);
}

Tween DOJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration, bool snapping) {
  if (!Check(t, "DOJump")) return {};
  return Jump(t, end, jumpPower, numJumps, duration, snapping, false);
}
Tween DOLocalJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration, bool snapping) {
  if (!Check(t, "DOLocalJump")) return {};
  return Jump(t, end, jumpPower, numJumps, duration, snapping, true);
}

Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution,
             bool closed) {
  if (!Check(t, "DOPath")) return {};
  // With no waypoints the path would be the start point alone, and the tween would hold the
  // transform still for its whole duration.
  if (waypoints.empty()) {
    Debug::LogError("DOPath: the path has no waypoints; no tween was made");
    return {};
  }
  return Path(t, std::move(waypoints), duration, type, resolution, closed, false);
}
Tween DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution,
                  bool closed) {
  if (!Check(t, "DOLocalPath")) return {};
  if (waypoints.empty()) {
    Debug::LogError("DOLocalPath: the path has no waypoints; no tween was made");
    return {};
  }
  return Path(t, std::move(waypoints), duration, type, resolution, closed, true);
}

Tween DOAnchorPos(RectTransform* t, Vector2 end, float duration, bool snapping) {
  if (!Check(t, "DOAnchorPos")) return {};
  return MakeTweener<Vector2>([t] { return t->anchoredPosition(); }, [t](Vector2 p) { t->SetAnchoredPosition(p); },
                              end, duration, t, snapping);
}
Tween DOAnchorPosX(RectTransform* t, float end, float duration, bool snapping) {
  if (!Check(t, "DOAnchorPosX")) return {};
  // Axis takes Vector3 accessors of Transform, so the Vector2 anchor has its own lambdas. As
  // there, the other component is read afresh on each write, which lets x and y tweens run side by
  // side.
  return MakeTweener<float>([t] { return t->anchoredPosition().x; },
                            [t](float x) { t->SetAnchoredPosition({x, t->anchoredPosition().y}); }, end, duration, t,
                            snapping);
}
Tween DOAnchorPosY(RectTransform* t, float end, float duration, bool snapping) {
  if (!Check(t, "DOAnchorPosY")) return {};
  return MakeTweener<float>([t] { return t->anchoredPosition().y; },
                            [t](float y) { t->SetAnchoredPosition({t->anchoredPosition().x, y}); }, end, duration, t,
                            snapping);
}
Tween DOSizeDelta(RectTransform* t, Vector2 end, float duration, bool snapping) {
  if (!Check(t, "DOSizeDelta")) return {};
  return MakeTweener<Vector2>([t] { return t->sizeDelta(); }, [t](Vector2 s) { t->SetSizeDelta(s); }, end, duration,
                              t, snapping);
}

}  // namespace engine::tween
