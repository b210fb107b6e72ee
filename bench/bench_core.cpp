// Engine core: updating scripts, resuming routines, instantiating templates.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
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

void BM_FrameWithUpdatingScripts(benchmark::State& state) {
  World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateGameObject("s")->AddComponent<Spinner>();
  world.Step();
  for (auto _ : state) world.Step(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingScripts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
  for (auto _ : state) world.routines().RunFramePass(), ++Time::frameCount;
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
  for (auto _ : state) {
    GameObject* go = prefab->Instantiate();
    state.PauseTiming();
    world.DestroyImmediate(go);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Debug::SetEchoToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
