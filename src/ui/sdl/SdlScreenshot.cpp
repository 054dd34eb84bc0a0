// Window-less frames and PNG screenshots (see SdlScreenshot.h).
#include "ui/sdl/SdlScreenshot.h"

#include "ui/ImageCodec.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/RegularFile.h"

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
  auto fail = [&](const std::string& reason) {
    error = "cannot write the screenshot " + path + ": " + reason;
    return false;
  };
  // Only a regular file is replaced: a device or FIFO named as the screenshot is refused.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return fail("it is " + engine::FileKindName(st.st_mode) + ", not a regular file");
  std::string reason;
  SurfacePtr surface = RenderFrame(width, height, draw, reason);
  if (!surface) return fail(reason);
  // Written beside the file under a name of its own, read back whole, and only then renamed over
  // it: the image library reports no error of its last writes, so a full disk would otherwise
  // leave a PNG cut short in place of the old one.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(std::strerror(errno));
  ::fchmod(fd, 0644);  // as a file the image library made itself, not mkstemp's 0600
  bool ok = image::SavePng(surface.get(), temp.c_str(), reason);
  if (ok && ::fsync(fd) != 0) ok = false, reason = std::strerror(errno);
  ::close(fd);
  if (ok) {
    SurfacePtr back(image::Load(temp.c_str(), reason));
    ok = back && back->w == width && back->h == height;
    if (back && !ok) reason = "the written file does not read back whole";
    if (!back) reason = "the written file does not read back whole: " + reason;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false, reason = std::strerror(errno);
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(reason);
  }
  return true;
}

}  // namespace ui::sdl
