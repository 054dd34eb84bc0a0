// Tiny WAV files for tests: a quiet 16-bit tone of a given length, written where a test needs it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio_test {

inline void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The bytes of a PCM WAV file: `frames` frames of a sine at 440 Hz.
inline std::string WavBytes(std::uint32_t frames, std::uint32_t rate = 8000,
                            std::uint16_t channels = 1, std::uint16_t format = 1) {
  const std::uint16_t bits = format == 3 ? 32 : 16;
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  std::string data;
  for (std::uint32_t f = 0; f < frames; ++f)
    for (std::uint16_t c = 0; c < channels; ++c) {
      double v = 0.2 * std::sin(2 * 3.14159265358979 * 440.0 * f / rate);
      if (format == 3) {
        float s = static_cast<float>(v);
        std::uint32_t raw;
        static_assert(sizeof raw == sizeof s);
        std::memcpy(&raw, &s, sizeof raw);
        PutLe(data, raw, 4);
      } else {
        PutLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)), 2);
      }
    }
  std::string out = "RIFF";
  PutLe(out, static_cast<std::uint32_t>(36 + data.size()), 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, format, 2);
  PutLe(out, channels, 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * blockAlign, 4);
  PutLe(out, blockAlign, 2);
  PutLe(out, bits, 2);
  out += "data";
  PutLe(out, static_cast<std::uint32_t>(data.size()), 4);
  return out + data;
}

// Writes a WAV of `seconds` at 8 kHz mono to file (folders made as needed).
inline void WriteWav(const std::filesystem::path& file, double seconds) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      << WavBytes(static_cast<std::uint32_t>(std::lround(seconds * 8000)));
}

}  // namespace audio_test
