#pragma once
// Counters of a measure taken once per round of a paired benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// The median over the rounds of `v` and its 90th percentile, as the
// counters "<name>_median" and "<name>_p90".
inline void ReportSpread(benchmark::State& state, std::vector<double> v, const std::string& name) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  state.counters[name + "_median"] = v[v.size() / 2];
  state.counters[name + "_p90"] = v[v.size() * 9 / 10];
}

// A paired benchmark's loop: each iteration runs `measured` `frames` times,
// then `bare` as many times, and reports the time of one `measured` frame.
// The spread of their ratio over the rounds goes out as "ratio".
template <typename Measured, typename Bare>
void RunPairedRounds(benchmark::State& state, int frames, Measured&& measured, Bare&& bare) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (int f = 0; f < frames; ++f) measured();
    const auto b = Clock::now();
    for (int f = 0; f < frames; ++f) {
      bare();
      benchmark::ClobberMemory();
    }
    const auto c = Clock::now();
    const double time = std::chrono::duration<double>(b - a).count();
    ratios.push_back(time / std::chrono::duration<double>(c - b).count());
    state.SetIterationTime(time / frames);
  }
  ReportSpread(state, ratios, "ratio");
}
