// The raster cache on disk: what is stored is found again pixel for pixel, anything damaged or
// made from another document or size is a miss, the folder is trimmed oldest first, and a
// renderer that has the cache draws from it instead of rasterising again.
#include "ui/sdl/RasterCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "SdlTestSupport.h"
#include "ui/sdl/SdlRenderer.h"

namespace ui::sdl::test {
namespace {

constexpr int kW = 8, kH = 4;

SurfacePtr Filled(int w, int h, Color c) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  return s;
}
RasterPixels View(SDL_Surface* s) {
  return RasterPixels{s->pixels, s->w, s->h, s->pitch};
}
RasterPixels View(const SurfacePtr& s) {
  return View(s.get());
}

// Keeps a w x h raster of one colour under key.
void StoreFilled(const RasterCache& cache, std::uint64_t key, int w, int h, Color c) {
  cache.Store(key, View(Filled(w, h, c)));
}

// What the cache has under key at w x h, or null.
SurfacePtr Found(const RasterCache& cache, std::uint64_t key, int w, int h) {
  SurfacePtr into = Filled(w, h, kBlack);
  if (!cache.Find(key, View(into))) return nullptr;
  return into;
}

Color FirstPixel(SDL_Surface* s) {
  Uint8 r, g, b, a;
  SDL_GetRGBA(*static_cast<Uint32*>(s->pixels), s->format, &r, &g, &b, &a);
  return Color{r, g, b, a};
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(RasterCache, AStoredRasterIsFoundWithItsPixels) {
  TempDir dir;
  RasterCache cache(dir.Path() / "rasters");
  ASSERT_TRUE(cache.Enabled());
  std::uint64_t key = RasterCache::ContentKey("<svg/>");
  StoreFilled(cache, key, kW, kH, kGreen);
  SurfacePtr found = Found(cache, key, kW, kH);
  ASSERT_TRUE(found);
  EXPECT_TRUE(Near(FirstPixel(found.get()), kGreen)) << Describe(FirstPixel(found.get()));
  EXPECT_TRUE(Near(PixelAt(found.get(), kW - 1, kH - 1), kGreen));
}

// Pixels whose rows lie apart in memory (a texture's pitch may be wider than its rows) are stored
// and found as the same rows; every pixel differs, so a row read into the wrong place shows.
TEST(RasterCache, RowsWithGapsBetweenThemAreStoredAndFoundInPlace) {
  constexpr int kGap = 3;  // words between one row's end and the next row
  constexpr int kPitch = (kW + kGap) * 4;
  auto numbered = [](std::vector<Uint32>& words, int pitchWords, Uint32 base) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) words[y * pitchWords + x] = base + y * 100 + x;
  };
  TempDir dir;
  RasterCache cache(dir.Path());
  std::vector<Uint32> gapped(kH * (kW + kGap), 0xdeadbeef), tight(kW * kH, 0);
  numbered(gapped, kW + kGap, 0xff000000u);
  cache.Store(1, RasterPixels{gapped.data(), kW, kH, kPitch});
  ASSERT_TRUE(cache.Find(1, RasterPixels{tight.data(), kW, kH, kW * 4}));
  std::vector<Uint32> expected(kW * kH);
  numbered(expected, kW, 0xff000000u);
  EXPECT_EQ(tight, expected) << "a gapped raster read back tight";

  numbered(tight, kW, 0x80000000u);
  cache.Store(2, RasterPixels{tight.data(), kW, kH, kW * 4});
  std::vector<Uint32> into(kH * (kW + kGap), 0x12345678), want = into;
  numbered(want, kW + kGap, 0x80000000u);
  ASSERT_TRUE(cache.Find(2, RasterPixels{into.data(), kW, kH, kPitch}));
  EXPECT_EQ(into, want) << "a tight raster read into gapped rows, or the gaps written over";
}

TEST(RasterCache, AnotherDocumentOrSizeIsAMiss) {
  TempDir dir;
  RasterCache cache(dir.Path());
  std::uint64_t key = RasterCache::ContentKey("<svg width='1'/>");
  StoreFilled(cache, key, kW, kH, kGreen);
  EXPECT_NE(RasterCache::ContentKey("<svg width='2'/>"), key);
  EXPECT_EQ(Found(cache, RasterCache::ContentKey("<svg width='2'/>"), kW, kH), nullptr);
  EXPECT_EQ(Found(cache, key, kW * 2, kH), nullptr);
}

TEST(RasterCache, ADamagedEntryIsIgnored) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() - 5); }},
      {"a pixel byte changed", [](std::string& b) { b[b.size() - 3] ^= 0x40; }},
      {"a wrong magic", [](std::string& b) { b[0] = 'X'; }},
      {"a byte too many", [](std::string& b) { b.push_back('\0'); }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"the header's size changed", [](std::string& b) { b[8] = static_cast<char>(kW + 1); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RasterCache cache(dir.Path());
    std::uint64_t key = RasterCache::ContentKey("<svg/>");
    StoreFilled(cache, key, kW, kH, kGreen);
    std::filesystem::path entry = cache.EntryPath(key, kW, kH);
    std::string bytes = ReadFile(entry);
    ASSERT_FALSE(bytes.empty());
    c.damage(bytes);
    WriteFile(entry, bytes);
    EXPECT_EQ(Found(cache, key, kW, kH), nullptr) << "an entry " << c.what << " was used";
  }
}

TEST(RasterCache, TheFolderIsTrimmedOldestFirstAndLeftoverTemporariesGo) {
  TempDir dir;
  std::uintmax_t entryBytes = 0;
  {
    RasterCache cache(dir.Path());
    for (int i = 0; i < 3; ++i) {
      StoreFilled(cache, static_cast<std::uint64_t>(i + 1), kW, kH, kGreen);
      auto path = cache.EntryPath(static_cast<std::uint64_t>(i + 1), kW, kH);
      entryBytes = std::filesystem::file_size(path);
      std::filesystem::last_write_time(
          path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(i - 10));
    }
  }
  dir.Write("0000000000000009-8x4.raster.AbC123", "half written");
  RasterCache trimmed(dir.Path(), entryBytes * 2);
  EXPECT_FALSE(std::filesystem::exists(trimmed.EntryPath(1, kW, kH))) << "the oldest stayed";
  EXPECT_TRUE(std::filesystem::exists(trimmed.EntryPath(2, kW, kH)));
  EXPECT_TRUE(std::filesystem::exists(trimmed.EntryPath(3, kW, kH)));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "0000000000000009-8x4.raster.AbC123"));
}

TEST(RasterCache, WhatIsNotARegularFileIsAMissAndNeitherCountedNorRemoved) {
  TempDir dir;
  const std::filesystem::path own = dir.Path() / "own", prepared = dir.Path() / "prepared";
  std::uintmax_t entryBytes = 0;
  {
    RasterCache cache(own);
    StoreFilled(cache, 2, kW, kH, kGreen);
    StoreFilled(cache, 3, kW, kH, kGreen);
    entryBytes = std::filesystem::file_size(cache.EntryPath(2, kW, kH));
    RasterCache maker(prepared);
    ASSERT_EQ(::mkfifo(cache.EntryPath(1, kW, kH).c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(maker.EntryPath(1, kW, kH).c_str(), 0644), 0);
    std::filesystem::create_directory(cache.EntryPath(4, kW, kH));
  }
  // A read that waits on a FIFO ends the test process instead of blocking the run.
  ::alarm(30);
  RasterCache cache(own, entryBytes * 2);
  cache.ReadAlsoFrom(prepared);
  EXPECT_EQ(Found(cache, 1, kW, kH), nullptr);
  EXPECT_EQ(Found(cache, 4, kW, kH), nullptr);
  ::alarm(0);
  EXPECT_TRUE(std::filesystem::exists(cache.EntryPath(2, kW, kH))) << "trimmed for a FIFO's size";
  EXPECT_TRUE(std::filesystem::exists(cache.EntryPath(3, kW, kH))) << "trimmed for a FIFO's size";
  EXPECT_EQ(std::filesystem::status(cache.EntryPath(4, kW, kH)).type(),
            std::filesystem::file_type::directory);
}

TEST(RasterCache, AFolderThatCannotBeMadeTurnsTheCacheOff) {
  TempDir dir;
  std::filesystem::path file = dir.Write("not-a-folder", "x");
  RasterCache cache(file / "rasters");
  EXPECT_FALSE(cache.Enabled());
  StoreFilled(cache, 1, kW, kH, kGreen);
  EXPECT_EQ(Found(cache, 1, kW, kH), nullptr);
}

// The folder the build prepared backs the cache: read when the cache has no entry, never written,
// replaced or trimmed.
TEST(RasterCache, APreparedFolderIsReadWhenTheCacheMissesAndNeverWritten) {
  TempDir dir;
  const std::filesystem::path prepared = dir.Path() / "prepared";
  {
    RasterCache maker(prepared);
    StoreFilled(maker, 1, kW, kH, kGreen);
    StoreFilled(maker, 2, kW, kH, kGreen);
    std::string damaged = ReadFile(maker.EntryPath(2, kW, kH));
    damaged[damaged.size() - 2] ^= 0x11;
    WriteFile(maker.EntryPath(2, kW, kH), damaged);
  }
  const auto preparedFiles = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(prepared))
      files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  };
  const auto before = preparedFiles();

  RasterCache cache(dir.Path() / "own");
  cache.ReadAlsoFrom(prepared);
  SurfacePtr found = Found(cache, 1, kW, kH);
  ASSERT_TRUE(found) << "the prepared entry was not read";
  EXPECT_TRUE(Near(FirstPixel(found.get()), kGreen)) << Describe(FirstPixel(found.get()));
  EXPECT_EQ(Found(cache, 2, kW, kH), nullptr) << "a damaged prepared entry was used";
  EXPECT_EQ(Found(cache, 3, kW, kH), nullptr);

  StoreFilled(cache, 1, kW, kH, kBlue);
  SurfacePtr own = Found(cache, 1, kW, kH);
  ASSERT_TRUE(own);
  EXPECT_TRUE(Near(FirstPixel(own.get()), kBlue)) << "the cache's own entry does not come first";
  RasterCache trimmed(dir.Path() / "own", /*maxBytes=*/1);
  trimmed.ReadAlsoFrom(prepared);
  EXPECT_FALSE(std::filesystem::exists(trimmed.EntryPath(1, kW, kH))) << "the own folder was kept";
  EXPECT_EQ(preparedFiles(), before) << "the prepared folder was written or trimmed";
}

TEST(RasterCache, ThePreparedFolderIsTheBuildsUnlessTheEnvironmentNamesAnother) {
  const char* saved = std::getenv("ROLLGAME_PREPARED_RASTERS");
  std::string keep = saved ? saved : "";
  unsetenv("ROLLGAME_PREPARED_RASTERS");
  EXPECT_EQ(RasterCache::PreparedFolder().filename(), "rasters");
  setenv("ROLLGAME_PREPARED_RASTERS", "/some/where", 1);
  EXPECT_EQ(RasterCache::PreparedFolder(), std::filesystem::path("/some/where"));
  setenv("ROLLGAME_PREPARED_RASTERS", "", 1);
  EXPECT_TRUE(RasterCache::PreparedFolder().empty());
  if (saved)
    setenv("ROLLGAME_PREPARED_RASTERS", keep.c_str(), 1);
  else
    unsetenv("ROLLGAME_PREPARED_RASTERS");
}

TEST(RasterCache, DefaultFolderFollowsTheCacheSettings) {
  const char* saved = std::getenv("ROLLGAME_CACHE_DIR");
  std::string keep = saved ? saved : "";
  setenv("ROLLGAME_CACHE_DIR", "/some/where", 1);
  EXPECT_EQ(RasterCache::DefaultFolder(), std::filesystem::path("/some/where/rasters"));
  unsetenv("ROLLGAME_CACHE_DIR");
  setenv("XDG_CACHE_HOME", "/xdg/cache", 1);
  EXPECT_EQ(RasterCache::DefaultFolder(), std::filesystem::path("/xdg/cache/rollgame/rasters"));
  unsetenv("XDG_CACHE_HOME");
  if (saved) setenv("ROLLGAME_CACHE_DIR", keep.c_str(), 1);
}

// A renderer with the cache draws a picture from the entry an earlier run left, not from the
// SVG: the entry here is deliberately of another colour than the document.
TEST(RasterCache, ARendererDrawsFromTheCacheAndReplacesADamagedEntry) {
  constexpr int kSide = 20;
  TempDir dir;
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
      "<rect width='20' height='20' fill='#ff0000'/></svg>";
  std::filesystem::path file = dir.Write("red.svg", svg);
  std::filesystem::path folder = dir.Path() / "cache";
  Picture picture;
  picture.file = file;
  picture.width = kSide;
  picture.height = kSide;
  auto draw = [&](Color expected, const char* why) {
    SurfacePtr target(
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
    {
      SdlRenderer renderer(sdl);
      renderer.UseRasterCache(folder);
      renderer.BeginFrame(kBlack);
      renderer.DrawPicture(picture, Rect{0, 0, kSide, kSide}, false, false, 1.0f);
      renderer.EndFrame();
    }
    SDL_DestroyRenderer(sdl);
    Color got = PixelAt(target.get(), kSide / 2, kSide / 2);
    EXPECT_TRUE(Near(got, expected))
        << why << ": expected " << Describe(expected) << ", got " << Describe(got);
  };
  draw(kRed, "the first run rasterises the document");
  RasterCache cache(folder);
  std::uint64_t key = RasterCache::ContentKey(svg);
  ASSERT_TRUE(std::filesystem::exists(cache.EntryPath(key, kSide, kSide)));
  StoreFilled(cache, key, kSide, kSide, kBlue);
  draw(kBlue, "a later run takes the cached raster");
  std::string bytes = ReadFile(cache.EntryPath(key, kSide, kSide));
  bytes[bytes.size() / 2] ^= 0x7f;
  WriteFile(cache.EntryPath(key, kSide, kSide), bytes);
  draw(kRed, "a damaged entry is rasterised again");
  SurfacePtr replaced = Found(cache, key, kSide, kSide);
  ASSERT_TRUE(replaced) << "the damaged entry was not replaced";
}

}  // namespace
}  // namespace ui::sdl::test
