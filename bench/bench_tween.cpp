// Tween system throughput: live tweens advanced in one frame. Each pair's
// "Bare" benchmark is the floor: the same easing and interpolation written
// as a plain loop over the same targets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

#include "Spread.h"

namespace {

using namespace engine;
using namespace engine::tween;

// One tween phase of the world with a 60 fps frame.
void AnimateOnce(World& world) {
  Time::deltaTime = Time::unscaledDeltaTime = 1.f / 60.f;
  world.GetSystem<engine::tween::detail::TweenSystem>().Animate();
}

// One endless back-and-forth value of a bare loop: its clock, its start and
// its change.
struct BareTrack {
  float time = 0, start = 0, change = 1;
  // Eased progress of the current loop; the clock moves on by dt.
  template <typename EaseFn> float Advance(float dt, float duration, EaseFn ease) {
    time += dt;
    float loops = std::floor(time / duration);
    float t = time - loops * duration;
    if (static_cast<int64_t>(loops) % 2 == 1) t = duration - t;
    return ease(t / duration);
  }
};

float InOutSine(float p) { return -0.5f * (std::cos(3.14159265358979f * p) - 1); }
float OutQuad(float p) { return -p * (p - 2); }

void BM_TransformMoves(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  World world;
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = world.CreateGameObject("Item");
    DOLocalMove(go->transform(), {1, 1, 0}, 1).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  AnimateOnce(world);  // start values read
  for (auto _ : state) AnimateOnce(world);
  state.counters["tweens"] = Tweens::TotalActiveTweens();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransformMoves)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_TransformMoves_Bare(benchmark::State& state) {
  World world;
  std::vector<Transform*> targets;
  std::vector<BareTrack> tracks(static_cast<size_t>(state.range(0)));
  for (int i = 0; i < state.range(0); ++i) targets.push_back(world.CreateGameObject("Item")->transform());
  const Vector3 end{1, 1, 0};
  for (auto _ : state) {
    for (size_t i = 0; i < targets.size(); ++i) {
      float k = tracks[i].Advance(1.f / 60.f, 1, InOutSine);
      targets[i]->SetLocalPosition(Vector3::zero() + end * k);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransformMoves_Bare)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_FloatTweens(benchmark::State& state) {
  World world;
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  for (int i = 0; i < state.range(0); ++i) {
    float* v = &values[i];
    Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, 1).SetLoops(-1, LoopType::Yoyo);
  }
  AnimateOnce(world);
  for (auto _ : state) AnimateOnce(world);
  state.counters["tweens"] = Tweens::TotalActiveTweens();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloatTweens)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_FloatTweens_Bare(benchmark::State& state) {
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  std::vector<BareTrack> tracks(values.size());
  for (auto _ : state) {
    for (size_t i = 0; i < values.size(); ++i) {
      float k = tracks[i].Advance(1.f / 60.f, 1, OutQuad);
      values[i] = tracks[i].start + tracks[i].change * k;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloatTweens_Bare)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// BM_FloatTweens against BM_FloatTweens_Bare in one process: each
// iteration runs 20 tween frames, then 20 frames of the bare loop over as
// many values, and "ratio" is their quotient. On a machine whose speed
// swings between runs, the ratio of the two within one round is steadier
// than two benchmarks run apart. The time reported is the tween frame's.
void BM_FloatTweens_Paired(benchmark::State& state) {
  World world;
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<float> values(n), bare(n);
  for (size_t i = 0; i < n; ++i) {
    float* v = &values[i];
    Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, 1).SetLoops(-1, LoopType::Yoyo);
  }
  std::vector<BareTrack> tracks(n);
  AnimateOnce(world);
  RunPairedRounds(
      state, 20, [&] { AnimateOnce(world); },
      [&] {
        for (size_t i = 0; i < n; ++i) bare[i] = tracks[i].start + tracks[i].change * tracks[i].Advance(1.f / 60.f, 1, OutQuad);
      });
}
BENCHMARK(BM_FloatTweens_Paired)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Float tweens whose eases alternate, so that no two tweens in a row share
// a kernel: the batched pass's worst case (one kernel call per tween).
void BM_FloatTweens_MixedEases(benchmark::State& state) {
  World world;
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  for (int i = 0; i < state.range(0); ++i) {
    float* v = &values[i];
    Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, 1)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(i % 2 ? Ease::Linear : Ease::OutQuad);
  }
  AnimateOnce(world);
  for (auto _ : state) AnimateOnce(world);
  state.counters["tweens"] = Tweens::TotalActiveTweens();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloatTweens_MixedEases)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 5,000 endless sequences of two moves each: 10,000 nested tweens.
void BM_Sequences(benchmark::State& state) {
  World world;
  for (int i = 0; i < 5000; ++i) {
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
  for (int i = 0; i < 10000; ++i) {
    auto* go = world.CreateGameObject("Item");
    DOLocalMove(go->transform(), {1, 1, 0}, 1).SetLoops(-1, LoopType::Yoyo);
  }
  world.Step();
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace

