// Choice of the player's data folder and durable folder creation (see PersistentData.h). Plain
// POSIX calls, because a folder's entry reaches the disk only through an fsync of its parent.
#include "engine/PersistentData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace engine::PersistentData {
namespace {
constexpr mode_t kFolderMode = 0755;

// Empty stands for no override, so SetOverride with an empty text falls through to the environment
// just as ClearOverride does.
std::string g_override;
CallObserver g_observer = nullptr;
FlushHandler g_flushHandler = nullptr;

// An unset variable and one set to nothing both come back empty, so the callers pass over either
// and try their next choice.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The size check keeps the root itself: "/data//" becomes "/data", while "/" stays "/".
std::string Trim(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string Reason(const std::string& what, const std::string& path, int err) {
  return "cannot " + what + " " + path + ": " + std::strerror(err);
}

// One folder whose parent exists.
std::string MakeOne(const std::string& path) {
  BeforeCall("mkdir", path);
  // The new folder's entry lives in its parent, so the parent is what gets flushed. If that flush
  // fails, an error comes back even though the folder now exists.
  if (::mkdir(path.c_str(), kFolderMode) == 0) return SyncFolder(ParentOf(path));
  // Saved at once, because the stat below may overwrite errno and Reason must report why mkdir
  // failed.
  int err = errno;
  struct stat st {};
  // MakeFolders tries every prefix of a path, so finding the folder already there is the usual
  // case. stat follows links, so a link to a folder counts as a folder.
  if (err == EEXIST && ::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return "cannot make the folder " + path + ": a file of that name is in the way";
  }
  return Reason("make the folder", path, err);
}
}  // namespace

std::string Resolve() {
  if (!g_override.empty()) return Trim(g_override);
  if (std::string env = Env("ROLLGAME_DATA_DIR"); !env.empty()) return Trim(env);
  // The base directory rules say a relative XDG value is invalid and to be ignored.
  if (std::string xdg = Env("XDG_DATA_HOME"); xdg.starts_with('/')) return Trim(xdg) + "/rollgame";
  if (std::string home = Env("HOME"); !home.empty()) return Trim(home) + "/.local/share/rollgame";
  return ".";
}

std::string ParentOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", because cutting at slash 0 would leave an empty path; "/a/b" gives "/a".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SyncFolder(const std::string& folder) {
  BeforeCall("open", folder);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Reason("open the folder", folder, errno);
  std::string error;
  BeforeCall("fsync", folder);
  // The reason is kept rather than returned here, so that the descriptor is closed on both
  // outcomes; it is built before close can change errno.
  if (::fsync(fd) != 0) error = Reason("flush the folder", folder, errno);
  BeforeCall("close", folder);
  ::close(fd);
  return error;
}

std::string CacheFolder() {
  if (std::string env = Env("ROLLGAME_CACHE_DIR"); !env.empty()) return Trim(env);
  if (std::string xdg = Env("XDG_CACHE_HOME"); xdg.starts_with('/')) return Trim(xdg) + "/rollgame";
  if (std::string home = Env("HOME"); !home.empty()) return Trim(home) + "/.cache/rollgame";
  // Unlike Resolve, this does not fall back to ".", so callers must handle an empty path.
  return {};
}

std::string Path() {
  std::string dir = Resolve();
  if (DataFolderLocked(dir)) return dir;
  if (std::string error = MakeFolders(dir); !error.empty()) Log::Error(error);
  return dir;
}

std::string MakeFolders(const std::string& path) {
  struct stat st {};
  // An existing folder costs one stat: no mkdir is tried and the observer is told nothing.
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
  // From the top down, so that each folder's parent exists when it is made.
  for (std::string::size_type at = path.find('/', 1); at != std::string::npos;
       at = path.find('/', at + 1)) {
    // The search starts at 1, so the leading slash yields no prefix. "/a/b/c" makes "/a" and
    // "/a/b" here, and the last MakeOne makes "/a/b/c".
    const std::string prefix = path.substr(0, at);
    // A doubled slash yields the same folder twice: "/a//b" gives "/a" and then "/a/", which is
    // skipped.
    if (prefix.empty() || prefix.back() == '/') continue;
    if (std::string error = MakeOne(prefix); !error.empty()) return error;
  }
  return MakeOne(path);
}

void SetOverride(std::string dir) {
  g_override = std::move(dir);
  ReleaseFolders();
}
void ClearOverride() {
  g_override.clear();
  ReleaseFolders();
}

void SetCallObserver(CallObserver observer) {
  g_observer = observer;
}
void BeforeCall(std::string_view call, const std::string& path) {
  if (g_observer) g_observer(call, path);
  // Runs after the observer and before the fsync itself, so an observer that stops the process at
  // "fsync" also keeps the handler from running.
  if (g_flushHandler && call == "fsync") g_flushHandler(path);
}

void SetFlushHandler(FlushHandler handler) {
  g_flushHandler = handler;
}

}  // namespace engine::PersistentData
