// Linear-interpolation resampling for pitch (see Resample.h).
#include "audio/Resample.h"

#include <cmath>

namespace audio {

// Walks the output frames, reading the input at f * pitch and blending the two frames around that
// point: 5 frames at pitch 2 give 2, taken from positions 0 and 2.
std::vector<std::int16_t> ResamplePitch(std::span<const std::int16_t> in, int channels,
                                        double pitch) {
  const std::size_t ch = static_cast<std::size_t>(channels);
  const std::size_t frames = ch ? in.size() / ch : 0;
  if (frames == 0 || pitch <= 0) return {};
  std::size_t outFrames = static_cast<std::size_t>(std::floor(frames / pitch));
  if (outFrames == 0) outFrames = 1;
  std::vector<std::int16_t> out(outFrames * ch);
  for (std::size_t f = 0; f < outFrames; ++f) {
    double at = f * pitch;
    std::size_t i = static_cast<std::size_t>(at);
    if (i >= frames) i = frames - 1;
    // The last frame has no successor and blends with itself, so slowed sound ends by holding it.
    std::size_t j = i + 1 < frames ? i + 1 : i;
    double t = at - static_cast<double>(i);
    for (std::size_t c = 0; c < ch; ++c) {
      double a = in[i * ch + c], b = in[j * ch + c];
      out[f * ch + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
    }
  }
  return out;
}

}  // namespace audio
