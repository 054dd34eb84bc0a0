// The configuration byte buffer: the raw bytes of a binary table resource, as DataMgr's binary
// loader hands them out. The tables themselves are built from JSON, so nothing in the game reads
// this form; the buffer only owns the bytes.
#pragma once

#include <utility>
#include <vector>

namespace Data {

class ByteBuf {
 public:
  explicit ByteBuf(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

}  // namespace Data
