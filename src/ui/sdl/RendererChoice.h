// Which SDL renderer the window draws with. Where OpenGL is only a software rasteriser (a virtual
// X server, a remote desktop, no GPU driver), SDL's software renderer drawing straight into the
// window's framebuffer starts faster, needs less memory and draws the same pixels; a GPU keeps
// the accelerated renderer. The choice can be forced (`--renderer`).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "ui/Display.h"

namespace ui::sdl {

// "software" / "accelerated" / "auto"; nullopt for anything else.
std::optional<RendererKind> ParseRendererKind(std::string_view text);
const char* RendererKindName(RendererKind kind);

// What the window would get on this desktop: Accelerated when the video driver can reach a GPU
// (Wayland, KMS/DRM, or an X server offering direct rendering, DRI2 or DRI3) and no software GL
// is forced by LIBGL_ALWAYS_SOFTWARE; Software otherwise. Cheap: no GL context is made.
// `reason` says what decided. Call after the window exists (X11 is asked through it).
RendererKind DetectRendererKind(SDL_Window* window, std::string& reason);

}  // namespace ui::sdl
