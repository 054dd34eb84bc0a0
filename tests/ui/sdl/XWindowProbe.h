// What the X server says of an SDL window, for the X window tests; Xlib's own header stays in
// XWindowProbe.cpp, since its macros (None, Success, Bool) clash with the UI layer's names.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace ui::sdl::test {

// The window's size in pixels as the X server has it, after the server has caught up.
std::pair<int, int> XWindowSize(SDL_Window* window);
// The window's _NET_WM_ICON: width, height, then ARGB pixels row by row; empty when it has none.
std::vector<std::uint32_t> XWindowIcon(SDL_Window* window);

}  // namespace ui::sdl::test
