// Xlib queries of the X window tests (see XWindowProbe.h).
#include "XWindowProbe.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>

namespace ui::sdl::test {
namespace {
SDL_SysWMinfo X11Of(SDL_Window* window) {
  SDL_SysWMinfo info{};
  // SDL reads the version to learn which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    throw std::runtime_error("not an X11 window");
  return info;
}
}  // namespace

std::pair<int, int> XWindowSize(SDL_Window* window) {
  SDL_SysWMinfo info = X11Of(window);
  // Waits until the server has handled the requests sent on this connection; False keeps the
  // queued events for SDL to read.
  XSync(info.info.x11.display, False);
  XWindowAttributes a;
  XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a);
  return {a.width, a.height};
}

std::vector<std::uint32_t> XWindowIcon(SDL_Window* window) {
  SDL_SysWMinfo info = X11Of(window);
  ::Display* x = info.info.x11.display;
  Atom property = XInternAtom(x, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  std::vector<std::uint32_t> out;
  // The length is in 32-bit units, so at most 1048576 values are read. A window without the
  // property still gives Success, with a count of 0, and so an empty result.
  if (XGetWindowProperty(x, info.info.x11.window, property, 0, 1 << 20, False, XA_CARDINAL, &type,
                         &format, &count, &left, &data) != Success)
    return out;
  // Xlib hands 32-bit properties back as longs.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  // Where long has 64 bits, the cast keeps the low 32, which hold the value.
  for (unsigned long i = 0; i < count; ++i) out.push_back(static_cast<std::uint32_t>(values[i]));
  if (data) XFree(data);
  return out;
}

}  // namespace ui::sdl::test
