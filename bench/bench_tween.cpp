// Tween system throughput: 10,000 live tweens advanced in one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;
using namespace engine::tween;

constexpr int kTweens = 10000;

// One tween phase of the world with a 60 fps frame.
void AnimateOnce(World& world) {
  Time::deltaTime = Time::unscaledDeltaTime = 1.f / 60.f;
  world.GetSystem<engine::tween::detail::TweenSystem>().Animate();
}

void BM_TransformMoves(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  World world;
  for (int i = 0; i < kTweens; ++i) {
    auto* go = world.CreateGameObject("Item");
    DOLocalMove(go->transform(), {1, 1, 0}, 1).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  AnimateOnce(world);  // start values read
  for (auto _ : state) AnimateOnce(world);
  state.counters["tweens"] = Tweens::TotalActiveTweens();
}
BENCHMARK(BM_TransformMoves)->Unit(benchmark::kMicrosecond);

void BM_FloatTweens(benchmark::State& state) {
  World world;
  std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, 1).SetLoops(-1, LoopType::Yoyo);
  }
  AnimateOnce(world);
  for (auto _ : state) AnimateOnce(world);
  state.counters["tweens"] = Tweens::TotalActiveTweens();
}
BENCHMARK(BM_FloatTweens)->Unit(benchmark::kMicrosecond);

// 5,000 endless sequences of two moves each: 10,000 nested tweens.
void BM_Sequences(benchmark::State& state) {
  World world;
  for (int i = 0; i < kTweens / 2; ++i) {
    auto* t = world.CreateGameObject("Food")->transform();
    Tweens::Sequence()
        .Append(DOLocalMoveY(t, 1, 0.5f))
        .Append(DOLocalMoveY(t, 0, 0.5f))
        .SetLoops(-1);
  }
  AnimateOnce(world);
  for (auto _ : state) AnimateOnce(world);
  state.counters["sequences"] = Tweens::TotalActiveTweens();
}
BENCHMARK(BM_Sequences)->Unit(benchmark::kMicrosecond);

// A whole world frame with 10,000 transform tweens (the frame's other
// phases have nothing to do).
void BM_WorldStep(benchmark::State& state) {
  World world;
  for (int i = 0; i < kTweens; ++i) {
    auto* go = world.CreateGameObject("Item");
    DOLocalMove(go->transform(), {1, 1, 0}, 1).SetLoops(-1, LoopType::Yoyo);
  }
  world.Step();
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
