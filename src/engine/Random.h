// The engine's random numbers: one seedable generator for the whole game, so that a test or the
// simulator can replay a run. Main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace engine::Random {

// A uniform integer in the half-open range [minInclusive, maxExclusive); minInclusive when the
// range is empty.
int Range(int minInclusive, int maxExclusive);
// A uniform float in [0, 1).
float Value();
void Seed(std::uint64_t seed);

// Seeds afresh from the system's entropy, as a new process starts (the reset between sessions).
void Reset();

// The mappings behind Range and Value, for any generator: a uniform integer in [0, bound) for
// bound >= 1, and a uniform float in [0, 1). They give the same numbers on every platform.
std::uint64_t Below(std::mt19937_64& generator, std::uint64_t bound);
float Canonical(std::mt19937_64& generator);

}  // namespace engine::Random
