// How the window's pixels reach the screen between frames, where that is the window's business:
// whether they outlive a present, so that a frame may draw only what it changes, and, in a
// browser, which canvas the page shows.
//
// In a browser the canvas is drawn with WebGL, which by default clears it after each frame is
// shown; asked before the renderer's context is made, it keeps the pixels instead. Then the
// window draws only the changed part of a frame (FrameChanges.h), as it does on the desktop's
// software renderer: the browser's own software rasteriser fills each pixel of a phone's
// full-resolution canvas for every layer drawn over it, so a whole frame takes several refreshes,
// while the dice or a coin change a few per cent of it. A desktop OpenGL back buffer keeps
// nothing, and is left as it is.
//
// A browser whose compositor works without a GPU (a phone without a usable one, headless
// Chromium on SwiftShader) reads a shown WebGL canvas back whole after every frame that drew in
// it: it waits for all of the frame's drawing to finish and then copies every pixel of the
// canvas, 2.6 million at a phone's size, however few the frame changed. That wait and copy, not
// the game's drawing, made most frames over 50 ms. So the page shows a plain 2D canvas of the same
// size instead (the element `rollgame-screen` under the game's canvas, index.html), and after each
// present the part the frame drew is copied into it; the WebGL canvas stays above it, see-through,
// for the pointer and the keys, and is never read back by the browser. Only the window's first
// frame is shown from the WebGL canvas itself. A page without that element shows the WebGL canvas
// as it is.
#pragma once

#include <SDL.h>

namespace ui::sdl {

// Asks for kept pixels in the contexts made from now on; true when they will be kept (in a
// browser), false where nothing can be asked (the desktop). Main thread, before the renderer is
// made; cannot fail.
bool KeepCanvasBetweenFrames();

// After a present of the window's width x height frame: shows the part it drew (null: all of it)
// on the page's screen canvas (in a browser; nothing elsewhere). The first call leaves the frame
// on the WebGL canvas, shown as it is (CanvasFrames.cpp says why); the second, and the first after
// the canvas changed its size, copies the whole frame. Main thread; cannot fail.
void ShowFramePart(const SDL_Rect* part, int width, int height);

}  // namespace ui::sdl
