// Header reading for WAV (RIFF chunks "fmt " and "data") and Ogg Vorbis (the identification
// packet on the first page, the granule position of the stream's last page).
#include "audio/ClipInfo.h"

#include <cstring>
#include <vector>

#include "engine/RegularFile.h"

namespace audio {
namespace {

// Works out a sound's rate, channels and length in frames from its bytes, decoding no samples. The
// file overload of ReadClipInfo reads the bytes and passes them to the span overload, which picks
// ReadWav or ReadOgg by the leading tag. ReadWav walks the chunks forwards, while ReadOgg takes
// the format from the start and searches backwards for the length. Failures come back as nullopt
// with a reason in error.
std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// All 64 bits set come out as -1, which ReadOgg depends on to pass over a page.
std::int64_t Le64(const unsigned char* p) {
  std::uint64_t lo = Le32(p), hi = Le32(p + 4);
  return static_cast<std::int64_t>(lo | (hi << 32));
}

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

std::optional<ClipInfo> ReadWav(std::span<const unsigned char> b, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAVE file";
    return std::nullopt;
  }
  std::optional<ClipInfo> info;
  std::uint16_t blockAlign = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const unsigned char* chunk = b.data() + at;
    std::uint32_t size = Le32(chunk + 4);
    std::size_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // A cut-off "fmt " chunk leaves the loop for the general error at the end, before any field
      // is read past the buffer.
      if (size < 16 || body + 16 > b.size()) break;
      std::uint16_t format = Le16(b.data() + body);
      if (format != kWavePcm && format != kWaveFloat && format != kWaveExtensible) {
        error = "WAVE sample format " + std::to_string(format) + " is not PCM or float";
        return std::nullopt;
      }
      info.emplace();
      info->channels = Le16(b.data() + body + 2);
      info->sampleRate = static_cast<int>(Le32(b.data() + body + 4));
      blockAlign = Le16(b.data() + body + 12);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The frame count below divides by blockAlign, so "fmt " must have come first and given a
      // nonzero one.
      if (!info || blockAlign == 0 || info->channels == 0 || info->sampleRate <= 0) {
        error = "WAVE data comes before a valid \"fmt \" chunk";
        return std::nullopt;
      }
      // A truncated file still plays what it holds.
      std::size_t held = std::min<std::size_t>(size, b.size() - body);
      // blockAlign is the bytes of one frame over all channels: 4000 bytes held at 4 a frame make
      // 1000 frames.
      info->frames = static_cast<std::int64_t>(held / blockAlign);
      return info;
    }
    // Chunks start on even offsets, and size leaves out the pad byte: a 5-byte body at 20 puts the
    // next chunk at 26.
    at = body + size + (size & 1);
  }
  error = "WAVE file has no \"fmt \" and \"data\" chunks";
  return std::nullopt;
}

constexpr std::size_t kOggPageHeader = 27;

std::optional<ClipInfo> ReadOgg(std::span<const unsigned char> b, std::string& error) {
  if (b.size() < kOggPageHeader + 1) {
    error = "Ogg file is truncated";
    return std::nullopt;
  }
  std::uint32_t serial = Le32(b.data() + 14);
  std::size_t segments = b[26];
  // The segment table, one byte per segment, sits between the fixed header and the packet: with
  // one segment the packet starts at 28.
  std::size_t packet = kOggPageHeader + segments;
  // Identification header: type 1, "vorbis", version, channels, rate.
  if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6)) {
    error = "Ogg stream is not Vorbis";
    return std::nullopt;
  }
  ClipInfo info;
  info.channels = b[packet + 11];
  info.sampleRate = static_cast<int>(Le32(b.data() + packet + 12));
  if (info.channels == 0 || info.sampleRate <= 0) {
    error = "Vorbis header gives no channels or no sample rate";
    return std::nullopt;
  }
  // The last page of this stream that ends a packet holds the stream's length in frames.
  for (std::size_t at = b.size() - kOggPageHeader; at > 0; --at) {
    const unsigned char* page = b.data() + at;
    // Going backwards makes the first match the latest page; the serial keeps out pages of other
    // streams in the same file.
    if (std::memcmp(page, "OggS", 4) != 0 || Le32(page + 14) != serial) continue;
    std::int64_t granule = Le64(page + 6);
    // A granule position of -1 means no packet ends on this page, so an earlier one must give the
    // length.
    if (granule < 0) continue;
    info.frames = granule;
    return info;
  }
  error = "Ogg stream has no page with a length";
  return std::nullopt;
}

}  // namespace

// Only the content decides: a WAV file named .ogg is still read as WAV.
std::optional<ClipInfo> ReadClipInfo(std::span<const unsigned char> bytes, std::string& error) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return ReadWav(bytes, error);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadOgg(bytes, error);
  error = "not a WAV or Ogg Vorbis file";
  return std::nullopt;
}

std::optional<ClipInfo> ReadClipInfo(const std::filesystem::path& file, std::string& error) {
  engine::FileRead read = engine::ReadRegularFile(file);
  if (!read.error.empty()) {
    error = read.error;
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(read.bytes.begin(), read.bytes.end());
  auto info = ReadClipInfo(bytes, error);
  if (!info) error = file.string() + ": " + error;
  return info;
}

}  // namespace audio
