// SDL2_image loaded at first use (see ImageCodec.h).
#include "ui/ImageCodec.h"

#include <SDL_image.h>

#include <mutex>

#include "engine/RegularFile.h"
#include "engine/RuntimeLibrary.h"

namespace ui::image {
namespace {

// The library's run-time name (Debian's libsdl2-image-2.0-0).
constexpr const char* kImageLibrary = "libSDL2_image-2.0.so.0";

// Filled once by Get and only read afterwards. Callers must find `failure` empty before they use a
// pointer, since the pointers start out null.
struct Library {
  SDL_Surface* (*LoadRW)(SDL_RWops* src, int freesrc) = nullptr;
  int (*IsSVG)(SDL_RWops* src) = nullptr;
  SDL_Surface* (*LoadSizedSVG)(SDL_RWops* src, int width, int height) = nullptr;
  int (*SavePNG)(SDL_Surface* surface, const char* file) = nullptr;
  std::string failure;
};

// Loaded once per process and never unloaded, as a linked library would stay.
const Library& Get() {
  static Library library;
  static std::once_flag once;
  // Threads that arrive during the load wait here until it ends. A failed load is kept too: it is
  // not tried again in this process.
  std::call_once(once, [] {
    namespace lib = engine::RuntimeLibrary;
    std::string& failure = library.failure;
    // One `failure` string is passed through the open and the four binds, and is looked at only
    // after the last of them.
    void* handle = lib::Open(kImageLibrary, failure);
    lib::Bind(handle, kImageLibrary, "IMG_Load_RW", library.LoadRW, failure);
    lib::Bind(handle, kImageLibrary, "IMG_isSVG", library.IsSVG, failure);
    lib::Bind(handle, kImageLibrary, "IMG_LoadSizedSVG_RW", library.LoadSizedSVG, failure);
    lib::Bind(handle, kImageLibrary, "IMG_SavePNG", library.SavePNG, failure);
    // Prefixed inside the once block, so that repeated calls return the same text instead of
    // stacking prefixes.
    if (!failure.empty()) failure = "the image library: " + failure;
  });
  return library;
}

}  // namespace

const std::string& LibraryFailure() {
  return Get().failure;
}

SDL_Surface* Load(const char* file, std::string& error) {
  const Library& lib = Get();
  if (!lib.failure.empty()) {
    error = lib.failure;
    return nullptr;
  }
  // Read here rather than by the library, which would wait for ever on a FIFO in a picture's
  // place; the library reads the kind from the bytes.
  engine::FileRead read = engine::ReadRegularFile(file);
  if (!read.error.empty()) {
    error = read.error;
    return nullptr;
  }
  // The stream reads `read.bytes` in place without copying, so `read` has to stay alive until
  // decoding is over.
  SDL_RWops* stream = SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
  if (stream == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // The 1 makes the library close the stream, whether or not decoding succeeds; closing it here as
  // well would free it twice.
  SDL_Surface* surface = lib.LoadRW(stream, 1);
  if (surface == nullptr) error = SDL_GetError();
  return surface;
}

SDL_Surface* Load(SDL_RWops* stream, bool closeStream, std::string& error) {
  const Library& lib = Get();
  if (!lib.failure.empty()) {
    error = lib.failure;
    // The library never receives the stream on this path, so the promise to close it is kept by
    // hand.
    if (closeStream && stream != nullptr) SDL_RWclose(stream);
    return nullptr;
  }
  SDL_Surface* surface = lib.LoadRW(stream, closeStream ? 1 : 0);
  if (surface == nullptr) error = SDL_GetError();
  return surface;
}

bool IsSvg(SDL_RWops* stream, std::string& error) {
  const Library& lib = Get();
  if (!lib.failure.empty()) {
    error = lib.failure;
    return false;
  }
  // The test puts the stream back where it was, so the caller can pass the same stream on to
  // LoadSizedSvg.
  if (lib.IsSVG(stream) != 0) return true;
  error = "not an SVG document";
  return false;
}

SDL_Surface* LoadSizedSvg(SDL_RWops* stream, int w, int h, std::string& error) {
  const Library& lib = Get();
  if (!lib.failure.empty()) {
    error = lib.failure;
    return nullptr;
  }
  // The stream is left open here; it still belongs to the caller.
  SDL_Surface* surface = lib.LoadSizedSVG(stream, w, h);
  if (surface == nullptr) error = SDL_GetError();
  return surface;
}

bool SavePng(SDL_Surface* surface, const char* file, std::string& error) {
  const Library& lib = Get();
  if (!lib.failure.empty()) {
    error = lib.failure;
    return false;
  }
  // IMG_SavePNG returns 0 on success, the reverse of this function's bool.
  if (lib.SavePNG(surface, file) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace ui::image
