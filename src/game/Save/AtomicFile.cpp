// Crash-safe writes and bounded reads of save files (see AtomicFile.h). Plain POSIX calls: the
// order open, write, fdatasync, close, rename, fsync(folder) is what makes the replacement atomic
// and durable; a stream library would hide the flush. fdatasync is enough for the file: it
// carries the data and the size, which is all a reader needs; the folder's entry needs the fsync.
#include "Save/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>

#include "engine/PersistentData.h"

namespace Save {
namespace {
constexpr const char* kTempSuffix = ".tmp";
constexpr mode_t kFileMode = 0644;
// Names tried before giving up when others are taken (by files left from earlier runs).
constexpr int kTempNameAttempts = 1000;

using engine::PersistentData::BeforeCall;

std::string Reason(const std::string& what, const std::string& path, int err) {
  return "cannot " + what + " " + path + ": " + std::strerror(err);
}

std::string WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    BeforeCall("write", path);
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Reason("write", path, errno);
    if (n == 0) return "cannot write " + path + ": no progress";
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// A new temporary file beside path, made with O_EXCL (and O_NOFOLLOW, so that a link planted
// under the name is refused rather than followed); -1 with error set when none could be made.
int CreateTemporary(const std::string& path, std::string& temp, std::string& error) {
  static unsigned serial = 0;
  const std::string stem = path + kTempSuffix + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    temp = stem + std::to_string(++serial);
    BeforeCall("open", temp);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = Reason("create", temp, errno);
      return -1;
    }
  }
  error = "cannot create a temporary file beside " + path + ": every name tried is taken";
  return -1;
}
}  // namespace

std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string temp, error;
  int fd = CreateTemporary(path, temp, error);
  if (fd < 0) return error;
  error = WriteAll(fd, bytes, temp);
  if (error.empty()) {
    BeforeCall("fdatasync", temp);
    if (::fdatasync(fd) != 0) error = Reason("flush", temp, errno);
  }
  BeforeCall("close", temp);
  if (::close(fd) != 0 && error.empty()) error = Reason("close", temp, errno);
  if (error.empty()) {
    BeforeCall("rename", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0)
      error = Reason("move " + temp + " over", path, errno);
  }
  if (!error.empty()) {
    BeforeCall("unlink", temp);
    ::unlink(temp.c_str());
    return error;
  }
  return engine::PersistentData::SyncFolder(engine::PersistentData::ParentOf(path));
}

bool IsTemporaryName(const std::string& name) {
  static const std::regex pattern(R"(.+\.tmp(\.[0-9]+\.[0-9]+)?)");
  return std::regex_match(name, pattern);
}

FileBytes ReadWholeFile(const std::string& path) {
  FileBytes out;
  auto fail = [&](const std::string& what, int err) {
    out.error = Reason(what, path, err);
    out.errorNumber = err;
    return std::move(out);
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("read", errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return fail("read", err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("read", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  }
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (size > kMaxStoredFileSize) {
    ::close(fd);
    out.error = path + " is " + std::to_string(size) + " bytes, far larger than any save file";
    return out;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return fail("read", err);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace Save
