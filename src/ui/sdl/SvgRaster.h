// SVG pictures made into pixels: rasterised by the image codec (ui/ImageCodec.h) at the size they
// are drawn at, or read back from the raster cache (ui/sdl/RasterCache.h) when an earlier run, or
// the build, made them. Work on files and memory only, never on a renderer, so the renderer's
// survey runs it on worker threads, each picture straight into its locked texture
// (ui/sdl/SdlRenderer.h).
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <utility>

#include "ui/sdl/RasterCache.h"

namespace ui::sdl {

// The layout of the rasters' pixels, as of the raster cache's entries.
inline constexpr Uint32 kRasterFormat = SDL_PIXELFORMAT_ARGB8888;

// Fills into with the SVG file's picture at into's size, from the cache when it has it (cache may
// be null), else rasterised and then kept in the cache; false with the reason in error (the file
// cannot be read, is no SVG, declares a size past kMaxSvgSide (ui/SvgSize.h), or the image codec
// is missing), into's pixels then undefined.
bool RasteriseSvg(const std::filesystem::path& file, const RasterPixels& into,
                  const RasterCache* cache, std::string& error);

// Whether every pixel is fully opaque (a picture then may be copied rather than blended).
bool IsOpaque(const RasterPixels& pixels);
// The longest run of rows in which every pixel is fully opaque, as {first row, rows} ({0, 0}
// when there is none): a rounded card is opaque between its corners, and hides what lies below
// it there.
std::pair<int, int> OpaqueRows(const RasterPixels& pixels);

}  // namespace ui::sdl
