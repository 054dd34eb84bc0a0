// Byte order, length prefixes and bounds checks of the save streams (see NrbfBytes.h).
#include "Save/NrbfBytes.h"

namespace Save {
namespace {
// A length prefix has at most five 7-bit groups; the fifth may carry only the top bits of a
// non-negative int32.
constexpr int kMaxPrefixBytes = 5;
// Four groups of 7 bits fill bits 0 to 27, so the fifth may add only bits 28 to 30, for a maximum
// of 0x7FFFFFFF.
constexpr std::uint8_t kMaxLastGroup = 0x07;
}  // namespace

void ByteWriter::Int32(std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void ByteWriter::LengthPrefixedString(std::string_view text) {
  auto n = static_cast<std::uint32_t>(text.size());
  // Each byte but the last has its high bit set to say that more follow: 300 is written as AC 02,
  // and 0 as a single 00.
  while (n >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(n | 0x80));
    n >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(n));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ByteReader::Fail(const std::string& message) const {
  throw NrbfError("at byte " + std::to_string(pos_) + ": " + message);
}

void ByteReader::Need(std::size_t n, std::string_view what) const {
  // Comparing with the bytes left, not adding n to pos_, keeps a huge n from wrapping around.
  if (Remaining() < n)
    Fail("the stream ends inside the " + std::string(what) + " (" + std::to_string(n) +
         " bytes needed, " + std::to_string(Remaining()) + " left)");
}

std::uint8_t ByteReader::U8(std::string_view what) {
  Need(1, what);
  return bytes_[pos_++];
}

std::int32_t ByteReader::Int32(std::string_view what) {
  Need(4, what);
  std::uint32_t u = 0;
  // Widening before the shift keeps a high byte of 0x80 or more out of a signed int's sign bit.
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return static_cast<std::int32_t>(u);
}

std::string ByteReader::LengthPrefixedString(std::string_view what) {
  std::uint32_t length = 0;
  for (int i = 0;; ++i) {
    std::uint8_t b = U8(what);
    // This also refuses a fifth byte with the continuation bit set, so the loop ends by then and
    // the shift never exceeds 28.
    if (i == kMaxPrefixBytes - 1 && b > kMaxLastGroup)
      Fail("the length prefix of the " + std::string(what) + " is too large");
    length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  // The length comes from the input, so it is checked before the string is allocated.
  Need(length, what);
  std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  pos_ += length;
  return text;
}

void ByteReader::Skip(std::size_t n, std::string_view what) {
  Need(n, what);
  pos_ += n;
}

}  // namespace Save
