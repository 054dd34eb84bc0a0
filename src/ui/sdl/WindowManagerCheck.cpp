// The window manager check of the X11 desktop (see WindowManagerCheck.h).
#include "ui/sdl/WindowManagerCheck.h"

#ifdef ROLLGAME_HAS_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace ui::sdl {

#ifdef ROLLGAME_HAS_X11
namespace {
// The window that _NET_SUPPORTING_WM_CHECK on `on` names, or 0.
Window CheckWindow(::Display* x, Window on, Atom check) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(x, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    named = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return named;
}

// A BadWindow from a stale check window must not end the process through Xlib's default handler.
int IgnoreXError(::Display*, XErrorEvent*) {
  return 0;
}
}  // namespace

bool OnXWithoutWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info{};
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  ::Display* x = info.info.x11.display;
  Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  XSync(x, False);
  int (*previous)(::Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
  Window wm = CheckWindow(x, DefaultRootWindow(x), check);
  // A manager that has gone leaves the root's property naming a window that no longer names
  // itself.
  bool live = wm != 0 && CheckWindow(x, wm, check) == wm;
  XSync(x, False);
  XSetErrorHandler(previous);
  return !live;
}
#else
bool OnXWithoutWindowManager(SDL_Window*) {
  return false;
}
#endif

}  // namespace ui::sdl
