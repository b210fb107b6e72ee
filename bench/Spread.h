#pragma once
// Counters of a measure taken once per round of a paired benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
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
