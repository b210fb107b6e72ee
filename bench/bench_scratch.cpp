// One stroke segment of a 32 px brush on a 512 x 512 scratch cover, with
// the erased-share update and read: the per-frame cost of rubbing a card.
// The segment is 20 to 26 px long (a fast finger at 60 frames a second); the
// brush wanders over the whole cover, erasing and restoring in turns so the
// cover never runs out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/render/Texture.h"
#include "mechanics/ScratchCard.h"

static void BM_ScratchSegment(benchmark::State& state) {
  auto cover = std::make_shared<engine::Texture2D>(512, 512, engine::Color32{180, 180, 180, 255});
  game::ScratchMask mask;
  mask.Init(cover, false);
  float t = 0, share = 0;
  bool erase = true;
  int n = 0;
  for (auto _ : state) {
    float x0 = 256 + 200 * std::cos(t), y0 = 256 + 200 * std::sin(1.3f * t);
    t += 0.1f;
    float x1 = 256 + 200 * std::cos(t), y1 = 256 + 200 * std::sin(1.3f * t);
    mask.StampSegment(x0, y0, x1, y1, 16, 16, erase);
    share = mask.ErasedShare();
    benchmark::DoNotOptimize(share);
    if (++n % 2000 == 0) erase = !erase;
  }
  state.counters["share"] = share;
}
BENCHMARK(BM_ScratchSegment)->Unit(benchmark::kMicrosecond);

