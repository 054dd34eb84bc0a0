// The on-disk raster cache (see RasterCache.h for the entry layout and its guarantees).
#include "ui/sdl/RasterCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "ui/sdl/Fnv1a.h"

namespace ui::sdl {
namespace {

constexpr std::array<char, 8> kMagic = {'R', 'G', 'R', 'A', 'S', 'T', 'R', '2'};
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

// Entries hold pixels in the layout the renderers' textures use, so a cached raster becomes a
// texture by a plain copy.
constexpr Uint32 kEntryFormat = SDL_PIXELFORMAT_ARGB8888;
// Independent lanes of the pixel checksum: a chain of multiplies per lane, run side by side.
constexpr int kSumLanes = 4;

// A checksum of the pixels, a word per lane at a time (the pixel rows are whole words long).
std::uint64_t PixelSum(const std::uint8_t* data, std::size_t bytes) {
  std::uint64_t lane[kSumLanes] = {kFnvOffset, kFnvOffset ^ 1, kFnvOffset ^ 2, kFnvOffset ^ 3};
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

std::filesystem::path RasterCache::EntryPath(std::uint64_t key, int w, int h) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d%s", static_cast<unsigned long long>(key), w, h,
                kSuffix);
  return folder_ / name;
}

SDL_Surface* RasterCache::Find(std::uint64_t key, int w, int h) const {
  if (!enabled_ || w <= 0 || h <= 0) return nullptr;
  std::FILE* file = std::fopen(EntryPath(key, w, h).c_str(), "rb");
  if (file == nullptr) return nullptr;
  Header header{};
  SDL_Surface* surface = nullptr;
  if (std::fread(&header, sizeof header, 1, file) == 1 && header.magic == kMagic &&
      header.width == static_cast<std::uint32_t>(w) &&
      header.height == static_cast<std::uint32_t>(h) && header.contentKey == key) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kEntryFormat);
  }
  if (surface != nullptr) {
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    std::size_t row = static_cast<std::size_t>(w) * 4;
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
      ok = std::fread(pixels + static_cast<std::size_t>(y) * surface->pitch, 1, row, file) == row;
    std::uint64_t sum = kFnvOffset;
    if (ok && surface->pitch == static_cast<int>(row)) sum = PixelSum(pixels, row * h);
    ok = ok && std::fgetc(file) == EOF && surface->pitch == static_cast<int>(row) &&
         sum == header.pixelSum;
    if (!ok) {
      SDL_FreeSurface(surface);
      surface = nullptr;
    }
  }
  std::fclose(file);
  return surface;
}

void RasterCache::Store(std::uint64_t key, SDL_Surface* surface) const {
  if (!enabled_ || surface == nullptr || surface->w <= 0 || surface->h <= 0) return;
  if (static_cast<std::uint64_t>(surface->w) * surface->h > kMaxEntryPixels) return;
  SDL_Surface* rgba = surface->format->format == kEntryFormat
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, kEntryFormat, 0);
  if (rgba == nullptr) return;
  std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  std::vector<std::uint8_t> pixels(row * rgba->h);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + y * row,
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
  Header header{kMagic, static_cast<std::uint32_t>(rgba->w), static_cast<std::uint32_t>(rgba->h),
                key, PixelSum(pixels.data(), pixels.size())};
  std::filesystem::path target = EntryPath(key, rgba->w, rgba->h);
  if (rgba != surface) SDL_FreeSurface(rgba);

  // A temporary name of this writer's own, created exclusively (never through a link).
  std::string temp = target.string() + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return;
  bool ok = WriteAll(fd, &header, sizeof header) && WriteAll(fd, pixels.data(), pixels.size());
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
    std::error_code statError;
    auto bytes = it->file_size(statError);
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
