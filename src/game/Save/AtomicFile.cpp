// Crash-safe writes and bounded reads of save files (see AtomicFile.h). Plain POSIX calls: the
// order open, write, fdatasync, close, rename, fsync(folder) is what makes the replacement atomic
// and durable; a stream library would hide the flush. fdatasync is enough for the file: it
// carries the data and the size, which is all a reader needs; the folder's entry needs the fsync.
// The temporary file is made and renamed relative to the folder's held descriptor, and that same
// descriptor is flushed, so a save walks no path but the one stat that checks the folder. Files of
// one folder written together share that stat and the folder's fsync: each file's own flush
// before its rename is what keeps it whole, and the one fsync after the last rename makes every
// entry durable. A writer that keeps spares (SpareFiles) replaces open, write and close by a
// pwrite into a file it made before, and the rename by an exchange of two names: the order write,
// fdatasync, exchange, fsync(folder) keeps the same promise, as the spare is whole on the disk
// before its name is swapped with the file's.
#include "Save/AtomicFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string_view>
#include <vector>

#include "engine/RegularFile.h"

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

// This process's id for the temporary names, asked of the system once; a forked child asks
// again, so that two writers never share a name.
pid_t g_pid = 0;
void ForgetPid() {
  g_pid = 0;
}
pid_t ProcessId() {
  static const int registered = ::pthread_atfork(nullptr, nullptr, &ForgetPid);
  (void)registered;
  if (g_pid == 0) g_pid = ::getpid();
  return g_pid;
}

// A relative call that failed because the held folder is no longer there (removed, or gone
// stale on a network file system): the folder is looked up again.
bool FolderGone(int err) {
  return err == ENOENT || err == ESTALE;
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

// One file of the folder `dir`: `name` in it, `path` the whole path for messages and the
// observer.
struct Target {
  int dir;
  std::string folder;
  std::string name;
  std::string path;
};

// A new temporary file beside the target, made with O_EXCL (and O_NOFOLLOW, so that a link
// planted under the name is refused rather than followed); -1 with error and err set when none
// could be made. tempName is the name in the folder, temp the whole path.
int CreateTemporary(const Target& t, std::string& tempName, std::string& temp, std::string& error,
                    int& err) {
  static unsigned serial = 0;
  const std::string tail = std::string(kTempSuffix) + "." + std::to_string(ProcessId()) + ".";
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    const std::string number = std::to_string(++serial);
    tempName = t.name + tail + number;
    temp = t.path + tail + number;
    BeforeCall("open", temp);
    int fd = ::openat(t.dir, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      kFileMode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      err = errno;
      error = Reason("create", temp, err);
      return -1;
    }
  }
  err = EEXIST;
  error = "cannot create a temporary file beside " + t.path + ": every name tried is taken";
  return -1;
}

// A new temporary file beside the target holding `bytes`, flushed: its descriptor, or -1 with
// error and err set (nothing left behind then).
int CreateFilled(const Target& t, std::span<const std::uint8_t> bytes, std::string& tempName,
                 std::string& temp, std::string& error, int& err) {
  int fd = CreateTemporary(t, tempName, temp, error, err);
  if (fd < 0) return -1;
  error = WriteAll(fd, bytes, temp);
  if (error.empty()) {
    BeforeCall("fdatasync", temp);
    if (::fdatasync(fd) == 0) return fd;
    error = Reason("flush", temp, errno);
  }
  BeforeCall("close", temp);
  ::close(fd);
  BeforeCall("unlink", temp);
  ::unlinkat(t.dir, tempName.c_str(), 0);
  return -1;
}

// One file made beside its target, flushed and renamed over it; the folder is not flushed here.
// err is the errno of the make or the rename when one of them failed, so that the caller can tell
// a folder that went away.
std::string ReplaceInFolder(const Target& t, std::span<const std::uint8_t> bytes, int& err) {
  std::string tempName, temp, error;
  int fd = CreateFilled(t, bytes, tempName, temp, error, err);
  if (fd < 0) return error;
  BeforeCall("close", temp);
  if (::close(fd) != 0) error = Reason("close", temp, errno);
  if (error.empty()) {
    BeforeCall("rename", temp);
    if (::renameat(t.dir, tempName.c_str(), t.dir, t.name.c_str()) != 0) {
      err = errno;
      error = Reason("move " + temp + " over", t.path, err);
    }
  }
  if (!error.empty()) {
    BeforeCall("unlink", temp);
    ::unlinkat(t.dir, tempName.c_str(), 0);
  }
  return error;
}

// Exchanging two names in one rename: Linux's renameat2. The browser's file system has none.
#if defined(__linux__) && defined(RENAME_EXCHANGE) && !defined(__EMSCRIPTEN__)
constexpr bool kCanExchange = true;
int Exchange(int dir, const std::string& from, const std::string& to) {
  return ::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_EXCHANGE);
}
#else
constexpr bool kCanExchange = false;
int Exchange(int, const std::string&, const std::string&) {
  errno = ENOSYS;
  return -1;
}
#endif
// Set once a file system has refused an exchange: from then on every write makes a new file.
bool g_noExchange = false;
void NoteRefused(int err) {
  if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) g_noExchange = true;
}

std::string TemporaryPath(const Target& t, const std::string& tempName) {
  return t.folder + "/" + tempName;
}

// Writes `bytes` over the spare from its start, cuts what is left of longer old bytes and flushes
// it; the file in place is not touched.
std::string Refill(const SpareFiles::Kept& k, std::span<const std::uint8_t> bytes,
                   const std::string& spare) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    BeforeCall("write", spare);
    ssize_t n =
        ::pwrite(k.spare, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Reason("write", spare, errno);
    if (n == 0) return "cannot write " + spare + ": no progress";
    done += static_cast<std::size_t>(n);
  }
  if (bytes.size() < k.spareSize) {
    BeforeCall("truncate", spare);
    if (::ftruncate(k.spare, static_cast<off_t>(bytes.size())) != 0)
      return Reason("cut", spare, errno);
  }
  BeforeCall("fdatasync", spare);
  if (::fdatasync(k.spare) != 0) return Reason("flush", spare, errno);
  return {};
}

// ReplaceInFolder for a writer that keeps spares: a file written before in this folder swaps its
// refilled spare into place; one written for the first time is made anew, and kept.
std::string ReplaceKeeping(SpareFiles& spares, const Target& t, std::span<const std::uint8_t> bytes,
                           int& err) {
  SpareFiles::Kept* kept = spares.Find(t.path, t.dir);
  // What is in place must still be the file this process made and put there, linked nowhere
  // else: one moved away, replaced or linked to since (by hand, or by a forked writer) is left
  // alone from now on.
  struct stat st {};
  if (kept && (::fstatat(t.dir, t.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
               st.st_dev != kept->device || st.st_ino != kept->inode || st.st_nlink != 1)) {
    spares.Forget(*kept);
    kept = nullptr;
  }
  if (kept && kept->spare >= 0) {
    const std::string spare = TemporaryPath(t, kept->spareName);
    if (std::string error = Refill(*kept, bytes, spare); !error.empty()) {
      spares.Forget(*kept);
      return error;
    }
    BeforeCall("rename", spare);
    if (Exchange(t.dir, kept->spareName, t.name) == 0) {
      std::swap(kept->live, kept->spare);
      std::swap(kept->inode, kept->spareInode);
      kept->spareSize = kept->liveSize;
      kept->liveSize = bytes.size();
      return {};
    }
    // The file or its folder is gone, or the exchange is refused: a new file, as ever.
    NoteRefused(errno);
    spares.Forget(*kept);
    kept = nullptr;
  }
  std::string tempName, temp, error;
  const int fd = CreateFilled(t, bytes, tempName, temp, error, err);
  if (fd < 0) return error;
  const bool known = ::fstat(fd, &st) == 0;
  if (kept && known && !g_noExchange) {
    BeforeCall("rename", temp);
    if (Exchange(t.dir, tempName, t.name) == 0) {
      kept->spare = kept->live;
      kept->spareInode = kept->inode;
      kept->spareSize = kept->liveSize;
      kept->spareName = tempName;
      kept->live = fd;
      kept->inode = st.st_ino;
      kept->liveSize = bytes.size();
      return {};
    }
    NoteRefused(errno);
    spares.Forget(*kept);
  }
  BeforeCall("rename", temp);
  if (::renameat(t.dir, tempName.c_str(), t.dir, t.name.c_str()) != 0) {
    err = errno;
    error = Reason("move " + temp + " over", t.path, err);
    BeforeCall("close", temp);
    ::close(fd);
    BeforeCall("unlink", temp);
    ::unlinkat(t.dir, tempName.c_str(), 0);
    return error;
  }
  if (g_noExchange || !known) {
    BeforeCall("close", temp);
    ::close(fd);
    return {};
  }
  SpareFiles::Kept made;
  made.path = t.path;
  made.dir = t.dir;
  made.closed = engine::PersistentData::HeldFoldersClosed();
  made.owner = ProcessId();
  made.device = st.st_dev;
  made.live = fd;
  made.inode = st.st_ino;
  made.liveSize = bytes.size();
  spares.Add(std::move(made));
  return {};
}

std::string NameIn(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The files of one folder: each replaced in turn, then the folder flushed once. A folder removed
// between the look and the write is looked up (and made) once more, and every file of the folder
// written again, since those already renamed went with it.
void WriteFolder(const std::string& folder, const std::vector<FileWrite*>& files,
                 engine::PersistentData::IfMissing ifMissing, SpareFiles* spares) {
  if (!kCanExchange || g_noExchange || !engine::PersistentData::UnderLockedDataFolder(folder))
    spares = nullptr;
  for (int attempt = 0;; ++attempt) {
    std::string error;
    const int dir = engine::PersistentData::HoldFolder(folder, ifMissing, error);
    if (dir < 0) {
      for (FileWrite* f : files) f->error = error;
      return;
    }
    bool gone = false, renamed = false;
    for (FileWrite* f : files) {
      int err = 0;
      const Target target{dir, folder, NameIn(f->path), f->path};
      f->error = spares ? ReplaceKeeping(*spares, target, f->bytes, err)
                        : ReplaceInFolder(target, f->bytes, err);
      renamed = renamed || f->error.empty();
      if (!f->error.empty() && FolderGone(err)) {
        gone = true;
        error = f->error;
        break;
      }
    }
    if (gone && attempt == 0) {
      engine::PersistentData::ForgetFolder(folder);
      continue;
    }
    if (gone) {
      for (FileWrite* f : files) f->error = error;
      return;
    }
    if (!renamed) return;
    BeforeCall("fsync", folder);
    if (::fsync(dir) != 0) {
      error = Reason("flush the folder", folder, errno);
      for (FileWrite* f : files)
        if (f->error.empty()) f->error = error;
    }
    return;
  }
}
}  // namespace

void WriteFilesAtomically(std::span<FileWrite> files, engine::PersistentData::IfMissing folder,
                          SpareFiles* spares) {
  // The folder part of a path, as ParentOf tells it, without making a text of it.
  auto folderOf = [](const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string_view(".")
                                      : std::string_view(path).substr(0, slash);
  };
  std::vector<FileWrite*> group;
  std::vector<bool> taken(files.size());
  for (std::size_t first = 0; first < files.size(); ++first) {
    if (taken[first]) continue;
    const std::string_view parent = folderOf(files[first].path);
    group.clear();
    for (std::size_t i = first; i < files.size(); ++i)
      if (!taken[i] && folderOf(files[i].path) == parent) {
        taken[i] = true;
        group.push_back(&files[i]);
      }
    WriteFolder(engine::PersistentData::ParentOf(files[first].path), group, folder, spares);
  }
}

std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                engine::PersistentData::IfMissing folder) {
  FileWrite file{path, bytes, {}};
  WriteFilesAtomically({&file, 1}, folder);
  return file.error;
}

// Most files a writer keeps: the store writes eight; more would only hold descriptors open.
constexpr std::size_t kMaxKept = 16;

SpareFiles::Kept* SpareFiles::Find(const std::string& path, int dir) {
  const int self = ProcessId();
  const std::uint64_t closed = engine::PersistentData::HeldFoldersClosed();
  for (std::size_t i = kept_.size(); i-- > 0;)
    if (kept_[i].owner != self || kept_[i].closed != closed) Forget(kept_[i]);
  for (Kept& k : kept_)
    if (k.path == path && k.dir == dir) return &k;
  return nullptr;
}

void SpareFiles::Add(Kept kept) {
  if (Kept* old = Find(kept.path, kept.dir)) Forget(*old);
  if (kept_.size() >= kMaxKept) Forget(kept_.front());
  kept_.push_back(std::move(kept));
}

// The descriptors are closed; the spare is removed only by the process that made it, from the
// folder it made it in (held still): a folder closed since may be another one by now, and what is
// left there is a temporary file like any other.
void SpareFiles::Forget(Kept& k) {
  const bool mine = k.owner == ProcessId();
  const bool sameFolder = mine && k.closed == engine::PersistentData::HeldFoldersClosed();
  if (k.spare >= 0 && sameFolder) {
    BeforeCall("unlink", engine::PersistentData::ParentOf(k.path) + "/" + k.spareName);
    ::unlinkat(k.dir, k.spareName.c_str(), 0);
  }
  BeforeCall("close", k.path);
  ::close(k.live);
  if (k.spare >= 0) {
    BeforeCall("close", k.path);
    ::close(k.spare);
  }
  kept_.erase(kept_.begin() + (&k - kept_.data()));
}

void SpareFiles::Drop() {
  while (!kept_.empty()) Forget(kept_.back());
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
  // O_NONBLOCK: a FIFO put in a save file's place must be refused, not waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail("read", errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return fail("read", err);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail("read", EISDIR);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    out.error = "cannot read " + path + ": it is " + engine::FileKindName(st.st_mode) +
                ", not a regular file";
    out.errorNumber = EINVAL;
    return out;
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
