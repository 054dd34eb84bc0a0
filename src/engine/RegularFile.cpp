// Whole-file reads of regular files only (see RegularFile.h). The kind is checked with fstat on
// the descriptor already open, so the file checked is the file read.
#include "engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

// ReadRegularFile never gets the symbolic link answer, because its open follows links and fstat
// then describes the target.
std::string FileKindName(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  FileRead out;
  // Takes the error number as an argument because close may change errno before this runs. Bytes
  // already read are dropped, so a failed read never hands back part of a file.
  auto fail = [&](int err) {
    out.error = "cannot read " + file.string() + ": " + std::strerror(err);
    out.errorNumber = err;
    out.bytes.clear();
    return out;
  };
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    out.error = file.string() + " is " + FileKindName(st.st_mode) + ", not a regular file";
    out.errorNumber = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return out;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came, so repeating it loses nothing.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return fail(err);
    }
    // The end is taken from read, not from the size fstat gave, so a file that grows meanwhile is
    // read to its actual end.
    if (n == 0) break;
    out.bytes.append(buffer, static_cast<std::size_t>(n));
    // Checked after appending, so a file of exactly maxBytes passes: with a limit of 10, 10 bytes
    // are accepted and 11 refused. At most one buffer beyond the limit is held before it is
    // dropped.
    if (out.bytes.size() > maxBytes) {
      ::close(fd);
      out.bytes.clear();
      out.error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      out.errorNumber = EFBIG;
      return out;
    }
  }
  ::close(fd);
  return out;
}

}  // namespace engine
