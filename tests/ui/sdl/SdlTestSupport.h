// Helpers of the SDL back-end tests: a fresh temporary folder with small picture files made on
// the spot, and pixel reads of a drawn frame.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "ui/Renderer.h"
#include "ui/sdl/SdlScreenshot.h"

namespace ui::sdl::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& content) const;
  // A PNG of w x h pixels, left half `left`, right half `right`, top rows (a quarter of the
  // height) `top` when given, so that flips and placement can be told apart.
  std::filesystem::path WritePng(const std::string& name, int w, int h, Color left, Color right,
                                 const Color* top = nullptr) const;

 private:
  std::filesystem::path path_;
};

// A PNG file read back as ARGB8888 pixels, or null (the test then fails with IMG's reason).
SurfacePtr LoadPng(const std::string& path);
Color PixelAt(SDL_Surface* surface, int x, int y);
bool Near(Color a, Color b, int tolerance = 8);
std::string Describe(Color c);

inline constexpr Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

}  // namespace ui::sdl::test
