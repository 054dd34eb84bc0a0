// Whole-file writes that survive a crash or a full disk, and bounded whole-file reads, for the
// save store. Failures come back as a reason naming the path; nothing here logs or throws.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/PersistentData.h"

namespace Save {

// Writes `bytes` to a new temporary file beside `path`, flushes it to the disk, renames it over
// `path` and flushes the folder, so that `path` holds either its old bytes or the new ones, never
// a part, and the new ones survive a power cut once this returns. The temporary file has a name
// no other writer uses ("<path>.tmp.<pid>.<n>") and is created exclusively, never through a link
// that may lie in the way. The folder is held open for the session (engine::PersistentData::
// HoldFolder) and the file made and renamed relative to it; a folder found gone in the middle
// is looked up again once. With IfMissing::Make a missing folder is made first. On failure the
// temporary file is removed and `path` is untouched. Returns the empty text on success.
std::string WriteFileAtomically(
    const std::string& path, std::span<const std::uint8_t> bytes,
    engine::PersistentData::IfMissing folder = engine::PersistentData::IfMissing::Fail);

// One file of WriteFilesAtomically: where, what, and on return why it was not written (empty when
// it was, durably).
struct FileWrite {
  std::string path;
  std::span<const std::uint8_t> bytes;
  std::string error;
};
// Writes several files, each as WriteFileAtomically writes one, with one flush per folder: the
// files of a folder (folders in the order of their first file) are made, flushed and renamed one
// after the other, and then the folder is flushed once. Every file holds its old bytes or its new
// ones at every moment, and those without an error survive a power cut once this returns. A file
// that fails leaves the others to go on; a failed flush of a folder fails every file renamed in it.
void WriteFilesAtomically(std::span<FileWrite> files, engine::PersistentData::IfMissing folder =
                                                          engine::PersistentData::IfMissing::Fail);

// Whether `name` (a file name without folder) is a temporary file that WriteFileAtomically leaves
// behind when the process dies before the rename ("<file>.tmp", "<file>.tmp.<pid>.<n>").
bool IsTemporaryName(const std::string& name);

// Save files are a few hundred bytes; anything this large is not one, and is refused before it is
// read into memory.
constexpr std::uintmax_t kMaxStoredFileSize = 1 << 20;

struct FileBytes {
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string error;  // set exactly when bytes is empty
  // Why the read failed: ENOENT or ENOTDIR when nothing is there, another errno when the file or
  // a folder above it cannot be read, 0 when it was read and is too large to be a save file.
  int errorNumber = 0;
};
FileBytes ReadWholeFile(const std::string& path);

}  // namespace Save
