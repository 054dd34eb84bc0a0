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
}  // namespace

int HoldFolder(const std::string& folder, IfMissing ifMissing, std::string& error) {
  struct stat st {};
  const bool found = ::stat(folder.c_str(), &st) == 0;
  std::vector<HeldFolder>& all = Held();
  if (auto held = Find(folder); held != all.end()) {
    if (found && st.st_dev == held->device && st.st_ino == held->inode) return held->fd;
    ::close(held->fd);
    all.erase(held);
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
  if (all.size() >= kMaxHeldFolders) {
    ::close(all.front().fd);
    all.erase(all.begin());
  }
  all.push_back({folder, fd, st.st_dev, st.st_ino});
  return fd;
}

void ForgetFolder(const std::string& folder) {
  if (auto held = Find(folder); held != Held().end()) {
    ::close(held->fd);
    Held().erase(held);
  }
}

void ReleaseFolders() {
  Context* context = Context::CurrentOrNull();
  if (!context) return;
  for (const HeldFolder& h : context->heldFolders) ::close(h.fd);
  context->heldFolders.clear();
}

}  // namespace engine::PersistentData
