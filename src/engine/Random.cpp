// The engine's random numbers. The generator is the standard's mt19937_64, whose output the
// standard fixes; the mapping of its output to a range or a float is our own, because the standard
// library's distributions are each library's own choice (the desktop's libstdc++ and the browser's
// libc++ draw different numbers from the same generator). The mapping is the one libstdc++ uses,
// so a seed gives the numbers it gave before this file had its own, on every platform: a range
// through Lemire's multiply-and-reject on the 128-bit product, a float as the 64-bit draw rounded
// to float and scaled by 2^-64.
#include "engine/Random.h"

#include <cmath>
#include <random>

#include "engine/Context.h"

namespace engine::Random {
namespace {
std::mt19937_64& Generator() {
  return Context::Current().random;
}

struct Product {
  std::uint64_t high, low;
};

// The full 128-bit product of two 64-bit numbers, without a compiler's 128-bit type.
Product Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highHigh = aHigh * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xffffffffu)};
}
}  // namespace

std::uint64_t Below(std::mt19937_64& generator, std::uint64_t bound) {
  Product product = Multiply(generator(), bound);
  if (product.low < bound) {
    const std::uint64_t threshold = (0 - bound) % bound;
    while (product.low < threshold) product = Multiply(generator(), bound);
  }
  return product.high;
}

float Canonical(std::mt19937_64& generator) {
  const float value = static_cast<float>(generator()) / 18446744073709551616.0f;
  return value >= 1.0f ? std::nextafter(1.0f, 0.0f) : value;
}

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                        static_cast<std::int64_t>(minInclusive));
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(Below(Generator(), span)));
}

float Value() {
  return Canonical(Generator());
}

void Seed(std::uint64_t seed) {
  Generator().seed(seed);
}

}  // namespace engine::Random
