// Window-less frames and PNG screenshots (see SdlScreenshot.h).
#include "ui/sdl/SdlScreenshot.h"

#include "ui/ImageCodec.h"

#include <string>

#include "ui/sdl/SdlRenderer.h"

namespace ui::sdl {
namespace {
// Larger than any screen: a size past it is a mistake, not a screenshot.
constexpr int kMaxSide = 16384;
}  // namespace

SurfacePtr RenderFrame(int width, int height, const std::function<void(Renderer&)>& draw,
                       std::string& error) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    error = "cannot draw a frame of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels";
    return nullptr;
  }
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    error = std::string("cannot make a drawing surface: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface.get());
  if (!software) {
    error = std::string("cannot make a software renderer: ") + SDL_GetError();
    return nullptr;
  }
  {
    SdlRenderer renderer(software);
    draw(renderer);
  }
  SDL_DestroyRenderer(software);
  return surface;
}

bool SaveFramePng(int width, int height, const std::function<void(Renderer&)>& draw,
                  const std::string& path, std::string& error) {
  SurfacePtr surface = RenderFrame(width, height, draw, error);
  if (!surface) return false;
  std::string reason;
  if (!image::SavePng(surface.get(), path.c_str(), reason)) {
    error = "cannot write the screenshot " + path + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace ui::sdl
