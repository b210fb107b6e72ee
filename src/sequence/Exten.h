#pragma once
// Sequence helpers for level components.
#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace game {

struct Exten {
  // The elements in a random order: each gets a random non-negative key
  // from `rng` and they are ordered by key (equal keys keep their order).
  template <typename T, typename Rng>
  static std::vector<T> Shuffle(const std::vector<T>& sequence, Rng& rng) {
    std::uniform_int_distribution<int32_t> key(0, INT32_MAX);
    std::vector<std::pair<int32_t, size_t>> keyed;
    keyed.reserve(sequence.size());
    for (size_t i = 0; i < sequence.size(); ++i) keyed.emplace_back(key(rng), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(sequence.size());
    for (auto& [k, i] : keyed) out.push_back(sequence[i]);
    return out;
  }
  // The same with a fresh, unrepeatable seed at each call.
  template <typename T>
  static std::vector<T> Shuffle(const std::vector<T>& sequence) {
    std::mt19937 rng(std::random_device{}());
    return Shuffle(sequence, rng);
  }
};

}  // namespace game
