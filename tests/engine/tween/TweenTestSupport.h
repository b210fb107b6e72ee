#pragma once
// Shared helpers of the tween tests: a fixture with a float property and
// a tween maker on it.
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "support/TestWorld.h"

namespace tweentest {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::Tween;
using engine::tween::Tweens;

class TweenTest : public testsupport::WorldTest {
 protected:
  // dt 0.25 is exact in binary and below the maximum frame delta.
  static constexpr float kDt = 0.25f;

  Tween FloatTween(float end, float duration, Ease ease = Ease::Linear) {
    return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(ease);
  }
  void Frames(int n, float dt = kDt) { world->StepFrames(n, dt); }

  float value = 0;
};

}  // namespace tweentest
