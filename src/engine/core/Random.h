#pragma once
// Seedable random numbers; one shared generator, as the game expects.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  static float value();                         // [0, 1]
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);  // max excluded, min when empty
  static std::mt19937& Generator();
};

}  // namespace engine
