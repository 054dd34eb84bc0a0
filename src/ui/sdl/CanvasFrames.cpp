// Keeping the canvas's pixels between frames (see CanvasFrames.h).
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

}  // namespace ui::sdl
