#pragma once
// Tween shortcuts for transforms and rect transforms. Each returns a playing
// tween whose target is the transform (kill them with Tweens::Kill(t)).
// Positions, rotations and scales are read when the tween starts. With
// `snapping`, values are rounded to whole units.
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

enum class RotateMode {
  Fast,           // each Euler angle the shortest way (at most half a turn)
  FastBeyond360,  // straight to the given angles, full turns included
};

enum class PathType {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through the points
};

enum class ShakeRandomnessMode {
  Full,      // every direction is random within `randomness` of the reverse of the last
  Harmonic,  // directions swing back and forth with a quarter of the randomness
};

// Moves: world position, local position, one axis of either.
Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping = false);
// World x only.
Tween DOMoveX(Transform* t, float end, float duration, bool snapping = false);
// World y only.
Tween DOMoveY(Transform* t, float end, float duration, bool snapping = false);
// World z only.
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping = false);
// Local position.
Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
// Local x only.
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping = false);
// Local y only.
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping = false);
// Local z only.
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping = false);

// Rotations as Euler degrees: world and local.
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Local rotation.
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);

// Local scale.
Tween DOScale(Transform* t, Vector3 end, float duration);
// Every axis to one value.
Tween DOScale(Transform* t, float end, float duration);
// Scale x only.
Tween DOScaleX(Transform* t, float end, float duration);
// Scale y only.
Tween DOScaleY(Transform* t, float end, float duration);
// Scale z only.
Tween DOScaleZ(Transform* t, float end, float duration);

// Punches: the local value is pushed by `punch`, then oscillates back to
// where it was. `vibrato` is the number of half swings; `elasticity` (0..1)
// how far the swings go past the start value in the opposite direction.
// Linear by default.
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1,
                      bool snapping = false);
// Punches the local rotation (Euler degrees).
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Punches the local scale.
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shakes of the local value through vibrato × duration random points
// (Random, so seed it for repeatable runs), back to the start at the end.
// `randomness` is in degrees (0..180); with `fadeOut` the strength decays
// to 0. A float strength shakes x and y only (rotation: z only). Linear by
// default.
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true,
                      ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
// Shakes the local position by a strength per axis.
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true,
                      ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
// Shakes the local rotation about z.
Tween DOShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
// Shakes the local rotation by degrees per axis.
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
// Shakes the local scale in x and y.
Tween DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
// Shakes the local scale by a strength per axis.
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);

// Jumps to `end` in `numJumps` arcs of height `jumpPower` (along world or
// local y). The ease shapes the travel; the arcs follow raw time.
Tween DOJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration, bool snapping = false);
// The same in local space.
Tween DOLocalJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration,
                  bool snapping = false);

// Along `waypoints`, starting from the position at the start, at constant
// speed. `resolution` is the number of samples per segment used to measure
// Catmull-Rom segments (at least 1); `closed` returns to the start point.
Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear,
             int resolution = 10, bool closed = false);
// The same through local positions.
Tween DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                  PathType type = PathType::Linear, int resolution = 10, bool closed = false);

// Rect transforms.
Tween DOAnchorPos(RectTransform* t, Vector2 end, float duration, bool snapping = false);
// Anchored x only.
Tween DOAnchorPosX(RectTransform* t, float end, float duration, bool snapping = false);
// Anchored y only.
Tween DOAnchorPosY(RectTransform* t, float end, float duration, bool snapping = false);
// The size delta.
Tween DOSizeDelta(RectTransform* t, Vector2 end, float duration, bool snapping = false);

}  // namespace engine::tween
