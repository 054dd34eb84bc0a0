// Pitch by resampling: interleaved 16-bit frames played back faster (pitch > 1, shorter and
// higher) or slower (pitch < 1), by linear interpolation between neighbouring frames. The SDL
// output plays a clip at a pitch other than 1 from such a copy of its samples.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace audio {

// in holds frames of `channels` interleaved samples; the result holds floor(frames / pitch)
// frames (at least one when in has any). pitch must be positive.
std::vector<std::int16_t> ResamplePitch(std::span<const std::int16_t> in, int channels,
                                        double pitch);

}  // namespace audio
