// Rasters of SVG pictures kept between runs, so a screen the player has seen before opens without
// rasterising its pictures again (the largest, a full-screen background, takes tens of
// milliseconds to rasterise and a few to read back).
//
// A raster is keyed by the SVG document's bytes and the pixel size it was made at, so an edited
// picture or a new window size simply makes a new entry. Each entry is one file
// "<content hash>-<w>x<h>.raster" holding a small header (magic, size, content hash, a checksum
// of the pixels) and the pixels as ARGB8888 words. Entries are written to a temporary file of their
// own and renamed into place, so a reader sees a whole entry or none; one that is damaged anyway (a
// power cut before the data reached the disk) fails its checksum and is ignored and replaced. At
// start-up the folder is trimmed to its size bound, oldest entries first.
//
// Find and Store touch only the cache's files, never the renderer, so they may run on the
// survey's worker threads. Failures are not errors to the game: a miss just rasterises.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace ui::sdl {

class RasterCache {
 public:
  // Beyond this the oldest entries are removed at start-up.
  static constexpr std::uintmax_t kDefaultMaxBytes = 128ull << 20;

  // The per-user cache folder (engine::PersistentData::CacheFolder) with "rasters" appended.
  // Empty when there is none (no home): the cache is then off.
  static std::filesystem::path DefaultFolder();

  // Creates the folder if needed and trims it to maxBytes. A folder that cannot be made turns
  // the cache off (Enabled() false), logged once as a warning.
  explicit RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes);

  bool Enabled() const { return enabled_; }
  const std::filesystem::path& Folder() const { return folder_; }

  // The content key of an SVG document's bytes.
  static std::uint64_t ContentKey(std::string_view bytes);
  // The raster of the document with this key at w x h pixels, or null (miss, damaged entry).
  SDL_Surface* Find(std::uint64_t key, int w, int h) const;
  // Keeps a raster; best effort (a full disk just means a miss next time).
  void Store(std::uint64_t key, SDL_Surface* surface) const;

  std::filesystem::path EntryPath(std::uint64_t key, int w, int h) const;

 private:
  void Trim(std::uintmax_t maxBytes) const;

  std::filesystem::path folder_;
  bool enabled_ = false;
};

}  // namespace ui::sdl
