// The folders held open for the session (see HoldFolder in PersistentData.h). A held folder is
// known by its path and by the device and inode it had when opened; one stat of the path per
// call tells whether the path still leads there, which is as much as a path-based open would
// learn, for a fraction of the calls of open, fsync and close at every save.
#include "engine/PersistentData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace engine::PersistentData {
namespace {
// The save store holds its two folders; more than a handful means the data folder changed, and
// the oldest are no longer needed.
constexpr std::size_t kMaxHeldFolders = 8;

struct Held {
  std::string path;
  int fd;
  dev_t device;
  ino_t inode;
};
std::vector<Held> g_held;  // oldest first

std::vector<Held>::iterator Find(const std::string& folder) {
  return std::find_if(g_held.begin(), g_held.end(),
                      [&](const Held& h) { return h.path == folder; });
}

std::string Reason(const std::string& folder, int err) {
  return "cannot open the folder " + folder + ": " + std::strerror(err);
}
}  // namespace

int HoldFolder(const std::string& folder, IfMissing ifMissing, std::string& error) {
  struct stat st {};
  const bool found = ::stat(folder.c_str(), &st) == 0;
  if (auto held = Find(folder); held != g_held.end()) {
    if (found && st.st_dev == held->device && st.st_ino == held->inode) return held->fd;
    ::close(held->fd);
    g_held.erase(held);
  }
  if (ifMissing == IfMissing::Make && !(found && S_ISDIR(st.st_mode))) {
    error = MakeFolders(folder);
    if (!error.empty()) return -1;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(folder, errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    error = Reason(folder, errno);
    ::close(fd);
    return -1;
  }
  if (g_held.size() >= kMaxHeldFolders) {
    ::close(g_held.front().fd);
    g_held.erase(g_held.begin());
  }
  g_held.push_back({folder, fd, st.st_dev, st.st_ino});
  return fd;
}

void ForgetFolder(const std::string& folder) {
  if (auto held = Find(folder); held != g_held.end()) {
    ::close(held->fd);
    g_held.erase(held);
  }
}

void ReleaseFolders() {
  for (const Held& h : g_held) ::close(h.fd);
  g_held.clear();
}

}  // namespace engine::PersistentData
