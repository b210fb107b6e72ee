// One 2D physics step with 500 colliders, 100 of them triggers moved by
// their transforms (as tweens move them) on kinematic bodies, over a field
// of 400 body-less colliders.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace bench_physics {

// Exits are subtracted from enters, so the field holds the overlaps still open: three enters and
// one exit leave 2.
class CountTriggers : public engine::Script {
  ENGINE_OBJECT(CountTriggers, engine::Script)
 public:
  int enters = 0;
  void OnTriggerEnter2D(engine::Collider2D*) override { ++enters; }
  void OnTriggerExit2D(engine::Collider2D*) override { --enters; }
};
ENGINE_REGISTER_IN_PROGRAM(CountTriggers)

struct Scene {
  // Declared before the pointers into it, so the world already exists when the constructor body
  // creates objects.
  engine::World world;
  std::vector<engine::Transform*> movers;
  Scene() {
    using namespace engine;
    Physics2D::gravity = {0, 0};
    for (int i = 0; i < 400; ++i) {
      GameObject* go = GameObject::Create("Field");
      // A grid of 20 by 20, 1.5 units apart, from -15 to 13.5 on both axes. Index 45 is column 5,
      // row 2, at (-7.5, -12).
      go->transform()->SetPosition({(i % 20) * 1.5f - 15, (i / 20) * 1.5f - 15, 0});
      // A row has an even number of places, so boxes and circles alternate by column, 200 of each.
      if (i % 2) go->AddComponent<BoxCollider2D>();
      else go->AddComponent<CircleCollider2D>()->radius = 0.5f;
    }
    for (int i = 0; i < 100; ++i) {
      GameObject* go = GameObject::Create("Mover");
      go->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
      auto* c = go->AddComponent<BoxCollider2D>();
      c->isTrigger = true;
      c->size = {0.8f, 0.8f};
      go->AddComponent<CountTriggers>();
      movers.push_back(go->transform());
    }
    Move(0);
    // One step before any timing, so the first step over the newly made colliders is not measured.
    PhysicsSystem2D::Get().FixedStep(0.02f);
  }
  // Positions depend only on the frame and the index, so each run repeats the same paths. Reach is
  // 2 to 13 units in x and 2 to 14 in y; mover 25 gets 3 and 14. The index also shifts the phase,
  // which spreads the movers out.
  void Move(int frame) {
    for (size_t i = 0; i < movers.size(); ++i) {
      float a = frame * 0.05f + static_cast<float>(i);
      movers[i]->SetPosition({std::cos(a) * (2 + i % 12), std::sin(a * 1.3f) * (2 + i % 13), 0});
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  engine::Debug::SetEchoToStderr(false);
  Scene scene;
  auto& sys = engine::PhysicsSystem2D::Get();
  int frame = 0;
  for (auto _ : state) {
    // Starts at frame 1, as the constructor has already placed the movers for frame 0.
    scene.Move(++frame);
    sys.FixedStep(0.02f);
  }
  // Read after the loop, so the counts describe the state after the last step.
  state.counters["colliders"] = static_cast<double>(sys.colliderCount());
  state.counters["triggerPairs"] = static_cast<double>(sys.triggerPairCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same with the transform moves excluded from the timing.
void BM_PhysicsStepOnly(benchmark::State& state) {
  engine::Debug::SetEchoToStderr(false);
  Scene scene;
  auto& sys = engine::PhysicsSystem2D::Get();
  int frame = 0;
  for (auto _ : state) {
    // Pausing and resuming have a cost of their own in each iteration, which matters when
    // comparing this with BM_PhysicsStep.
    state.PauseTiming();
    scene.Move(++frame);
    state.ResumeTiming();
    sys.FixedStep(0.02f);
  }
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

// A pointer-style point query over the same scene.
void BM_OverlapPoint(benchmark::State& state) {
  engine::Debug::SetEchoToStderr(false);
  Scene scene;
  float x = 0;
  for (auto _ : state) {
    x += 0.37f;
    // The point walks along y = x / 2 and wraps: 41 steps from 0 reach 15.17, which becomes -15.
    if (x > 15) x = -15;
    benchmark::DoNotOptimize(engine::Physics2D::OverlapPointAll({x, x * 0.5f}));
  }
}
BENCHMARK(BM_OverlapPoint)->Unit(benchmark::kMicrosecond);

}  // namespace bench_physics

