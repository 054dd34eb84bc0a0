// Pitch by resampling: length and interpolated values.
#include "audio/Resample.h"

#include <gtest/gtest.h>

namespace {

// Interleaved samples whose value tells where they came from: frame 3 of a stereo ramp is 30, 31.
// Frame counts must stay small enough for f * 10 + c to fit 16 bits.
std::vector<std::int16_t> Ramp(int frames, int channels) {
  std::vector<std::int16_t> out;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(f * 10 + c));
  return out;
}

TEST(ResamplePitch, LengthFollowsThePitch) {
  struct {
    double pitch;
    std::size_t frames;
  } cases[] = {{1.0, 100}, {2.0, 50}, {0.5, 200}, {1.5, 66}, {1000.0, 1}};
  // The length is rounded down, 100 / 1.5 giving 66, but does not fall below one frame: at pitch
  // 1000 the quotient is 0.1 and one frame remains.
  for (const auto& c : cases)
    EXPECT_EQ(audio::ResamplePitch(Ramp(100, 2), 2, c.pitch).size(), c.frames * 2)
        << "pitch " << c.pitch;
}

TEST(ResamplePitch, InterpolatesEachChannelOnItsOwn) {
  auto out = audio::ResamplePitch(Ramp(10, 2), 2, 0.5);
  // Frame 3 of the output sits at input frame 1.5: halfway between 10/11 and 20/21.
  EXPECT_EQ(out[3 * 2], 15);
  EXPECT_EQ(out[3 * 2 + 1], 16);
  auto fast = audio::ResamplePitch(Ramp(10, 1), 1, 2.0);
  EXPECT_EQ(fast, (std::vector<std::int16_t>{0, 20, 40, 60, 80}));
}

TEST(ResamplePitch, NothingInNothingOut) {
  EXPECT_TRUE(audio::ResamplePitch({}, 2, 1.5).empty());
  // A pitch of 0 has no finite length, so it gives an empty result.
  EXPECT_TRUE(audio::ResamplePitch(Ramp(4, 1), 1, 0.0).empty());
}

}  // namespace
