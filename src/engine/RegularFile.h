// Whole-file reads for every layer that refuse anything but a regular file. A FIFO, socket,
// device or folder put where the game expects a file would otherwise block the read for ever or
// fail with a stream error that names no file; here it is refused at once with its path and kind.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileRead {
  std::string bytes;
  // Empty on success; otherwise names the file and what is wrong.
  std::string error;
  // The system's error number (ENOENT for a missing file, EISDIR for a folder, EINVAL for any
  // other kind that is not a regular file, EFBIG for a file past the limit), 0 on success.
  int errorNumber = 0;
};

// "a folder", "a FIFO", "a socket", ... for the kind of file in mode.
std::string FileKindName(mode_t mode);

// Opens file without blocking (so a FIFO with no writer returns at once), checks on the open
// descriptor that it is a regular file, and reads it whole, or stops once maxBytes are passed.
FileRead ReadRegularFile(const std::filesystem::path& file,
                         std::size_t maxBytes = static_cast<std::size_t>(-1));

}  // namespace engine
