// The engine's random integers: one seedable generator for the whole game, so that a test or the
// simulator can replay a run. Main thread only.
#pragma once

#include <cstdint>

namespace engine::Random {

// A uniform integer in the half-open range [minInclusive, maxExclusive); minInclusive when the
// range is empty.
int Range(int minInclusive, int maxExclusive);
// A uniform float in [0, 1).
float Value();
void Seed(std::uint64_t seed);
// Seeds afresh from the system's entropy, as a new process starts (the reset between sessions).
void Reset();

}  // namespace engine::Random
