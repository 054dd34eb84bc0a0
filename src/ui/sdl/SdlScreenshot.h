// Screenshots without a window: one frame drawn through SdlRenderer on SDL's software renderer
// over a memory surface, then written as PNG. The SDL display and the headless display both use
// it, so a screenshot looks the same with or without a screen, and it needs no video driver.
// Main thread only.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/Renderer.h"

namespace ui::sdl {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// draw is given a renderer on a width x height pixel surface and draws one whole frame
// (BeginFrame ... EndFrame). Null with a reason when the surface or renderer cannot be made.
SurfacePtr RenderFrame(int width, int height, const std::function<void(Renderer&)>& draw,
                       std::string& error);

// RenderFrame, then the surface written to path as PNG. False with a reason naming the file.
bool SaveFramePng(int width, int height, const std::function<void(Renderer&)>& draw,
                  const std::string& path, std::string& error);

}  // namespace ui::sdl
