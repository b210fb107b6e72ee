#pragma once
// Seedable random numbers; one shared generator, as the game expects.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  // Reseeds the shared generator: the same seed gives the same numbers.
  static void InitState(uint32_t seed);
  static float value();                         // [0, 1]
  // A float between the two bounds (given in either order), both included.
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);  // max excluded, min when empty
  // The shared generator itself.
  static std::mt19937& Generator();
};

}  // namespace engine
