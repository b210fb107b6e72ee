// Rendering one 540x960 frame of 500 sprites and 50 labelled sprites
// through the render system (collect, sort, draw). The argument is the
// percentage of sprites that are rotated (drawn through the filtered path):
// 0 is the floor of the others.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ProceduralSprite.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ResampleCache.h"
#include "engine/render/SpriteRenderer.h"

#include "Spread.h"

using namespace engine;

// `keep`: with the resample cache, which draws a frame that does not change
// from the colours filtered for the frame before.
static void RenderFrame(benchmark::State& state, bool keep) {
  Debug::SetEchoToStderr(false);
  detail::SetResampleCacheEnabled(keep);
  detail::ClearResampleCache();
  Screen::SetResolution(540, 960);
  auto world = std::make_unique<World>();
  auto* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 4.8f;  // 100 px per unit
  using S = ShapeSpec::Shape;
  const S shapes[] = {S::Circle, S::RoundedRect, S::Star, S::Heart, S::Triangle};
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (int i = 0; i < 5; ++i) {
    ShapeSpec s;
    s.shape = shapes[i];
    s.width = s.height = 40 + 12 * i;
    s.color = Color(0.2f * i, 0.6f, 1 - 0.2f * i, 1);
    s.outlineWidth = 2;
    sprites.push_back(MakeProceduralSprite(s));
  }
  std::vector<std::shared_ptr<Sprite>> labels;
  for (int i = 0; i < 50; ++i) {
    ShapeSpec s;
    s.shape = S::RoundedRect;
    s.width = 120;
    s.height = 40;
    s.color = Color(0.95f, 0.9f, 0.7f, 1);
    s.label = "Label " + std::to_string(i);
    labels.push_back(MakeProceduralSprite(s));
  }
  uint32_t seed = 12345;
  auto rnd = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / static_cast<float>(1 << 24);
  };
  for (int i = 0; i < 500; ++i) {
    auto* go = GameObject::Create("S");
    go->transform()->SetPosition({(rnd() - 0.5f) * 5.4f, (rnd() - 0.5f) * 9.6f, 0});
    if (i % 100 < state.range(0)) go->transform()->SetLocalEulerAngles({0, 0, 1 + rnd() * 358});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprites[static_cast<size_t>(i) % sprites.size()];
    sr->sortingOrder = static_cast<int>(rnd() * 20);
    sr->color = Color(1, 1, 1, i % 3 == 0 ? 0.7f : 1.f);
  }
  for (int i = 0; i < 50; ++i) {
    auto* go = GameObject::Create("L");
    go->transform()->SetPosition({(rnd() - 0.5f) * 4.5f, (rnd() - 0.5f) * 9.f, 0});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = labels[static_cast<size_t>(i)];
    sr->sortingOrder = 30;
  }
  auto& rs = world->GetSystem<RenderSystem>();
  Texture2D frame(540, 960);
  for (auto _ : state) {
    rs.RenderCamera(Camera::main(), frame, true);
    benchmark::DoNotOptimize(frame.pixels().data());
  }
  detail::SetResampleCacheEnabled(true);
}
// Every draw filtered afresh.
static void BM_RenderFrame(benchmark::State& state) { RenderFrame(state, false); }
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(10)->Arg(25)->Unit(benchmark::kMillisecond);
// The same unchanging frame with the resample cache.
static void BM_RenderFrameKept(benchmark::State& state) { RenderFrame(state, true); }
BENCHMARK(BM_RenderFrameKept)->Arg(25)->Unit(benchmark::kMillisecond);

// One 64x64 procedural sprite drawn into a 256x256 target: the argument is
// the rotation in degrees (0 copies texels, others filter). Items are the
// pixels each draw writes, so items per second compare the cost of a pixel
// of a rotated sprite with one of an unrotated sprite.
// The resample cache is off: every draw filters.
// The 64x64 outlined shape the sprite benchmarks draw.
std::shared_ptr<Sprite> BenchShape(ShapeSpec::Shape shape) {
  ShapeSpec s;
  s.shape = shape;
  s.width = s.height = 64;
  s.color = Color(0.3f, 0.6f, 0.9f, 1);
  s.outlineWidth = 2;
  return MakeProceduralSprite(s);
}

void DrawOneSprite(benchmark::State& state, ShapeSpec::Shape shape, Color tint) {
  Debug::SetEchoToStderr(false);
  detail::SetResampleCacheEnabled(false);
  auto sprite = BenchShape(shape);
  Texture2D target(256, 256, Color32(20, 20, 20, 255));
  RenderContext ctx(target);
  Matrix2D m = Matrix2D::TRS({128.3f, 127.6f}, static_cast<float>(state.range(0)), {1, 1});
  Rect local{-32, -32, 64, 64};
  DrawOptions opt;
  opt.tint = tint;
  for (auto _ : state) {
    ctx.DrawSprite(*sprite, m, local, opt);
    benchmark::DoNotOptimize(target.pixels().data());
  }
  state.counters["pixels"] = static_cast<double>(ctx.pixelsDrawn()) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(ctx.pixelsDrawn()));
  detail::SetResampleCacheEnabled(true);
}

// A rounded square: opaque but for its anti-aliased rim.
static void BM_DrawSprite(benchmark::State& state) {
  DrawOneSprite(state, ShapeSpec::Shape::RoundedRect, Color::white());
}
BENCHMARK(BM_DrawSprite)->Arg(0)->Arg(30);

// A star at 70% alpha: a long soft rim, every pixel blended.
static void BM_DrawSpriteSoft(benchmark::State& state) {
  DrawOneSprite(state, ShapeSpec::Shape::Star, Color(1, 1, 1, 0.7f));
}
BENCHMARK(BM_DrawSpriteSoft)->Arg(0)->Arg(30);

// BM_DrawSprite/30 against BM_DrawSprite/0 in one process: each iteration
// makes 50 draws of the rounded square turned by 30 degrees, then 50 of it
// unturned, and "ratio" is the cost of a turned pixel over an unturned one
// in that round. On a machine whose speed swings between runs it is steadier
// than the two benchmarks run apart. The time reported is the turned draw's.
static void BM_DrawSprite_Paired(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  detail::SetResampleCacheEnabled(false);
  auto sprite = BenchShape(ShapeSpec::Shape::RoundedRect);
  Texture2D target(256, 256, Color32(20, 20, 20, 255));
  RenderContext ctx(target);
  const Rect local{-32, -32, 64, 64};
  const Matrix2D turned = Matrix2D::TRS({128.3f, 127.6f}, 30, {1, 1});
  const Matrix2D plain = Matrix2D::TRS({128.3f, 127.6f}, 0, {1, 1});
  constexpr int kDraws = 50;
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios;
  for (auto _ : state) {
    const uint64_t p0 = ctx.pixelsDrawn();
    const auto a = Clock::now();
    for (int i = 0; i < kDraws; ++i) ctx.DrawSprite(*sprite, turned, local, {});
    const auto b = Clock::now();
    const uint64_t p1 = ctx.pixelsDrawn();
    for (int i = 0; i < kDraws; ++i) ctx.DrawSprite(*sprite, plain, local, {});
    const auto c = Clock::now();
    const uint64_t p2 = ctx.pixelsDrawn();
    benchmark::DoNotOptimize(target.pixels().data());
    const double turnedTime = std::chrono::duration<double>(b - a).count();
    const double plainTime = std::chrono::duration<double>(c - b).count();
    ratios.push_back((turnedTime / static_cast<double>(p1 - p0)) / (plainTime / static_cast<double>(p2 - p1)));
    state.SetIterationTime(turnedTime / kDraws);
  }
  ReportSpread(state, ratios, "ratio");
  detail::SetResampleCacheEnabled(true);
}
BENCHMARK(BM_DrawSprite_Paired)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Clearing the 540x960 frame, and its floor: a plain word fill of as many
// pixels.
static void BM_FrameClear(benchmark::State& state) {
  Texture2D frame(540, 960);
  RenderContext ctx(frame);
  for (auto _ : state) {
    ctx.Clear(Color(0.1f, 0.2f, 0.3f, 1));
    benchmark::DoNotOptimize(frame.pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameClear)->Unit(benchmark::kMicrosecond);

static void BM_FrameClear_Bare(benchmark::State& state) {
  std::vector<uint32_t> words(540 * 960);
  const uint32_t value = 0xff4d331au;
  for (auto _ : state) {
    std::fill(words.begin(), words.end(), value);
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameClear_Bare)->Unit(benchmark::kMicrosecond);

