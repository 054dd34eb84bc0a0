// The on-disk raster cache (see RasterCache.h for the entry layout and its guarantees).
#include "ui/sdl/RasterCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/InstallLayout.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "engine/RegularFile.h"
#include "ui/sdl/Fnv1a.h"

namespace ui::sdl {
namespace {

constexpr std::array<char, 8> kMagic = {'R', 'G', 'R', 'A', 'S', 'T', 'R', '3'};
constexpr const char* kSuffix = ".raster";
constexpr mode_t kFolderMode = 0700;
// Entries larger than this are not kept (a 4096 x 4096 raster, the renderer's own bound).
constexpr std::uint64_t kMaxEntryPixels = 4096ull * 4096ull;
// A temporary entry is "<entry name>.<kTempTailChars letters or digits>".
constexpr std::size_t kTempTailChars = 6;
// Names tried before giving up when others are taken.
constexpr int kTempNameAttempts = 100;
constexpr int kOpenEntry = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;

struct Header {
  std::array<char, 8> magic;
  std::uint32_t width;
  std::uint32_t height;
  std::uint64_t contentKey;
  std::uint64_t pixelSum;
};

// Independent lanes of the pixel checksum: a chain of multiplies per lane, run side by side.
constexpr int kSumLanes = 4;

// The checksum of a row of pixels continuing that of the rows above it (seed), a word per lane
// at a time. Row by row, so pixels with gaps between their rows sum as the stored rows do.
std::uint64_t RowSum(std::uint64_t seed, const std::uint8_t* data, std::size_t bytes) {
  std::uint64_t lane[kSumLanes] = {seed, seed ^ 1, seed ^ 2, seed ^ 3};
  constexpr std::size_t kStep = sizeof(std::uint64_t) * kSumLanes;
  std::size_t i = 0;
  for (; i + kStep <= bytes; i += kStep) {
    std::uint64_t words[kSumLanes];
    std::memcpy(words, data + i, sizeof words);
    for (int l = 0; l < kSumLanes; ++l) lane[l] = (lane[l] ^ words[l]) * kFnvPrime;
  }
  std::uint64_t h = lane[0] ^ (lane[1] << 1) ^ (lane[2] << 2) ^ (lane[3] << 3);
  for (; i < bytes; ++i) h = (h ^ data[i]) * kFnvPrime;
  return h;
}

std::size_t RowBytes(const RasterPixels& p) {
  return static_cast<std::size_t>(p.w) * 4;
}
const std::uint8_t* Row(const RasterPixels& p, int y) {
  return static_cast<const std::uint8_t*>(p.pixels) + static_cast<std::size_t>(y) * p.pitch;
}

std::uint64_t PixelSum(const RasterPixels& p) {
  std::uint64_t h = kFnvOffset;
  for (int y = 0; y < p.h; ++y) h = RowSum(h, Row(p, y), RowBytes(p));
  return h;
}

bool ReadAll(int fd, void* data, std::size_t bytes) {
  auto* p = static_cast<std::uint8_t*>(data);
  while (bytes > 0) {
    ssize_t n = ::read(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

// errno of the failed write (ENOSPC for a full disk, EIO for no progress), 0 when all went.
int WriteAll(int fd, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (bytes > 0) {
    ssize_t n = ::write(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Whole rows in one call when nothing lies between them, as in every texture made here.
template <class Io, class Bytes>
bool EachRow(const RasterPixels& p, Bytes* base, Io io) {
  std::size_t row = RowBytes(p);
  if (static_cast<std::size_t>(p.pitch) == row) return io(base, row * p.h);
  for (int y = 0; y < p.h; ++y)
    if (!io(base + static_cast<std::size_t>(y) * p.pitch, row)) return false;
  return true;
}

std::string EntryName(std::uint64_t key, int w, int h) {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d%s", static_cast<unsigned long long>(key), w, h,
                kSuffix);
  return name;
}

bool IsEntryName(const std::string& name) {
  return name.size() > std::strlen(kSuffix) && name.ends_with(kSuffix);
}
bool IsTemporaryName(const std::string& name) {
  const std::string::size_type at = name.rfind(std::string(kSuffix) + ".");
  return at != std::string::npos && at > 0 &&
         name.size() == at + std::strlen(kSuffix) + 1 + kTempTailChars;
}

// Reads the entry open on fd (and closes it), when it is a regular file and, with owner set,
// that user's. Not blocking on open, and only a regular file read: a FIFO named like an entry
// is skipped, never waited on.
bool ReadEntry(int fd, const uid_t* owner, std::uint64_t key, const RasterPixels& into) {
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (owner && st.st_uid != *owner)) {
    ::close(fd);
    return false;
  }
  Header header{};
  bool ok = ReadAll(fd, &header, sizeof header) && header.magic == kMagic &&
            header.width == static_cast<std::uint32_t>(into.w) &&
            header.height == static_cast<std::uint32_t>(into.h) && header.contentKey == key &&
            EachRow(into, static_cast<std::uint8_t*>(into.pixels),
                    [fd](std::uint8_t* at, std::size_t bytes) { return ReadAll(fd, at, bytes); });
  char past = 0;
  ok = ok && ::read(fd, &past, 1) == 0;
  ::close(fd);
  return ok && PixelSum(into) == header.pixelSum;
}

// A file of the folder that is this cache's to count and remove: a regular file of the user's
// (looked at without following a link, and without opening anything else) that starts with the
// entry magic, or, for a temporary, that is still empty (its writer died before the header).
struct OwnFile {
  bool ours = false;
  std::uintmax_t bytes = 0;
  std::int64_t writtenNs = 0;
};
OwnFile LookAt(int dir, const std::string& name, bool emptyIsOurs) {
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != ::geteuid())
    return {};
  OwnFile file{false, static_cast<std::uintmax_t>(st.st_size),
               static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  if (st.st_size == 0) {
    file.ours = emptyIsOurs;
    return file;
  }
  const int fd = ::openat(dir, name.c_str(), kOpenEntry);
  if (fd < 0) return {};
  struct stat opened {};
  std::array<char, kMagic.size()> magic{};
  file.ours = ::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev &&
              opened.st_ino == st.st_ino && ReadAll(fd, magic.data(), magic.size()) &&
              magic == kMagic;
  ::close(fd);
  return file;
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A new temporary file beside the entry `name`, made exclusively and never through a link; -1
// with errno set when none could be made.
int CreateTemporary(int dir, const std::string& name, std::string& tempName) {
  static constexpr char kLetters[] =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static std::atomic<std::uint64_t> serial{0};
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    const std::uint64_t seed = (static_cast<std::uint64_t>(::getpid()) << 32) ^
                               static_cast<std::uint64_t>(NowNs()) ^ ++serial;
    std::uint64_t bits = Fnv1a(std::string_view(reinterpret_cast<const char*>(&seed), sizeof seed));
    tempName = name + ".";
    for (std::size_t i = 0; i < kTempTailChars; ++i, bits /= sizeof kLetters - 1)
      tempName += kLetters[bits % (sizeof kLetters - 1)];
    const int fd =
        ::openat(dir, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::filesystem::path RasterCache::DefaultFolder() {
#ifdef __EMSCRIPTEN__
  // The page's folders are in memory and go with it: a raster kept there is never read by a
  // later start, and keeping it costs a copy of every raster made.
  return {};
#else
  std::string base = engine::PersistentData::CacheFolder();
  if (base.empty()) return {};
  return std::filesystem::path(base) / "rasters";
#endif
}

RasterCache::RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes,
                         FailureHandler onFailure)
    : folder_(std::move(folder)), maxBytes_(maxBytes), onFailure_(std::move(onFailure)) {
  if (folder_.empty()) return;
  if (std::string why = OpenFolder(); !why.empty()) {
    engine::Log::Warning("picture cache off: " + why);
    std::lock_guard lock(mutex_);
    Failed(why);
    return;
  }
  enabled_ = true;
  Scan();
  std::lock_guard lock(mutex_);
  MakeRoom(0);
}

RasterCache::~RasterCache() {
  if (dir_ >= 0) ::close(dir_);
}

std::string RasterCache::OpenFolder() {
  // The per-user cache folder and this one are the user's alone, as the picture downloads'.
  std::error_code ec;
  std::filesystem::create_directories(folder_.parent_path().parent_path(), ec);
  ::mkdir(folder_.parent_path().c_str(), kFolderMode);
  ::mkdir(folder_.c_str(), kFolderMode);
  const std::string cannot = "cannot use the folder " + folder_.string() + ": ";
  dir_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir_ < 0) {
    const int err = errno;
    struct stat st {};
    if (::lstat(folder_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
      return cannot + "it is " + engine::FileKindName(st.st_mode) + ", not a folder";
    return cannot + std::strerror(err);
  }
  struct stat st {};
  std::string why;
  if (::fstat(dir_, &st) != 0)
    why = cannot + std::strerror(errno);
  else if (st.st_uid != ::geteuid())
    why = cannot + "it belongs to another user";
  if (!why.empty()) {
    ::close(dir_);
    dir_ = -1;
  }
  return why;
}

void RasterCache::Scan() {
  const int listed = ::openat(dir_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = listed < 0 ? nullptr : ::fdopendir(listed);
  if (!d) {
    if (listed >= 0) ::close(listed);
    return;
  }
  std::vector<Entry> found;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const bool entry = IsEntryName(name);
    // A temporary left behind by a writer that was killed.
    const bool leftover = !entry && IsTemporaryName(name);
    if (!entry && !leftover) continue;
    const OwnFile file = LookAt(dir_, name, leftover);
    if (!file.ours) continue;
    if (leftover) {
      ::unlinkat(dir_, name.c_str(), 0);
      continue;
    }
    found.push_back({file.writtenNs, file.bytes, name});
  }
  ::closedir(d);
  std::sort(found.begin(), found.end(),
            [](const Entry& a, const Entry& b) { return a.writtenNs < b.writtenNs; });
  std::lock_guard lock(mutex_);
  entries_ = std::move(found);
  total_ = 0;
  for (const Entry& e : entries_) total_ += e.bytes;
}

void RasterCache::MakeRoom(std::uintmax_t bytes) const {
  std::size_t gone = 0;
  while (gone < entries_.size() && total_ + bytes > maxBytes_) {
    const Entry& oldest = entries_[gone++];
    if (::unlinkat(dir_, oldest.name.c_str(), 0) == 0 || errno == ENOENT) total_ -= oldest.bytes;
  }
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(gone));
}

void RasterCache::Failed(const std::string& reason) const {
  if (onFailure_) onFailure_(reason);
}

std::uint64_t RasterCache::ContentKey(std::string_view bytes) {
  return Fnv1a(bytes);
}

std::filesystem::path RasterCache::PreparedFolder() {
  if (const char* env = std::getenv("ROLLGAME_PREPARED_RASTERS")) return env;
  if (std::filesystem::path installed = engine::InstallLayout::InstalledDataFolder();
      !installed.empty())
    return installed / kInstalledPreparedFolder;
  return ROLLGAME_PREPARED_RASTERS_DIR;
}

std::filesystem::path RasterCache::EntryPath(std::uint64_t key, int w, int h) const {
  return folder_ / EntryName(key, w, h);
}

bool RasterCache::Find(std::uint64_t key, const RasterPixels& into) const {
  if (!enabled_ || into.pixels == nullptr || into.w <= 0 || into.h <= 0) return false;
  const std::string name = EntryName(key, into.w, into.h);
  const uid_t user = ::geteuid();
  if (ReadEntry(::openat(dir_, name.c_str(), kOpenEntry), &user, key, into)) return true;
  // The prepared folder belongs to whoever installed the game.
  return !prepared_.empty() &&
         ReadEntry(::open((prepared_ / name).c_str(), kOpenEntry), nullptr, key, into);
}

void RasterCache::Store(std::uint64_t key, const RasterPixels& from) const {
  if (!enabled_ || from.pixels == nullptr || from.w <= 0 || from.h <= 0) return;
  const std::uint64_t pixels = static_cast<std::uint64_t>(from.w) * from.h;
  if (pixels > kMaxEntryPixels) return;
  const std::uintmax_t bytes = sizeof(Header) + pixels * 4;
  if (bytes > maxBytes_) return;
  Header header{kMagic, static_cast<std::uint32_t>(from.w), static_cast<std::uint32_t>(from.h), key,
                PixelSum(from)};
  const std::string name = EntryName(key, from.w, from.h);
  {
    std::lock_guard lock(mutex_);
    // An entry stored again was damaged or foreign to this size: the new one takes its place.
    if (auto same = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.name == name; });
        same != entries_.end()) {
      if (::unlinkat(dir_, name.c_str(), 0) == 0 || errno == ENOENT) total_ -= same->bytes;
      entries_.erase(same);
    }
    MakeRoom(bytes);
    total_ += bytes;
  }
  std::string tempName;
  int err = 0;
  const int fd = CreateTemporary(dir_, name, tempName);
  if (fd < 0) {
    err = errno;
  } else {
    err = WriteAll(fd, &header, sizeof header);
    if (err == 0)
      EachRow(from, static_cast<const std::uint8_t*>(from.pixels),
              [fd, &err](const std::uint8_t* at, std::size_t n) {
                err = WriteAll(fd, at, n);
                return err == 0;
              });
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::renameat(dir_, tempName.c_str(), dir_, name.c_str()) != 0) err = errno;
    if (err != 0) ::unlinkat(dir_, tempName.c_str(), 0);
  }
  std::lock_guard lock(mutex_);
  if (err != 0) {
    total_ -= bytes;
    Failed("cannot write " + (folder_ / name).string() + ": " + std::strerror(err));
    return;
  }
  entries_.push_back({NowNs(), bytes, name});
}

}  // namespace ui::sdl
