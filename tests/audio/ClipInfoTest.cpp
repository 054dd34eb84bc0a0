// Reading a clip's rate, channels and length from WAV and Ogg Vorbis headers.
#include "audio/ClipInfo.h"

#include <gtest/gtest.h>

#include "WavFixture.h"
#include "engine/Resources.h"

namespace {

// A view of the string's bytes without a copy, so the string must outlive its use. A temporary
// passed inside a call lasts until the end of that whole statement, which is long enough for
// ReadClipInfo.
std::span<const unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// One generated WAV and what the reader must find in it; seconds is frames divided by rate, as
// 2205 / 22050 = 0.1.
struct WavCase {
  const char* what;  // also the test's name
  std::uint32_t frames, rate;
  std::uint16_t channels, format;
  double seconds;
};
// GoogleTest finds this overload by its name and prints the case as its label instead of as raw
// bytes.
void PrintTo(const WavCase& c, std::ostream* os) {
  *os << c.what;
}

class ClipInfoWav : public ::testing::TestWithParam<WavCase> {};

TEST_P(ClipInfoWav, GivesRateChannelsAndLength) {
  const WavCase& c = GetParam();
  std::string error;
  auto info = audio::ReadClipInfo(
      Bytes(audio_test::WavBytes(c.frames, c.rate, c.channels, c.format)), error);
  ASSERT_TRUE(info) << c.what << ": " << error;
  EXPECT_EQ(info->sampleRate, static_cast<int>(c.rate)) << c.what;
  EXPECT_EQ(info->channels, c.channels) << c.what;
  EXPECT_EQ(info->frames, c.frames) << c.what;
  EXPECT_NEAR(info->LengthSeconds(), c.seconds, 1e-9) << c.what;
}

// The format numbers are those of the WAV header: 1 is PCM, 3 is float. A clip without frames is
// valid and has length 0. The labels become parts of test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Formats, ClipInfoWav,
                         ::testing::Values(WavCase{"MonoPcm", 4000, 8000, 1, 1, 0.5},
                                           WavCase{"StereoPcm", 44100, 44100, 2, 1, 1.0},
                                           WavCase{"Float", 2205, 22050, 1, 3, 0.1},
                                           WavCase{"Empty", 0, 8000, 1, 1, 0.0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ClipInfo, TruncatedWavCountsTheFramesItHolds) {
  std::string wav = audio_test::WavBytes(1000);
  // A frame of this mono clip takes 2 bytes, so 500 bytes are 250 frames. The reader must go by
  // the data present, or a player would run past its end.
  wav.resize(wav.size() - 500);  // 250 frames short, header still says 1000
  std::string error;
  auto info = audio::ReadClipInfo(Bytes(wav), error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->frames, 750);
}

// Each input gets past fewer or more of the checks, and the reason must say which one stopped it.
TEST(ClipInfo, RefusesWhatItCannotPlay) {
  std::string adpcm = audio_test::WavBytes(100, 8000, 1, 2);
  std::string noFmt = "RIFF";
  // The size counts what follows it: WAVE, the data tag, its length and the 4 bytes of data, 16 in
  // all. No fmt chunk comes before the data.
  audio_test::PutLe(noFmt, 16, 4);
  noFmt += "WAVEdata";
  audio_test::PutLe(noFmt, 4, 4);
  noFmt += "abcd";
  std::string ogg = "OggS";
  ogg.resize(200, '\0');
  // An Ogg page header takes 27 bytes, and its last byte, the segment count, is 0 here, so the
  // packet's bytes would start at 27.
  ogg.replace(27, 8, "OpusHead");
  struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"adpcm wav", adpcm, "not PCM or float"}, {"data before fmt", noFmt, "before a valid"},
      {"opus in ogg", ogg, "not Vorbis"},       {"text", "hello, not a sound", "not a WAV or Ogg"},
      {"nothing", "", "not a WAV or Ogg"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(audio::ReadClipInfo(Bytes(c.bytes), error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": got \"" << error << "\"";
  }
}

// An Ogg page with one packet (no CRC: the reader does not check it).
std::string OggPage(std::uint32_t serial, std::int64_t granule, const std::string& packet) {
  // Builds the 27-byte page header, a segment table of one byte and the packet. That byte is the
  // packet's length, so packets must stay under 255 bytes: 255 would mean that the packet goes on
  // in another segment.
  std::string page = "OggS";
  page.push_back('\0');  // version
  page.push_back('\0');  // header type
  // The 64-bit position goes out as two 32-bit halves, the low one first. For -1 both halves are
  // all ones.
  audio_test::PutLe(page, static_cast<std::uint32_t>(granule), 4);
  audio_test::PutLe(page, static_cast<std::uint32_t>(static_cast<std::uint64_t>(granule) >> 32), 4);
  audio_test::PutLe(page, serial, 4);
  audio_test::PutLe(page, 0, 4);  // sequence
  audio_test::PutLe(page, 0, 4);  // crc
  page.push_back('\1');
  page.push_back(static_cast<char>(packet.size()));
  return page + packet;
}

// The Vorbis identification packet: type and name in 7 bytes, version 0 in 4, one byte for the
// channels, then the rate at offset 12. The remaining fields up to 30 bytes stay zero.
std::string VorbisId(std::uint8_t channels, std::uint32_t rate) {
  std::string id = "\x01vorbis";
  audio_test::PutLe(id, 0, 4);
  id.push_back(static_cast<char>(channels));
  audio_test::PutLe(id, rate, 4);
  id.resize(30, '\0');
  return id;
}

// The last position of the stream is 44100, which at 22050 frames a second makes 2 seconds. The
// page with -1 is passed over, since it means that no packet ends there, and the last page has
// another serial number, so its 999999 must not count.
TEST(ClipInfo, OggVorbisLengthIsTheLastGranuleOfItsOwnStream) {
  const std::uint32_t serial = 77;
  std::string ogg = OggPage(serial, 0, VorbisId(2, 22050)) + OggPage(serial, 1000, "audio") +
                    OggPage(serial, 44100, "audio") +
                    OggPage(serial, -1, "continued packet, no length here") +
                    OggPage(serial + 1, 999999, "another stream");
  std::string error;
  auto info = audio::ReadClipInfo(Bytes(ogg), error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->sampleRate, 22050);
  EXPECT_EQ(info->frames, 44100);
  EXPECT_DOUBLE_EQ(info->LengthSeconds(), 2.0);
}

// Reads a real file through the overload that takes a path; the pages built above are much simpler
// than an encoder's output.
TEST(ClipInfo, ShippedMusicIsALongLoop) {
  std::string error;
  auto info = audio::ReadClipInfo(engine::Resources::DefaultRoot() / "Sound/BgMusic.ogg", error);
  ASSERT_TRUE(info) << error;
  EXPECT_GE(info->LengthSeconds(), 30.0);
}

// The path has to be in the message, since the caller gets no other hint of which file failed.
TEST(ClipInfo, MissingFileNamesIt) {
  std::string error;
  EXPECT_FALSE(audio::ReadClipInfo(std::filesystem::path("/nonexistent/Thing.ogg"), error));
  EXPECT_NE(error.find("/nonexistent/Thing.ogg"), std::string::npos) << error;
}

}  // namespace
