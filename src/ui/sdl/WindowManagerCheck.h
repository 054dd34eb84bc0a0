// Whether a window lies on an X server with no window manager. Fullscreen is a request to the
// window manager; with none, SDL takes the screen's size for the window's while the window keeps
// its own, so the display makes the window cover the screen itself there (SdlDisplay.cpp).
//
// Built with Xlib where it is found (the desktop); elsewhere (the browser) the answer is always
// false. Main thread only.
#pragma once

#include <SDL.h>

namespace ui::sdl {

// True on X11 when the root window names no live window manager (_NET_SUPPORTING_WM_CHECK);
// false on any other video driver and with a window manager.
bool OnXWithoutWindowManager(SDL_Window* window);

}  // namespace ui::sdl
