// Picture decoding and PNG writing through SDL2_image, which is loaded by name at the first use
// rather than linked: it brings in a dozen decoder libraries (TIFF, WebP, JPEG, ...) that a start
// with every raster already cached (ui/sdl/RasterCache.h) never needs. Each call fails with the
// reason in `error` (including "the image library: cannot load ...") and never throws. The
// functions may run on any thread once loaded; the first call must come from the main thread.
#pragma once

#include <SDL.h>

#include <string>

namespace ui::image {

// Why the library cannot be loaded ("the image library: cannot load ..."), the very text every
// call below then fails with; empty once it is loaded. Loads it at the first call.
const std::string& LibraryFailure();
// A picture file of any format SDL2_image reads; null with the reason on failure.
SDL_Surface* Load(const char* file, std::string& error);
// The same from a stream, which is closed when closeStream is set (also on failure).
SDL_Surface* Load(SDL_RWops* stream, bool closeStream, std::string& error);
// Whether the stream holds an SVG document; false with the reason ("not an SVG document", or why
// the library cannot be loaded) otherwise.
bool IsSvg(SDL_RWops* stream, std::string& error);
// An SVG document rasterised at w x h pixels; null with the reason on failure.
SDL_Surface* LoadSizedSvg(SDL_RWops* stream, int w, int h, std::string& error);
// Writes the surface as a PNG file; false with the reason on failure.
bool SavePng(SDL_Surface* surface, const char* file, std::string& error);

}  // namespace ui::image
