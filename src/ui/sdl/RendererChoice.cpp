// Deciding between SDL's software and accelerated renderers (see RendererChoice.h).
#include "ui/sdl/RendererChoice.h"

#include <SDL_syswm.h>

#include <cstdlib>

namespace ui::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL loads libX11 itself at run time; asking it through the same library keeps the game free of
// a link-time X11 dependency.
constexpr const char* kX11Library = "libX11.so.6";
using QueryExtensionFn = int (*)(void* display, const char* name, int* opcode, int* event,
                                 int* error);

bool X11HasExtension(void* display, const char* name) {
  void* library = SDL_LoadObject(kX11Library);
  if (library == nullptr) return false;
  auto query = reinterpret_cast<QueryExtensionFn>(SDL_LoadFunction(library, "XQueryExtension"));
  int opcode = 0, event = 0, error = 0;
  bool has = query != nullptr && query(display, name, &opcode, &event, &error) != 0;
  SDL_UnloadObject(library);
  return has;
}
#endif

bool SoftwareGlForced() {
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  return forced != nullptr && *forced != '\0' && std::string_view(forced) != "0";
}

}  // namespace

std::optional<RendererKind> ParseRendererKind(std::string_view text) {
  if (text == "software") return RendererKind::Software;
  if (text == "accelerated") return RendererKind::Accelerated;
  if (text == "auto") return RendererKind::Automatic;
  return std::nullopt;
}

const char* RendererKindName(RendererKind kind) {
  switch (kind) {
    case RendererKind::Software:
      return "software";
    case RendererKind::Accelerated:
      return "accelerated";
    case RendererKind::Automatic:
      break;
  }
  return "auto";
}

RendererKind DetectRendererKind(SDL_Window* window, std::string& reason) {
  if (SoftwareGlForced()) {
    reason = "LIBGL_ALWAYS_SOFTWARE is set";
    return RendererKind::Software;
  }
#ifdef __EMSCRIPTEN__
  // A browser's canvas draws through WebGL, on the GPU or the browser's own rasteriser; either is
  // faster than copying a frame drawn in software into the canvas.
  (void)window;
  reason = "the browser draws with WebGL";
  return RendererKind::Accelerated;
#else
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) {
    reason = "the window system is unknown";
    return RendererKind::Software;
  }
  switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11:
      if (X11HasExtension(info.info.x11.display, "DRI3") ||
          X11HasExtension(info.info.x11.display, "DRI2")) {
        reason = "the X server offers direct rendering";
        return RendererKind::Accelerated;
      }
      reason = "the X server offers no direct rendering (DRI2/DRI3), so OpenGL is software";
      return RendererKind::Software;
#endif
    case SDL_SYSWM_WAYLAND:
      reason = "Wayland";
      return RendererKind::Accelerated;
    case SDL_SYSWM_KMSDRM:
      reason = "KMS/DRM";
      return RendererKind::Accelerated;
    default:
      reason = "the video driver has no GPU path";
      return RendererKind::Software;
  }
#endif
}

}  // namespace ui::sdl
