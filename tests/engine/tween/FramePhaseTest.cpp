// Where tweens run in the frame: after Update, before LateUpdate.
#include <functional>

#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"

namespace tweentest {

// Runs test hooks from the frame's script passes.
class FrameHooks : public engine::Script {
  ENGINE_OBJECT(FrameHooks, engine::Script)
 public:
  // Either hook may stay empty. Calling an empty std::function throws, so both passes test theirs
  // first.
  std::function<void()> onUpdate, onLateUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};
ENGINE_REGISTER_IN_PROGRAM(FrameHooks)

namespace {

TEST_F(TweenTest, TweenMadeInUpdateAdvancesBeforeLateUpdateOfTheSameFrame) {
  auto* hooks = world->CreateGameObject("Hooks")->AddComponent<FrameHooks>();
  float seenInUpdate = -1, seenInLate = -1;
  hooks->onUpdate = [&] {
    // frameCount is 0 in the first frame, so this runs in the second. With zero duration a single
    // tween pass finishes the tween: value is still 0 on the next line and 10 by LateUpdate.
    if (engine::Time::frameCount == 1) FloatTween(10, 0);
    seenInUpdate = value;
  };
  hooks->onLateUpdate = [&] { seenInLate = value; };
  Frames(1);
  EXPECT_FLOAT_EQ(seenInLate, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(seenInUpdate, 0);
  EXPECT_FLOAT_EQ(seenInLate, 10);
}

TEST_F(TweenTest, TweenMadeByATweenCallbackStartsNextFrame) {
  float other = 0;
  int madeAt = -1;
  // If a new tween joined the pass that is already running, other would be 0.5 after the first
  // frame. Instead its first 0.25 s of 0.5 s pass in frame 1.
  FloatTween(1, 0.25f).OnComplete([&] {
    madeAt = static_cast<int>(engine::Time::frameCount);
    Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 0.5f).SetEase(Ease::Linear);
  });
  Frames(1);
  EXPECT_EQ(madeAt, 0);
  EXPECT_FLOAT_EQ(other, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(other, 0.5f);
}

}  // namespace
}  // namespace tweentest
