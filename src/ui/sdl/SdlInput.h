// Turns SDL's events into what the UI and the display act on: pointer presses, moves and releases
// in window pixels, keys by name, and the window's own changes. Kept apart from the window so
// that every rule (touch vs. mouse, high-DPI scaling, the fullscreen keys) is tested on plain
// SDL_Event values. Main thread only; never fails (an event of no interest is None).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace ui::sdl {

struct InputEvent {
  enum class Kind {
    None,
    PointerDown,
    PointerMove,
    PointerUp,
    Key,               // a key the game may handle, by SDL's key name ("M", "Escape")
    ToggleFullscreen,  // F11 or Alt+Enter
    Resized,           // the window's pixel size changed; ask the renderer for the new one
    Minimised,
    Restored,
    Quit,  // the window was closed
  };
  Kind kind = Kind::None;
  float x = 0, y = 0;        // pointer position in window pixels
  std::int64_t pointer = 0;  // kMousePointer, or the finger's id
  std::string key;
};

inline constexpr std::int64_t kMousePointer = -1;

// The UI root follows one pointer: while one is pressed, the others (a second finger) are left
// out, and a release of one that was never pressed is dropped.
class SinglePointer {
 public:
  // True when the root is to be given this pointer event.
  bool Accept(const InputEvent& event);

 private:
  bool pressed_ = false;
  std::int64_t pointer_ = 0;
};

// pixelsPerPoint: window pixels per screen point (above 1 on a high-DPI screen); pixelWidth and
// pixelHeight: the drawable size, which touch positions (0..1 of the window) are scaled to.
InputEvent TranslateEvent(const SDL_Event& event, float pixelsPerPoint, int pixelWidth,
                          int pixelHeight);

}  // namespace ui::sdl
