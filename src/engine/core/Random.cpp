/*
 * Draws floats and integers from one generator, so each draw changes what later callers get.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937 g_Gen(12345u);
}
void Random::InitState(uint32_t seed) { g_Gen.seed(seed); }
std::mt19937& Random::Generator() { return g_Gen; }
float Random::value() { return std::uniform_real_distribution<float>(0.f, 1.f)(g_Gen); }
float Random::Range(float a, float b) {
  if (b < a) std::swap(a, b);
  if (a == b) return a;
  return std::uniform_real_distribution<float>(a, b)(g_Gen);
}
int Random::Range(int a, int b) {
  // Covers empty ranges before b - 1 is used; Range(0, 3) yields 0, 1 or 2.
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(g_Gen);
}
}  // namespace engine
