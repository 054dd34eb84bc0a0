// Keeping the canvas's pixels between frames, and showing them through the page's screen canvas
// (see CanvasFrames.h).
#include "ui/sdl/CanvasFrames.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// SDL makes its WebGL context through emscripten's EGL layer, which hands these attributes to the
// canvas's getContext.
// clang-format off
EM_JS(void, PreserveDrawingBuffer, (), {
  EGL.contextAttributes.preserveDrawingBuffer = true;
});

// The part (x, y from the top left, w x h) is read from the WebGL canvas just drawn and put into
// the screen canvas at the same place. WebGL's rows run bottom up. The buffers are the canvas's
// size and kept, so a frame allocates nothing; a new size starts over with the whole frame.
//
// The window's first frame stays on the WebGL canvas, shown as it is: reading it back would wait
// for all of that frame's drawing (every picture of the opening screen) and then copy every pixel,
// some 100 ms before the page showed anything, while the compositor's one read-back of the shown
// canvas comes after the frame is on its way. The next frame is copied whole and hides the WebGL
// canvas, so what the player sees is the game's own pixels in every frame.
EM_JS(void, CopyToScreen, (int x, int y, int w, int h), {
  var screen = document.getElementById("rollgame-screen");
  if (!GLctx || !screen) return;
  var from = GLctx.canvas, W = from.width, H = from.height;
  var kept = Module.rollgameScreen;
  if (!kept) {
    Module.rollgameScreen = {width: 0, height: 0};
    from.style.opacity = "1";
    return;
  }
  if (kept.width !== W || kept.height !== H) {
    screen.width = W;
    screen.height = H;
    var context = screen.getContext("2d", {alpha: false});
    kept = Module.rollgameScreen = {width: W, height: H, context: context,
      image: context.createImageData(W, H), rows: new Uint8Array(W * H * 4)};
    x = 0; y = 0; w = W; h = H;
    from.style.opacity = "0";
  }
  var x1 = Math.min(W, x + w), y1 = Math.min(H, y + h);
  x = Math.max(0, x); y = Math.max(0, y); w = x1 - x; h = y1 - y;
  if (w <= 0 || h <= 0) return;
  var stride = w * 4, rows = kept.rows.subarray(0, stride * h), pixels = kept.image.data;
  GLctx.readPixels(x, H - y - h, w, h, GLctx.RGBA, GLctx.UNSIGNED_BYTE, rows);
  for (var r = 0; r < h; ++r)
    pixels.set(rows.subarray((h - 1 - r) * stride, (h - r) * stride), ((y + r) * W + x) * 4);
  kept.context.putImageData(kept.image, 0, 0, x, y, w, h);
});
// clang-format on
}  // namespace
#endif

namespace ui::sdl {

bool KeepCanvasBetweenFrames() {
#ifdef __EMSCRIPTEN__
  PreserveDrawingBuffer();
  return true;
#else
  return false;
#endif
}

void ShowFramePart(const SDL_Rect* part, int width, int height) {
#ifdef __EMSCRIPTEN__
  const SDL_Rect all{0, 0, width, height};
  const SDL_Rect& shown = part ? *part : all;
  CopyToScreen(shown.x, shown.y, shown.w, shown.h);
#else
  (void)part;
  (void)width;
  (void)height;
#endif
}

}  // namespace ui::sdl
