// What a sound file says about itself, read from its header without decoding or an audio device:
// sample rate, channel count and length in frames. Both outputs use it, so the silent headless
// output knows how long every clip lasts. Understands PCM or float WAV and Ogg Vorbis.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace audio {

struct ClipInfo {
  int sampleRate = 0;
  int channels = 0;
  std::int64_t frames = 0;

  double LengthSeconds() const {
    return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
  }
};

// The header of a WAV or Ogg Vorbis file held in memory; error says what is wrong otherwise.
std::optional<ClipInfo> ReadClipInfo(std::span<const unsigned char> bytes, std::string& error);
// The same for a file; error names the file.
std::optional<ClipInfo> ReadClipInfo(const std::filesystem::path& file, std::string& error);

}  // namespace audio
