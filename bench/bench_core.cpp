// Engine core: updating scripts, resuming routines, instantiating templates,
// tearing down a scene. Where a pair is given, the "Bare" benchmark is the
// floor the engine's one is measured against in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "Spread.h"
#include "engine/core/Application.h"
#include "engine/core/Script.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Spinner : public Script {
  ENGINE_OBJECT(Spinner, Script)
 public:
  float m_Speed = 1;
  float angle = 0;
  void Update() override { angle += m_Speed * Time::deltaTime; }
  static void Reflect(TypeBuilder<Spinner>& t) { t.Field("m_Speed", &Spinner::m_Speed); }
};
ENGINE_REGISTER_IN_PROGRAM(Spinner)

// Scripts that only update, among as many objects that only carry an
// empty script (no hook overridden).
class Idle : public Script {
  ENGINE_OBJECT(Idle, Script)
};
ENGINE_REGISTER(Idle)

void BM_FrameWithUpdatingScripts(benchmark::State& state) {
  World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateGameObject("s")->AddComponent<Spinner>();
  world.Step();
  for (auto _ : state) world.Step(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingScripts)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The floor of the one above: the same scripts' Update called in a bare
// virtual-call loop.
void BM_FrameWithUpdatingScripts_Bare(benchmark::State& state) {
  World world;
  std::vector<Script*> scripts;
  for (int i = 0; i < state.range(0); ++i) scripts.push_back(world.CreateGameObject("s")->AddComponent<Spinner>());
  world.Step(1.f / 60.f);
  for (auto _ : state) {
    for (Script* s : scripts) s->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingScripts_Bare)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The two above, round by round in one process: 20 world frames, then the
// bare loop 20 times over the same scripts. Reports the median and 90th
// percentile of the ratio of their times.
void BM_FrameWithUpdatingScripts_Paired(benchmark::State& state) {
  World world;
  std::vector<Script*> scripts;
  for (int i = 0; i < state.range(0); ++i) scripts.push_back(world.CreateGameObject("s")->AddComponent<Spinner>());
  world.Step(1.f / 60.f);
  RunPairedRounds(
      state, 20, [&] { world.Step(1.f / 60.f); },
      [&] {
        for (Script* s : scripts) s->Update();
      });
}
BENCHMARK(BM_FrameWithUpdatingScripts_Paired)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// As many scripts again that override no hook: they cost the frame nothing.
void BM_FrameWithUpdatingAndIdleScripts(benchmark::State& state) {
  World world;
  for (int i = 0; i < state.range(0); ++i) {
    world.CreateGameObject("s")->AddComponent<Spinner>();
    world.CreateGameObject("i")->AddComponent<Idle>();
  }
  world.Step();
  for (auto _ : state) world.Step(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingAndIdleScripts)->Arg(10000)->Unit(benchmark::kMicrosecond);

Routine Waiter(int* counter) {
  for (;;) {
    co_await NextFrame{};
    ++*counter;
  }
}

void BM_Resume10000WaitingRoutines(benchmark::State& state) {
  World world;
  int counter = 0;
  auto* host = world.CreateGameObject("host")->AddComponent<Spinner>();
  for (int i = 0; i < 10000; ++i) host->StartCoroutine(Waiter(&counter));
  // A whole frame: the routine pass dominates (one script, nothing drawn).
  world.Step();
  for (auto _ : state) world.Step(1.f / 60.f);
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("bench-core-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Prefabs");
  {
    std::ofstream f(dir / "Prefabs" / "Big.json");
    f << R"({"name": "Root", "children": [)";
    for (int i = 0; i < 199; ++i) {
      if (i) f << ",";
      f << R"({"name": "N)" << i << R"(", "transform": {"position": [1, 2, 0]}, "components": [{"type": "Spinner", "m_Speed": 2}]})";
    }
    f << "]}";
  }
  Application::SetAssetsPath(dir.string());
  World world;
  auto prefab = Resources::Load<Prefab>("Prefabs/Big");
  if (!prefab) state.SkipWithError("the template Prefabs/Big could not be read");
  for (auto _ : state) {
    GameObject* go = prefab->Instantiate();
    state.PauseTiming();
    if (!go || go->transform()->childCount() != 199) {
      state.SkipWithError("the template did not make its 200 objects");
      break;
    }
    world.DestroyImmediate(go);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

// A folder of assets for one benchmark, removed at the end.
struct BenchAssets {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bench-core-scenes-" + std::to_string(::getpid()));
  BenchAssets() {
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream(dir / "Scenes" / "Empty.json") << R"({"objects": []})";
    Application::SetAssetsPath(dir.string());
  }
  ~BenchAssets() { std::filesystem::remove_all(dir); }
};

// `n` root objects that each hold a script.
void MakeSpinners(World& world, int64_t n) {
  for (int64_t i = 0; i < n; ++i) world.CreateGameObject("o")->AddComponent<Spinner>();
}

// Whether the scene change removed every object; the benchmark reports an
// error when it did not.
bool SceneChanged(benchmark::State& state, const World& world) {
  if (world.ObjectCount() == 0) return true;
  state.SkipWithError("the scene change left objects alive");
  return false;
}

// A scene change away from a scene of N root objects that each hold a
// started script: the frame that ends with the change.
void BM_SceneTeardown(benchmark::State& state) {
  BenchAssets assets;
  World world;
  for (auto _ : state) {
    state.PauseTiming();
    MakeSpinners(world, state.range(0));
    world.Step();
    world.LoadScene("Empty");
    state.ResumeTiming();
    world.Step();
    if (!SceneChanged(state, world)) break;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneTeardown)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The floor of the one above: making the same objects and their first
// frame.
void BM_SceneTeardown_Bare(benchmark::State& state) {
  BenchAssets assets;
  World world;
  for (auto _ : state) {
    MakeSpinners(world, state.range(0));
    world.Step();
    state.PauseTiming();
    world.LoadScene("Empty");
    world.Step();
    if (!SceneChanged(state, world)) break;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneTeardown_Bare)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The two above in each round of one process: making the objects and their
// first frame, then the frame that tears them down. Reports the median and
// 90th percentile of the ratio of teardown to making.
void BM_SceneTeardown_Paired(benchmark::State& state) {
  BenchAssets assets;
  World world;
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios;
  for (auto _ : state) {
    const auto a = Clock::now();
    MakeSpinners(world, state.range(0));
    world.Step();
    world.LoadScene("Empty");
    const auto b = Clock::now();
    world.Step();
    const auto c = Clock::now();
    if (!SceneChanged(state, world)) break;
    const double teardown = std::chrono::duration<double>(c - b).count();
    ratios.push_back(teardown / std::chrono::duration<double>(b - a).count());
    state.SetIterationTime(teardown);
  }
  ReportSpread(state, ratios, "ratio");
}
BENCHMARK(BM_SceneTeardown_Paired)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
