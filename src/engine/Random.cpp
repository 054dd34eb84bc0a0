#include "engine/Random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}
}  // namespace

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Generator());
}

float Value() {
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
}

void Seed(std::uint64_t seed) {
  Generator().seed(seed);
}

void Reset() {
  Generator().seed(std::random_device{}());
}

}  // namespace engine::Random
