// The folders held open for the session (see HoldFolder in PersistentData.h). A held folder is
// known by its path and by the device and inode it had when opened; one stat of the path per
// call tells whether the path still leads there, which is as much as a path-based open would
// learn, for a fraction of the calls of open, fsync and close at every save. Under the data
// folder a run locked (HeldDataFolder.cpp) that look, and any folder made, go relative to the
// locked folder's descriptor instead, so a path that now leads elsewhere is never followed.
#include "engine/PersistentData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/Context.h"

namespace engine::PersistentData {
namespace {
// The save store holds its two folders; more than a handful means the data folder changed, and
// the oldest are no longer needed.
constexpr std::size_t kMaxHeldFolders = 8;

std::vector<HeldFolder>& Held() {
  return Context::Current().heldFolders;
}

std::vector<HeldFolder>::iterator Find(const std::string& folder) {
  return std::find_if(Held().begin(), Held().end(),
                      [&](const HeldFolder& h) { return h.path == folder; });
}

std::string Reason(const std::string& folder, int err) {
  return "cannot open the folder " + folder + ": " + std::strerror(err);
}

constexpr mode_t kFolderMode = 0755;
unsigned g_foldersMade = 0;
std::uint64_t g_heldClosed = 0;

void CloseHeld(int fd) {
  ::close(fd);
  ++g_heldClosed;
}

// Makes `relative` and every missing folder above it under the locked data folder root, each
// flushed into its parent, as MakeFolders does along a path.
std::string MakeUnder(int root, const std::string& rootPath, const std::string& relative) {
  for (std::string::size_type at = relative.find('/');; at = relative.find('/', at + 1)) {
    const std::string part = relative.substr(0, at);
    const std::string path = rootPath + "/" + part;
    BeforeCall("mkdir", path);
    if (::mkdirat(root, part.c_str(), kFolderMode) == 0) {
      const std::string parent = ParentOf(part);
      const int dir = part.find('/') == std::string::npos
                          ? root
                          : ::openat(root, parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const std::string parentPath = ParentOf(path);
      if (dir < 0) return Reason(parentPath, errno);
      BeforeCall("fsync", parentPath);
      const bool synced = ::fsync(dir) == 0;
      const int err = errno;
      if (dir != root) ::close(dir);
      if (!synced) return "cannot flush the folder " + parentPath + ": " + std::strerror(err);
    } else {
      const int err = errno;
      struct stat st {};
      if (err != EEXIST) return "cannot make the folder " + path + ": " + std::strerror(err);
      if (::fstatat(root, part.c_str(), &st, 0) != 0 || !S_ISDIR(st.st_mode))
        return "cannot make the folder " + path + ": a file of that name is in the way";
    }
    if (at == std::string::npos) return {};
  }
}
}  // namespace

int HoldFolder(const std::string& folder, IfMissing ifMissing, std::string& error) {
  std::string relative;
  const int root = LockedFolderFor(folder, relative, error);
  if (root == -1) return -1;
  if (root >= 0 && relative.empty()) return root;
  const bool underRoot = root >= 0;
  auto look = [&](struct stat& st) {
    return underRoot ? ::fstatat(root, relative.c_str(), &st, 0) == 0
                     : ::stat(folder.c_str(), &st) == 0;
  };
  struct stat st {};
  const bool found = look(st);
  std::vector<HeldFolder>& all = Held();
  if (auto held = Find(folder); held != all.end()) {
    if (found && st.st_dev == held->device && st.st_ino == held->inode) return held->fd;
    CloseHeld(held->fd);
    all.erase(held);
  }
  if (ifMissing == IfMissing::Make && !(found && S_ISDIR(st.st_mode))) {
    const std::string rootPath =
        underRoot ? folder.substr(0, folder.size() - relative.size() - 1) : std::string();
    error = underRoot ? MakeUnder(root, rootPath, relative) : MakeFolders(folder);
    if (!error.empty()) return -1;
    if (!found) NoteFolderMade();
  }
  const int fd = underRoot ? ::openat(root, relative.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                           : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(folder, errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    error = Reason(folder, errno);
    ::close(fd);
    return -1;
  }
  if (all.size() >= kMaxHeldFolders) {
    CloseHeld(all.front().fd);
    all.erase(all.begin());
  }
  all.push_back({folder, fd, st.st_dev, st.st_ino});
  return fd;
}

void ForgetFolder(const std::string& folder) {
  if (auto held = Find(folder); held != Held().end()) {
    CloseHeld(held->fd);
    Held().erase(held);
  }
}

void NoteFolderMade() {
  ++g_foldersMade;
}
unsigned FoldersMade() {
  return g_foldersMade;
}

void ReleaseFolders() {
  Context* context = Context::CurrentOrNull();
  if (!context) return;
  for (const HeldFolder& h : context->heldFolders) CloseHeld(h.fd);
  context->heldFolders.clear();
}

void NoteHeldFolderClosed() {
  ++g_heldClosed;
}
std::uint64_t HeldFoldersClosed() {
  return g_heldClosed;
}

}  // namespace engine::PersistentData
