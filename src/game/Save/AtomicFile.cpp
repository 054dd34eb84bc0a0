// Crash-safe writes and bounded reads of save files (see AtomicFile.h). Plain POSIX calls: the
// order open, write, fsync, close, rename, fsync(folder) is what makes the replacement atomic and
// durable; a stream library would hide the fsync.
#include "Save/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Save {
namespace {
constexpr const char* kTempSuffix = ".tmp";
constexpr mode_t kFileMode = 0644;

std::string Reason(const std::string& what, const std::string& path, int err) {
  return "cannot " + what + " " + path + ": " + std::strerror(err);
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

std::string WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Reason("write", path, errno);
    if (n == 0) return "cannot write " + path + ": no progress";
    done += static_cast<std::size_t>(n);
  }
  return {};
}

std::string SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Reason("open the folder", folder, errno);
  std::string error;
  if (::fsync(fd) != 0) error = Reason("flush the folder", folder, errno);
  ::close(fd);
  return error;
}
}  // namespace

std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temp = path + kTempSuffix;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
  if (fd < 0) return Reason("create", temp, errno);
  std::string error = WriteAll(fd, bytes, temp);
  if (error.empty() && ::fsync(fd) != 0) error = Reason("flush", temp, errno);
  if (::close(fd) != 0 && error.empty()) error = Reason("close", temp, errno);
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    error = Reason("move " + temp + " over", path, errno);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error;
  }
  return SyncFolder(FolderOf(path));
}

FileBytes ReadWholeFile(const std::string& path) {
  FileBytes out;
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    out.error = "cannot read " + path + ": " + ec.message();
    return out;
  }
  if (size > kMaxStoredFileSize) {
    out.error = path + " is " + std::to_string(size) + " bytes, far larger than any save file";
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    out.error = "cannot read " + path;
    return out;
  }
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace Save
