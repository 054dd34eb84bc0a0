// The byte level of the save streams: the one place that decides byte order (little-endian) and
// the form of a length prefix (a 7-bit variable-length unsigned count, low bits first). The
// reader checks the bytes left before every read and never allocates more than the input holds;
// a short or malformed input raises NrbfError with the offset and what was being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Save {

class NrbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteWriter {
 public:
  ByteWriter() = default;
  // Goes on after `start`.
  explicit ByteWriter(std::vector<std::uint8_t> start) : bytes_(std::move(start)) {}
  // Goes on after a copy of `start`, with room for `more` bytes before it grows again.
  ByteWriter(const std::vector<std::uint8_t>& start, std::size_t more) {
    bytes_.reserve(start.size() + more);
    bytes_.assign(start.begin(), start.end());
  }
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void Int32(std::int32_t v);
  void LengthPrefixedString(std::string_view text);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // `what` names the item for the error message ("member count", "class name", ...).
  std::uint8_t U8(std::string_view what);
  std::int32_t Int32(std::string_view what);
  std::string LengthPrefixedString(std::string_view what);
  // Skips n bytes of a value the caller does not keep.
  void Skip(std::size_t n, std::string_view what);

  std::size_t Offset() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  void Need(std::size_t n, std::string_view what) const;

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace Save
