// Whether the window's pixels outlive a present, so that a frame may draw only what it changes.
//
// In a browser the canvas is drawn with WebGL, which by default clears it after each frame is
// shown; asked before the renderer's context is made, it keeps the pixels instead. Then the
// window draws only the changed part of a frame (FrameChanges.h), as it does on the desktop's
// software renderer: the browser's own software rasteriser fills each pixel of a phone's
// full-resolution canvas for every layer drawn over it, so a whole frame takes several refreshes,
// while the dice or a coin change a few per cent of it. A desktop OpenGL back buffer keeps
// nothing, and is left as it is.
#pragma once

namespace ui::sdl {

// Asks for kept pixels in the contexts made from now on; true when they will be kept (in a
// browser), false where nothing can be asked (the desktop). Main thread, before the renderer is
// made; cannot fail.
bool KeepCanvasBetweenFrames();

}  // namespace ui::sdl
