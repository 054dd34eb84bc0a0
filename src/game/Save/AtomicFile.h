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

// What a writer keeps between writes of the same files, so that a file written again and again
// costs no new file each time (making and dropping a file is most of a save's cost): the
// descriptor of the file it wrote last, and a spare file beside it under a temporary name, which
// the next write fills, flushes and swaps into place with one atomic rename that exchanges the
// two names. The old bytes then wait in the spare for the write after. Only files this process
// made are written into again, never one that was there before it, and only while the file in
// place is still the one it put there and has no other link (each write checks that with one
// look at the name). Kept only under the data folder this process locked
// (engine::PersistentData::LockDataFolder), where nobody else writes, and only where the file
// system can exchange two names; elsewhere every write makes a new file. Whoever changes the
// stored files by other means, or may find them changed (a load, a removal), drops them first.
// Drop, and the end of the object, removes the spares; a forked child forgets its parent's
// without touching them, and a process killed leaves them to the next start's removal of
// temporary files (IsTemporaryName).
class SpareFiles {
 public:
  SpareFiles() = default;
  SpareFiles(const SpareFiles&) = delete;
  SpareFiles& operator=(const SpareFiles&) = delete;
  ~SpareFiles() { Drop(); }
  void Drop();

  // One written file: its folder's held descriptor (valid while HeldFoldersClosed() is `closed`),
  // the process that made it, the descriptor and identity of what it holds, and the spare's (-1
  // until its second write).
  struct Kept {
    std::string path;
    int dir = -1;
    std::uint64_t closed = 0;
    int owner = 0;
    std::uint64_t device = 0;
    int live = -1;
    std::uint64_t inode = 0;
    std::size_t liveSize = 0;
    int spare = -1;
    std::uint64_t spareInode = 0;
    std::string spareName;
    std::size_t spareSize = 0;
  };
  // For the writer (AtomicFile.cpp): what is kept for path in dir, or null; what no longer holds
  // (another process, a folder closed since) is forgotten on the way.
  Kept* Find(const std::string& path, int dir);
  void Add(Kept kept);
  void Forget(Kept& kept);

 private:
  std::vector<Kept> kept_;
};

// Writes several files, each as WriteFileAtomically writes one, with one flush per folder: the
// files of a folder (folders in the order of their first file) are made, flushed and renamed one
// after the other, and then the folder is flushed once. Every file holds its old bytes or its new
// ones at every moment, and those without an error survive a power cut once this returns. A file
// that fails leaves the others to go on; a failed flush of a folder fails every file renamed in it.
// With `spares`, files written again reuse what it keeps (see SpareFiles).
void WriteFilesAtomically(
    std::span<FileWrite> files,
    engine::PersistentData::IfMissing folder = engine::PersistentData::IfMissing::Fail,
    SpareFiles* spares = nullptr);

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
