// Whole-file writes that survive a crash or a full disk, and bounded whole-file reads, for the
// save store. Failures come back as a reason naming the path; nothing here logs or throws.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Save {

// Writes `bytes` to path + ".tmp", flushes it to the disk, renames it over `path` and flushes the
// folder, so that `path` holds either its old bytes or the new ones, never a part. On failure the
// temporary file is removed and `path` is untouched. Returns the empty text on success.
std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Save files are a few hundred bytes; anything this large is not one, and is refused before it is
// read into memory.
constexpr std::uintmax_t kMaxStoredFileSize = 1 << 20;

struct FileBytes {
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string error;  // set exactly when bytes is empty
};
FileBytes ReadWholeFile(const std::string& path);

}  // namespace Save
