// The main of every benchmark program: registers the types of the layers it
// links (scenes, templates and saved fields are read through them), then
// runs the benchmarks named on the command line.
#include <benchmark/benchmark.h>

void RegisterLinkedLayers();  // generated per program

int main(int argc, char** argv) {
  RegisterLinkedLayers();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
