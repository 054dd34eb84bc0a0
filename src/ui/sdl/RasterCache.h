// Rasters of SVG pictures kept between runs, so a screen the player has seen before opens without
// rasterising its pictures again (the largest, a full-screen background, takes tens of
// milliseconds to rasterise and a few to read back).
//
// A raster is keyed by the SVG document's bytes and the pixel size it was made at, so an edited
// picture or a new window size simply makes a new entry. Each entry is one file
// "<content hash>-<w>x<h>.raster" holding a small header (magic, size, content hash, a checksum
// of the pixels) and the pixels as ARGB8888 words, row after row. A raster is read straight into
// the memory it is drawn from (a locked texture), so a hit costs one read and no copy. Entries are
// written to a temporary file of their own and renamed into place, so a reader sees a whole entry
// or none; one that is damaged anyway (a power cut before the data reached the disk) fails its
// checksum and is ignored and replaced.
//
// The folder holds at most its size bound in entries at every moment: at start-up it is trimmed
// to the bound, oldest entries first, and each entry added makes room for itself the same way
// before it goes in. The folder is the user's own: it must be a real folder (not a link) that
// belongs to the user, and it is opened once and used through that descriptor, so that a folder
// swapped in later is never written or trimmed. Only regular files of the user's whose header
// shows they are this cache's entries are counted or removed; a foreign file with an entry's
// name is left alone. The bound is this process's count: another game sharing the folder adds
// its own entries, trimmed at the next start.
//
// A second, read-only folder may back the cache: the rasters the build prepared for the default
// window (`rollgame rasters`), so that even a first start at that size rasterises nothing. Its
// entries are read like the cache's own and never written, replaced or trimmed.
//
// Find and Store touch only the cache's files, never the renderer, so they may run on the
// survey's worker threads at once. Failures are not errors to the game: a miss just rasterises;
// a caller for whom a lost entry matters (`rollgame rasters`) is told of each one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ui::sdl {

// w x h ARGB8888 pixels somewhere in memory (a locked texture, a surface), rows pitch bytes apart.
struct RasterPixels {
  void* pixels = nullptr;
  int w = 0, h = 0, pitch = 0;
};

class RasterCache {
 public:
  // Beyond this the oldest entries are removed.
  static constexpr std::uintmax_t kDefaultMaxBytes = 128ull << 20;
  // The prepared rasters' folder inside an installed game's data folder (the install rules of
  // packaging/CMakeLists.txt put them there).
  static constexpr const char* kInstalledPreparedFolder = "rasters";

  // The per-user cache folder (engine::PersistentData::CacheFolder) with "rasters" appended.
  // Empty when there is none (no home, or the browser): the cache is then off.
  static std::filesystem::path DefaultFolder();

  // Told, with the path and the reason, of the cache turned off for its folder and of each entry
  // that could not be written. Called on the thread that failed, one call at a time.
  using FailureHandler = std::function<void(const std::string& reason)>;

  // Creates the folder if needed and trims it to maxBytes. A folder that cannot be made, or
  // that is a link, not a folder or another user's, turns the cache off (Enabled() false),
  // logged once as a warning and told to onFailure.
  explicit RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes,
                       FailureHandler onFailure = {});
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // The build's prepared rasters: ROLLGAME_PREPARED_RASTERS when set ("" for none), else the
  // kInstalledPreparedFolder of an installed game's data folder (engine/InstallLayout.h), else the
  // folder the build filled.
  static std::filesystem::path PreparedFolder();

  // Also reads entries from folder when this cache has none (empty: no such folder).
  void ReadAlsoFrom(std::filesystem::path folder) { prepared_ = std::move(folder); }

  bool Enabled() const { return enabled_; }
  const std::filesystem::path& Folder() const { return folder_; }

  // The content key of an SVG document's bytes.
  static std::uint64_t ContentKey(std::string_view bytes);
  // Reads the raster of the document with this key at into's size into its pixels, from this
  // cache's folder or else the prepared one; false on a miss or a damaged entry (into's pixels
  // are then undefined).
  bool Find(std::uint64_t key, const RasterPixels& into) const;
  // Keeps a raster, first removing the oldest entries until it fits under the bound (one larger
  // than the bound is not kept). Written to a temporary file and renamed into place; a write that
  // fails (a full disk) removes the temporary, keeps nothing and is told to onFailure: for the
  // game just a miss next time.
  void Store(std::uint64_t key, const RasterPixels& from) const;

  std::filesystem::path EntryPath(std::uint64_t key, int w, int h) const;

 private:
  struct Entry {
    std::int64_t writtenNs;  // modification time, for oldest first
    std::uintmax_t bytes;
    std::string name;
  };
  // Opens and checks the folder; the reason it cannot be used, empty when it can.
  std::string OpenFolder();
  void Scan();
  // Removes the oldest entries until `bytes` more fit under the bound. mutex_ held.
  void MakeRoom(std::uintmax_t bytes) const;
  void Failed(const std::string& reason) const;

  std::filesystem::path folder_;
  std::filesystem::path prepared_;
  bool enabled_ = false;
  int dir_ = -1;  // the folder, opened once
  std::uintmax_t maxBytes_;
  FailureHandler onFailure_;
  mutable std::mutex mutex_;
  // The entries this process knows of in the folder, oldest first, and their bytes together with
  // those of the entries being written (room made for them, not yet renamed into place).
  mutable std::vector<Entry> entries_;
  mutable std::uintmax_t total_ = 0;
};

}  // namespace ui::sdl
