// The data folder a run locked at its start (see LockDataFolder in PersistentData.h). It is held
// by its descriptor, which carries the lock, and the folders of the store are looked up relative
// to it; the path is looked at only to learn whether it still leads to the folder held. A folder
// the game made itself, where its removed one was, is taken again with a lock of its own: nobody
// else's files can be in it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/PersistentData.h"

namespace engine::PersistentData {
namespace {
constexpr mode_t kFolderMode = 0755;

struct DataFolder {
  std::string path;
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  bool lost = false;
  std::string lostReason;
};

DataFolder& Held() {
  static DataFolder folder;
  return folder;
}

// Locks the folder open on fd; the reason when another process holds it or it cannot be locked.
std::string Lock(int fd, const std::string& folder) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    return err == EWOULDBLOCK
               ? "the data folder " + folder +
                     " is in use by another rollgame; close it first (one game per data folder)"
               : "cannot lock the data folder " + folder + ": " + std::strerror(err);
  }
  return {};
}

// Holds fd as the data folder; false with the reason when it cannot be looked at.
bool Adopt(DataFolder& held, int fd, std::string& error) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = "cannot look at the data folder " + held.path + ": " + std::strerror(errno);
    return false;
  }
  if (held.fd >= 0) {
    ::close(held.fd);
    NoteHeldFolderClosed();
  }
  held.fd = fd;
  held.device = st.st_dev;
  held.inode = st.st_ino;
  return true;
}

// The folder held was removed and nothing is at its path: the game makes a new one there (only
// it can have made it, so only its own files will be in it) and locks it.
bool MakeAgain(DataFolder& held, std::string& error) {
  const std::string parent = ParentOf(held.path);
  if (error = MakeFolders(parent); !error.empty()) return false;
  BeforeCall("mkdir", held.path);
  if (::mkdir(held.path.c_str(), kFolderMode) != 0) {
    error = "cannot make the data folder " + held.path + " again: " + std::strerror(errno);
    return false;
  }
  if (error = SyncFolder(parent); !error.empty()) return false;
  const int fd = ::open(held.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the data folder " + held.path + ": " + std::strerror(errno);
    return false;
  }
  if (error = Lock(fd, held.path); !error.empty() || !Adopt(held, fd, error)) {
    ::close(fd);
    return false;
  }
  NoteFolderMade();
  return true;
}
}  // namespace

std::string LockDataFolder(const std::string& folder) {
  DataFolder& held = Held();
  if (held.fd >= 0) throw std::logic_error("the data folder " + held.path + " is locked already");
  if (std::string why = MakeFolders(folder); !why.empty()) return why;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open the data folder " + folder + ": " + std::strerror(errno);
  held = DataFolder{};
  held.path = folder;
  std::string error = Lock(fd, folder);
  if (error.empty() && Adopt(held, fd, error)) return {};
  ::close(fd);
  held = DataFolder{};
  return error;
}

void UnlockDataFolder() {
  DataFolder& held = Held();
  if (held.fd >= 0) {
    ::close(held.fd);
    NoteHeldFolderClosed();
  }
  held = DataFolder{};
}

bool DataFolderLocked(const std::string& folder) {
  return Held().fd >= 0 && Held().path == folder;
}

bool UnderLockedDataFolder(const std::string& folder) {
  const DataFolder& held = Held();
  return held.fd >= 0 && folder.size() > held.path.size() && folder.starts_with(held.path) &&
         folder[held.path.size()] == '/';
}

bool DataFolderLost() {
  return Held().lost;
}

int LockedFolderFor(const std::string& folder, std::string& relative, std::string& error) {
  DataFolder& held = Held();
  if (held.fd < 0) return kNotUnderLockedFolder;
  if (folder == held.path)
    relative.clear();
  else if (folder.size() > held.path.size() && folder.starts_with(held.path) &&
           folder[held.path.size()] == '/')
    relative = folder.substr(held.path.size() + 1);
  else
    return kNotUnderLockedFolder;
  if (held.lost) {
    error = held.lostReason;
    return -1;
  }
  struct stat st {};
  if (::stat(held.path.c_str(), &st) == 0 && st.st_dev == held.device && st.st_ino == held.inode)
    return held.fd;
  struct stat own {};
  const bool nothingThere = ::lstat(held.path.c_str(), &st) != 0 && errno == ENOENT;
  if (nothingThere && ::fstat(held.fd, &own) == 0 && own.st_nlink == 0 && MakeAgain(held, error))
    return held.fd;
  held.lost = true;
  held.lostReason = "the data folder " + held.path +
                    " is no longer the folder this game locked at its start (it was moved, "
                    "replaced or removed, or a link on its path now leads elsewhere); to write "
                    "no folder another game may hold, nothing more is saved in this run";
  if (!error.empty()) held.lostReason += " (" + error + ")";
  error = held.lostReason;
  return -1;
}

}  // namespace engine::PersistentData
