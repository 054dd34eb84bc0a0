// SVG pictures made into pixels (see SvgRaster.h).
#include "ui/sdl/SvgRaster.h"

#include <string_view>

#include "ui/ImageCodec.h"
#include "ui/SvgSize.h"

namespace ui::sdl {
namespace {

// Copies a raster into the texture's pixels, in their layout. The SVG reader keeps the document's
// shape, so a picture drawn at another shape comes out smaller one way; it is stretched here as
// the renderer would have stretched it when drawing.
bool CopyRaster(SDL_Surface* surface, const RasterPixels& into, std::string& error) {
  if (surface->w == into.w && surface->h == into.h) {
    if (SDL_ConvertPixels(into.w, into.h, surface->format->format, surface->pixels, surface->pitch,
                          kRasterFormat, into.pixels, into.pitch) == 0)
      return true;
    error = SDL_GetError();
    return false;
  }
  SDL_Surface* source = surface->format->format == kRasterFormat
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, kRasterFormat, 0);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(into.pixels, into.w, into.h, 32,
                                                           into.pitch, kRasterFormat);
  bool done = source && target && SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0;
  if (!done) error = SDL_GetError();
  if (target) SDL_FreeSurface(target);
  if (source && source != surface) SDL_FreeSurface(source);
  return done;
}

}  // namespace

bool RasteriseSvg(const std::filesystem::path& file, const RasterPixels& into,
                  const RasterCache* cache, std::string& error) {
  std::size_t size = 0;
  void* bytes = SDL_LoadFile(file.c_str(), &size);
  if (!bytes) {
    error = SDL_GetError();
    return false;
  }
  const std::string_view document(static_cast<const char*>(bytes), size);
  error = SvgSizeProblem(document);
  if (!error.empty()) {
    SDL_free(bytes);
    return false;
  }
  std::uint64_t key = 0;
  bool done = false;
  if (cache) {
    key = RasterCache::ContentKey(document);
    done = cache->Find(key, into);
  }
  if (!done) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    SDL_Surface* surface = nullptr;
    // The SVG reader leaks its document when handed something that is no SVG at all.
    if (!rw)
      error = SDL_GetError();
    else if (image::IsSvg(rw, error))
      surface = image::LoadSizedSvg(rw, into.w, into.h, error);
    if (surface) done = CopyRaster(surface, into, error);
    if (done && cache) cache->Store(key, into);
    if (surface) SDL_FreeSurface(surface);
    if (rw) SDL_RWclose(rw);
  }
  SDL_free(bytes);
  return done;
}

namespace {
bool RowIsOpaque(const RasterPixels& p, int y) {
  constexpr Uint32 kAlpha = 0xff000000u;  // of kRasterFormat
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p.pixels) +
                                                    static_cast<std::size_t>(y) * p.pitch);
  // A whole row at once (no early exit inside), which the compiler turns into vector code.
  Uint32 all = kAlpha;
  for (int x = 0; x < p.w; ++x) all &= row[x];
  return (all & kAlpha) == kAlpha;
}
}  // namespace

bool IsOpaque(const RasterPixels& p) {
  for (int y = 0; y < p.h; ++y)
    if (!RowIsOpaque(p, y)) return false;
  return true;
}

std::pair<int, int> OpaqueRows(const RasterPixels& p) {
  std::pair<int, int> best{0, 0};
  int from = 0;
  for (int y = 0; y <= p.h; ++y) {
    if (y < p.h && RowIsOpaque(p, y)) continue;
    if (y - from > best.second) best = {from, y - from};
    from = y + 1;
  }
  return best;
}

}  // namespace ui::sdl
