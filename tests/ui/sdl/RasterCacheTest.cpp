// The raster cache on disk: what is stored is found again pixel for pixel, anything damaged or
// made from another document or size is a miss, the folder is kept under its bound oldest first
// and only ever loses the cache's own entries, and a renderer that has the cache draws from it
// instead of rasterising again.
#include "ui/sdl/RasterCache.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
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
  // Temporaries of killed writers: one cut short after its header, one before it.
  const std::string entry = ReadFile(dir.Path() / "0000000000000001-8x4.raster");
  dir.Write("0000000000000009-8x4.raster.AbC123", entry.substr(0, entry.size() / 2));
  dir.Write("000000000000000a-8x4.raster.XyZ789", "");
  RasterCache trimmed(dir.Path(), entryBytes * 2);
  EXPECT_FALSE(std::filesystem::exists(trimmed.EntryPath(1, kW, kH))) << "the oldest stayed";
  EXPECT_TRUE(std::filesystem::exists(trimmed.EntryPath(2, kW, kH)));
  EXPECT_TRUE(std::filesystem::exists(trimmed.EntryPath(3, kW, kH)));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "0000000000000009-8x4.raster.AbC123"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "000000000000000a-8x4.raster.XyZ789"));
}

// The cache's own entries in the folder and their bytes together.
std::uintmax_t EntryBytes(const std::filesystem::path& folder) {
  std::uintmax_t total = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".raster") total += e.file_size();
  return total;
}

// The bound holds while the game runs, not only from one start to the next: each entry added
// makes room for itself, oldest first.
TEST(RasterCache, EachEntryAddedMakesRoomForItselfOldestFirst) {
  TempDir dir;
  std::uintmax_t entryBytes = 0;
  {
    RasterCache probe(dir.Path() / "probe");
    StoreFilled(probe, 1, kW, kH, kGreen);
    entryBytes = std::filesystem::file_size(probe.EntryPath(1, kW, kH));
  }
  const std::uintmax_t bound = entryBytes * 3;
  const std::filesystem::path folder = dir.Path() / "rasters";
  RasterCache cache(folder, bound);
  for (std::uint64_t key = 1; key <= 6; ++key) {
    StoreFilled(cache, key, kW, kH, kGreen);
    EXPECT_LE(EntryBytes(folder), bound) << "past the bound after entry " << key;
    EXPECT_TRUE(Found(cache, key, kW, kH)) << "entry " << key << " was not kept";
  }
  for (std::uint64_t key = 1; key <= 3; ++key)
    EXPECT_FALSE(std::filesystem::exists(cache.EntryPath(key, kW, kH))) << "entry " << key;
  for (std::uint64_t key = 4; key <= 6; ++key)
    EXPECT_TRUE(std::filesystem::exists(cache.EntryPath(key, kW, kH))) << "entry " << key;

  // An entry stored again replaces the old one rather than counting twice.
  StoreFilled(cache, 6, kW, kH, kBlue);
  EXPECT_TRUE(std::filesystem::exists(cache.EntryPath(4, kW, kH))) << "room made for a replacement";
  EXPECT_TRUE(Near(FirstPixel(Found(cache, 6, kW, kH).get()), kBlue));
}

// Workers of the renderer store at once; the bound holds for all of them together.
TEST(RasterCache, StoresFromManyThreadsKeepTheBound) {
  TempDir dir;
  const std::uintmax_t entryBytes = 32 + kW * kH * 4;
  const std::uintmax_t bound = entryBytes * 4;
  RasterCache cache(dir.Path(), bound);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&cache, t] {
      SurfacePtr pixels = Filled(kW, kH, kGreen);
      for (int i = 0; i < 25; ++i)
        cache.Store(static_cast<std::uint64_t>(t * 100 + i), View(pixels));
    });
  for (std::thread& t : threads) t.join();
  EXPECT_LE(EntryBytes(dir.Path()), bound);
  EXPECT_GT(EntryBytes(dir.Path()), 0u);
}

// Only files that show they are the cache's own are counted or removed, however small the bound:
// a file with an entry's name but not its header, another user's, and the temporary of another
// program all stay.
TEST(RasterCache, OnlyTheCachesOwnEntriesAreEverRemoved) {
  TempDir dir;
  std::filesystem::path foreign = dir.Write("0000000000000001-8x4.raster", "someone's notes");
  std::filesystem::path foreignTemp = dir.Write("0000000000000002-8x4.raster.AbC123", "keep me");
  std::filesystem::path others;
  if (::geteuid() == 0) {
    {
      RasterCache maker(dir.Path() / "maker");
      StoreFilled(maker, 3, kW, kH, kGreen);
      std::filesystem::rename(maker.EntryPath(3, kW, kH),
                              dir.Path() / "0000000000000003-8x4.raster");
    }
    others = dir.Path() / "0000000000000003-8x4.raster";
    ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
  }
  {
    RasterCache cache(dir.Path(), /*maxBytes=*/1);
    EXPECT_EQ(Found(cache, 3, kW, kH), nullptr) << "another user's entry was read";
  }
  RasterCache cache(dir.Path(), 32 + kW * kH * 4);
  StoreFilled(cache, 5, kW, kH, kGreen);
  StoreFilled(cache, 6, kW, kH, kGreen);
  EXPECT_EQ(ReadFile(foreign), "someone's notes");
  EXPECT_EQ(ReadFile(foreignTemp), "keep me");
  if (!others.empty()) {
    EXPECT_TRUE(std::filesystem::exists(others)) << "another user's entry was removed";
  }
  EXPECT_FALSE(std::filesystem::exists(cache.EntryPath(5, kW, kH)))
      << "the oldest own entry stayed";
  EXPECT_TRUE(std::filesystem::exists(cache.EntryPath(6, kW, kH)));
}

// A cache folder that is a link is not followed: the folder it leads to is neither read, written
// nor trimmed.
TEST(RasterCache, AFolderThatIsALinkTurnsTheCacheOffAndIsNotTrimmed) {
  TempDir dir;
  const std::filesystem::path real = dir.Path() / "elsewhere", link = dir.Path() / "rasters";
  {
    RasterCache maker(real);
    StoreFilled(maker, 1, kW, kH, kGreen);
  }
  std::filesystem::create_directory_symlink(real, link);
  std::vector<std::string> told;
  RasterCache cache(link, /*maxBytes=*/1, [&](const std::string& why) { told.push_back(why); });
  EXPECT_FALSE(cache.Enabled());
  EXPECT_EQ(Found(cache, 1, kW, kH), nullptr);
  StoreFilled(cache, 2, kW, kH, kGreen);
  EXPECT_TRUE(std::filesystem::exists(real / "0000000000000001-8x4.raster"))
      << "trimmed through a link";
  EXPECT_FALSE(std::filesystem::exists(real / "0000000000000002-8x4.raster"))
      << "written through a link";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(link.string()), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("symbolic link"), std::string::npos) << told[0];
}

// A write that fails (here past the file size limit, as on a full disk) keeps no part of an
// entry, and the failure is told with the entry's path.
TEST(RasterCache, AFailedWriteLeavesNothingAndIsTold) {
  TempDir dir;
  std::vector<std::string> told;
  RasterCache cache(dir.Path(), RasterCache::kDefaultMaxBytes,
                    [&](const std::string& why) { told.push_back(why); });
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  StoreFilled(cache, 1, 64, 64, kGreen);
  StoreFilled(cache, 2, 4, 4, kGreen);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(cache.EntryPath(1, 64, 64).string()), std::string::npos) << told[0];
  EXPECT_NE(told[0].find(std::strerror(EFBIG)), std::string::npos) << told[0];
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{cache.EntryPath(2, 4, 4).filename().string()})
      << "a part of the failed entry, or its temporary, was left";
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
