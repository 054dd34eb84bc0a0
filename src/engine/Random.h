// The engine's random numbers: one seedable generator for the whole session (engine/Context.h),
// so that a test or the simulator can replay a run; a new session starts from the system's
// entropy unless it is seeded. Main thread only; needs a live engine::Context.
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

// The mappings behind Range and Value, for any generator: a uniform integer in [0, bound) for
// bound >= 1, and a uniform float in [0, 1). They give the same numbers on every platform.
std::uint64_t Below(std::mt19937_64& generator, std::uint64_t bound);
float Canonical(std::mt19937_64& generator);

}  // namespace engine::Random
