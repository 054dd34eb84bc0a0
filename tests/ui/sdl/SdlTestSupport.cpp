// Helpers of the SDL back-end tests (see SdlTestSupport.h).
#include "SdlTestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace ui::sdl::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, and the counter separates folders made
  // within one process.
  path_ = std::filesystem::temp_directory_path() /
          ("rollgame-uisdl-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A folder left by an earlier process with the same id must go first, because create_directories
  // accepts an existing one with its old files.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, remove_all reports failure here instead of throwing out of the destructor,
  // which would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& content) const {
  std::filesystem::path file = path_ / name;
  // The temporary stream closes at the end of this statement, so the content is written out before
  // the caller gets the path.
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

std::filesystem::path TempDir::WritePng(const std::string& name, int w, int h, Color left,
                                        Color right, const Color* top) const {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  auto fill = [s](int x, int y, int fw, int fh, Color c) {
    SDL_Rect r{x, y, fw, fh};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  };
  fill(0, 0, w / 2, h, left);
  // The right half takes the odd column: for w = 5 the left gets 2 columns and the right 3.
  fill(w / 2, 0, w - w / 2, h, right);
  // Painted last so that it covers both halves; h / 4 rounds down, so a height under 4 shows no
  // top band.
  if (top) fill(0, 0, w, h / 4, *top);
  std::filesystem::path file = path_ / name;
  EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return file;
}

SurfacePtr LoadPng(const std::string& path) {
  SurfacePtr file(IMG_Load(path.c_str()));
  EXPECT_TRUE(file) << "cannot read " << path << ": " << IMG_GetError();
  if (!file) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(file.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

Color PixelAt(SDL_Surface* surface, int x, int y) {
  // The pitch counts bytes and may include padding, so the row is found before the cast to 32-bit
  // pixels. The surface must have 4-byte pixels, and x and y are not checked.
  auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
  Uint32 value = reinterpret_cast<Uint32*>(row)[x];
  Color c;
  SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

bool Near(Color a, Color b, int tolerance) {
  // Alpha is not compared.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Color c) {
  return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace ui::sdl::test
