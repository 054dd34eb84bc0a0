// The raster cache on disk: what is stored is found again pixel for pixel, anything damaged or
// made from another document or size is a miss, the folder is trimmed oldest first, and a
// renderer that has the cache draws from it instead of rasterising again.
#include "ui/sdl/RasterCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "SdlTestSupport.h"
#include "ui/sdl/SdlRenderer.h"

namespace ui::sdl::test {
namespace {

constexpr int kW = 8, kH = 4;

SurfacePtr Filled(int w, int h, Color c) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  return s;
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
  cache.Store(key, Filled(kW, kH, kGreen).get());
  SurfacePtr found(cache.Find(key, kW, kH));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->w, kW);
  EXPECT_EQ(found->h, kH);
  EXPECT_TRUE(Near(FirstPixel(found.get()), kGreen)) << Describe(FirstPixel(found.get()));
}

TEST(RasterCache, AnotherDocumentOrSizeIsAMiss) {
  TempDir dir;
  RasterCache cache(dir.Path());
  std::uint64_t key = RasterCache::ContentKey("<svg width='1'/>");
  cache.Store(key, Filled(kW, kH, kGreen).get());
  EXPECT_NE(RasterCache::ContentKey("<svg width='2'/>"), key);
  EXPECT_EQ(cache.Find(RasterCache::ContentKey("<svg width='2'/>"), kW, kH), nullptr);
  EXPECT_EQ(cache.Find(key, kW * 2, kH), nullptr);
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
    cache.Store(key, Filled(kW, kH, kGreen).get());
    std::filesystem::path entry = cache.EntryPath(key, kW, kH);
    std::string bytes = ReadFile(entry);
    ASSERT_FALSE(bytes.empty());
    c.damage(bytes);
    WriteFile(entry, bytes);
    EXPECT_EQ(cache.Find(key, kW, kH), nullptr) << "an entry " << c.what << " was used";
  }
}

TEST(RasterCache, TheFolderIsTrimmedOldestFirstAndLeftoverTemporariesGo) {
  TempDir dir;
  std::uintmax_t entryBytes = 0;
  {
    RasterCache cache(dir.Path());
    for (int i = 0; i < 3; ++i) {
      cache.Store(static_cast<std::uint64_t>(i + 1), Filled(kW, kH, kGreen).get());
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

TEST(RasterCache, AFolderThatCannotBeMadeTurnsTheCacheOff) {
  TempDir dir;
  std::filesystem::path file = dir.Write("not-a-folder", "x");
  RasterCache cache(file / "rasters");
  EXPECT_FALSE(cache.Enabled());
  cache.Store(1, Filled(kW, kH, kGreen).get());
  EXPECT_EQ(cache.Find(1, kW, kH), nullptr);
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
  cache.Store(key, Filled(kSide, kSide, kBlue).get());
  draw(kBlue, "a later run takes the cached raster");
  std::string bytes = ReadFile(cache.EntryPath(key, kSide, kSide));
  bytes[bytes.size() / 2] ^= 0x7f;
  WriteFile(cache.EntryPath(key, kSide, kSide), bytes);
  draw(kRed, "a damaged entry is rasterised again");
  SurfacePtr replaced(cache.Find(key, kSide, kSide));
  ASSERT_TRUE(replaced) << "the damaged entry was not replaced";
}

}  // namespace
}  // namespace ui::sdl::test
