// The on-disk raster cache (see RasterCache.h for the entry layout and its guarantees).
#include "ui/sdl/RasterCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/InstallLayout.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "ui/sdl/Fnv1a.h"

namespace ui::sdl {
namespace {

constexpr std::array<char, 8> kMagic = {'R', 'G', 'R', 'A', 'S', 'T', 'R', '3'};
constexpr const char* kSuffix = ".raster";
constexpr mode_t kFolderMode = 0700;
// Entries larger than this are not kept (a 4096 x 4096 raster, the renderer's own bound).
constexpr std::uint64_t kMaxEntryPixels = 4096ull * 4096ull;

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

bool WriteAll(int fd, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (bytes > 0) {
    ssize_t n = ::write(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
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

bool ReadEntry(const std::filesystem::path& path, std::uint64_t key, const RasterPixels& into) {
  // Not blocking on open, and only a regular file read: a FIFO named like an entry is skipped,
  // never waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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

}  // namespace

std::filesystem::path RasterCache::DefaultFolder() {
  std::string base = engine::PersistentData::CacheFolder();
  if (base.empty()) return {};
  return std::filesystem::path(base) / "rasters";
}

RasterCache::RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  // The per-user cache folder and this one are the user's alone, as the picture downloads'.
  std::error_code ec;
  std::filesystem::create_directories(folder_.parent_path().parent_path(), ec);
  ::mkdir(folder_.parent_path().c_str(), kFolderMode);
  ::mkdir(folder_.c_str(), kFolderMode);
  if (!std::filesystem::is_directory(folder_, ec)) {
    engine::Log::Warning("picture cache off: cannot use the folder " + folder_.string());
    return;
  }
  enabled_ = true;
  Trim(maxBytes);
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
  std::string name = EntryName(key, into.w, into.h);
  return ReadEntry(folder_ / name, key, into) ||
         (!prepared_.empty() && ReadEntry(prepared_ / name, key, into));
}

void RasterCache::Store(std::uint64_t key, const RasterPixels& from) const {
  if (!enabled_ || from.pixels == nullptr || from.w <= 0 || from.h <= 0) return;
  if (static_cast<std::uint64_t>(from.w) * from.h > kMaxEntryPixels) return;
  Header header{kMagic, static_cast<std::uint32_t>(from.w), static_cast<std::uint32_t>(from.h), key,
                PixelSum(from)};
  std::filesystem::path target = EntryPath(key, from.w, from.h);
  // A temporary name of this writer's own, created exclusively (never through a link).
  std::string temp = target.string() + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return;
  bool ok =
      WriteAll(fd, &header, sizeof header) &&
      EachRow(from, static_cast<const std::uint8_t*>(from.pixels),
              [fd](const std::uint8_t* at, std::size_t bytes) { return WriteAll(fd, at, bytes); });
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) ::unlink(temp.c_str());
}

void RasterCache::Trim(std::uintmax_t maxBytes) const {
  struct Entry {
    std::filesystem::file_time_type written;
    std::uintmax_t bytes;
    std::filesystem::path path;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder_, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const auto& path = it->path();
    std::string name = path.filename().string();
    bool entry = name.ends_with(kSuffix);
    // A temporary left behind by a writer that was killed.
    bool leftover = name.find(std::string(kSuffix) + ".") != std::string::npos;
    if (!entry && !leftover) continue;
    // Only regular files are this cache's: anything else is neither counted nor removed.
    std::error_code statError;
    if (!it->is_regular_file(statError) || statError || it->is_symlink(statError)) continue;
    auto bytes = it->file_size(statError);
    if (statError) continue;
    auto written = it->last_write_time(statError);
    if (statError) continue;
    if (leftover) {
      std::filesystem::remove(path, statError);
      continue;
    }
    entries.push_back({written, bytes, path});
    total += bytes;
  }
  if (total <= maxBytes) return;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.written < b.written; });
  for (const Entry& e : entries) {
    if (total <= maxBytes) break;
    std::error_code removeError;
    if (std::filesystem::remove(e.path, removeError)) total -= e.bytes;
  }
}

}  // namespace ui::sdl
