// The data folder's lock (see DataFolderLock.h).
#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/PersistentData.h"

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::string& folder,
                                                     std::string& error) {
  if (std::string why = engine::PersistentData::MakeFolders(folder); !why.empty()) {
    error = why;
    return nullptr;
  }
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the data folder " + folder + ": " + std::strerror(errno);
    return nullptr;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd);
    error = err == EWOULDBLOCK
                ? "the data folder " + folder +
                      " is in use by another rollgame; close it first (one game per data folder)"
                : "cannot lock the data folder " + folder + ": " + std::strerror(err);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  ::close(fd_);
}
