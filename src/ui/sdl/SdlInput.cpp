// SDL events to UI input (see SdlInput.h).
#include "ui/sdl/SdlInput.h"

namespace ui::sdl {
namespace {

InputEvent Pointer(InputEvent::Kind kind, float x, float y, std::int64_t pointer) {
  InputEvent out;
  out.kind = kind;
  out.x = x;
  out.y = y;
  out.pointer = pointer;
  return out;
}

InputEvent Of(InputEvent::Kind kind) {
  InputEvent out;
  out.kind = kind;
  return out;
}

InputEvent FromKey(const SDL_KeyboardEvent& key) {
  // Auto-repeats become None, so holding F11 toggles fullscreen once rather than flipping it back
  // and forth.
  if (key.repeat) return {};
  SDL_Keycode sym = key.keysym.sym;
  bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  // Tested before the key is named, so Alt+Enter never also arrives as a Key event; Enter without
  // Alt falls through and is passed on by name.
  if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))
    return Of(InputEvent::Kind::ToggleFullscreen);
  const char* name = SDL_GetKeyName(sym);
  // SDL gives an empty name for a key it cannot name; dropping it here means a Key event always
  // carries a non-empty name.
  if (!name || !*name) return {};
  InputEvent out = Of(InputEvent::Kind::Key);
  out.key = name;
  return out;
}

InputEvent FromWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    // SDL sends this for every size change, whether made by the user or by a call such as entering
    // fullscreen.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return Of(InputEvent::Kind::Resized);
    case SDL_WINDOWEVENT_MINIMIZED:
      return Of(InputEvent::Kind::Minimised);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      return Of(InputEvent::Kind::Restored);
    case SDL_WINDOWEVENT_CLOSE:
      return Of(InputEvent::Kind::Quit);
    default:
      return {};
  }
}

}  // namespace

// Updates the press state as it answers, so each pointer event must be passed exactly once and in
// order.
bool SinglePointer::Accept(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  // False whenever nothing is pressed, so the id left in pointer_ after a release does not matter.
  bool same = pressed_ && event.pointer == pointer_;
  switch (event.kind) {
    case Kind::PointerDown:
      if (pressed_ && !same) return false;
      pressed_ = true;
      pointer_ = event.pointer;
      return true;
    case Kind::PointerMove:
      // With nothing pressed, moves of any pointer pass, which lets the mouse hover.
      return !pressed_ || same;
    case Kind::PointerUp:
      if (!same) return false;
      pressed_ = false;
      return true;
    default:
      return false;
  }
}

InputEvent TranslateEvent(const SDL_Event& event, float pixelsPerPoint, int pixelWidth,
                          int pixelHeight) {
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches come as finger events; SDL's mouse copies of them would press twice.
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return {};
      return Pointer(event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                     b.x * pixelsPerPoint, b.y * pixelsPerPoint, kMousePointer);
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return {};
      return Pointer(Kind::PointerMove, event.motion.x * pixelsPerPoint,
                     event.motion.y * pixelsPerPoint, kMousePointer);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      Kind kind = event.type == SDL_FINGERDOWN ? Kind::PointerDown
                  : event.type == SDL_FINGERUP ? Kind::PointerUp
                                               : Kind::PointerMove;
      // Finger positions are fractions of the window, so the pixel size alone scales them: 0.5
      // across 1920 pixels gives 960. pixelsPerPoint would scale them twice.
      return Pointer(kind, f.x * pixelWidth, f.y * pixelHeight, f.fingerId);
    }
    case SDL_KEYDOWN:
      return FromKey(event.key);
    case SDL_WINDOWEVENT:
      return FromWindow(event.window);
    // SDL also sends this after the last window's close event, so one close can yield Quit twice.
    case SDL_QUIT:
      return Of(Kind::Quit);
    default:
      return {};
  }
}

}  // namespace ui::sdl
