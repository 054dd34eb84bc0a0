// Font files mapped into memory once per process, so that SDL_ttf reads glyphs from memory: opened
// from a file, every glyph it measures or draws costs a seek and a read of the file, dozens of
// system calls for each new counter text. The mapping stays for the process, as a loaded library
// would (the font is read-only and shared by every size). Main thread only.
#pragma once

#include <SDL.h>

namespace ui {

// A stream over the whole font file (close it, or hand it to TTF_OpenFontIndexRW with freesrc
// set); null with SDL's error set when the file cannot be read.
SDL_RWops* OpenFontStream(const char* file);

}  // namespace ui
