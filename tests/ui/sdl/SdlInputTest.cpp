// SDL events to UI input: which events press, move and release the pointer and where (window
// pixels on a high-DPI screen, touches scaled from 0..1), which keys reach the game, which toggle
// fullscreen, and the window's own changes.
#include "ui/sdl/SdlInput.h"

#include <gtest/gtest.h>

namespace ui::sdl::test {
namespace {

using Kind = InputEvent::Kind;

// A window of 540 x 960 points drawn at 1080 x 1920 pixels.
constexpr float kPixelsPerPoint = 2.0f;
// Both sides are the window's points times the scale: 540 * 2 = 1080 and 960 * 2 = 1920. Keep the
// three constants in step, since the mouse rows below rely on the scale and the finger rows on the
// pixel size.
constexpr int kPixelWidth = 1080, kPixelHeight = 1920;

// x and y are in window points, as SDL reports them for a high-DPI window. SDL sets which to
// SDL_TOUCH_MOUSEID on mouse events it makes up from touches; the default 0 stands for a real
// mouse.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}
// x and y are fractions of the window, 0 to 1, so they scale by the pixel size and not by pixels
// per point.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.fingerId = id;
  return e;
}
// A non-zero repeat marks the key-downs SDL sends while a key is held.
SDL_Event Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
SDL_Event Of(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Rows fill this by position, so a row that names a key must first spell out 0, 0, 0 for the place
// and pointer. The place is in pixels and is compared only for pointer kinds.
struct Case {
  const char* name;
  SDL_Event event;
  Kind kind;
  float x = 0, y = 0;
  // kMousePointer for the mouse, the SDL finger id for a touch.
  std::int64_t pointer = 0;
  const char* key = "";
};

// The rows for mouse copies of a touch guard against counting one touch twice, once as a finger
// and once as a mouse.
TEST(SdlInput, EventsTranslateToUiInput) {
  const Case cases[] = {
      {"left press, scaled to pixels", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
       Kind::PointerDown, 20, 40, kMousePointer},
      {"left release", Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 270, 480), Kind::PointerUp, 540,
       960, kMousePointer},
      {"right press is not a pointer", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1),
       Kind::None},
      {"move", Motion(5, 6), Kind::PointerMove, 10, 12, kMousePointer},
      {"mouse copy of a touch press",
       Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID), Kind::None},
      {"mouse copy of a touch move", Motion(5, 6, SDL_TOUCH_MOUSEID), Kind::None},
      {"finger down", Finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7), Kind::PointerDown, 540, 480, 7},
      {"finger motion", Finger(SDL_FINGERMOTION, 1.0f, 1.0f, 7), Kind::PointerMove, 1080, 1920, 7},
      {"finger up", Finger(SDL_FINGERUP, 0, 0, 3), Kind::PointerUp, 0, 0, 3},
      {"M reaches the game", Key(SDLK_m), Kind::Key, 0, 0, 0, "M"},
      {"Escape reaches the game", Key(SDLK_ESCAPE), Kind::Key, 0, 0, 0, "Escape"},
      {"a held key repeats nothing", Key(SDLK_m, KMOD_NONE, 1), Kind::None},
      {"F11", Key(SDLK_F11), Kind::ToggleFullscreen},
      {"Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), Kind::ToggleFullscreen},
      {"Alt+keypad Enter", Key(SDLK_KP_ENTER, KMOD_RALT), Kind::ToggleFullscreen},
      {"Enter alone is a key", Key(SDLK_RETURN), Kind::Key, 0, 0, 0, "Return"},
      {"resize", Window(SDL_WINDOWEVENT_SIZE_CHANGED), Kind::Resized},
      {"minimise", Window(SDL_WINDOWEVENT_MINIMIZED), Kind::Minimised},
      {"restore", Window(SDL_WINDOWEVENT_RESTORED), Kind::Restored},
      {"shown again", Window(SDL_WINDOWEVENT_SHOWN), Kind::Restored},
      {"window closed", Window(SDL_WINDOWEVENT_CLOSE), Kind::Quit},
      {"quit", Of(SDL_QUIT), Kind::Quit},
      {"focus change", Window(SDL_WINDOWEVENT_FOCUS_GAINED), Kind::None},
      {"text input", Of(SDL_TEXTINPUT), Kind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A mouse press at (10, 20) must come out at (20, 40), while a finger at (0.5, 0.25) must come
    // out at (0.5 * 1080, 0.25 * 1920) = (540, 480).
    InputEvent got = TranslateEvent(c.event, kPixelsPerPoint, kPixelWidth, kPixelHeight);
    EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.kind));
    if (c.kind == Kind::PointerDown || c.kind == Kind::PointerMove || c.kind == Kind::PointerUp) {
      EXPECT_FLOAT_EQ(got.x, c.x);
      EXPECT_FLOAT_EQ(got.y, c.y);
      EXPECT_EQ(got.pointer, c.pointer);
    }
    // Checked for every kind: rows without a key expect an empty one, so a toggle or pointer event
    // must not carry a key name.
    EXPECT_EQ(got.key, c.key);
  }
}

InputEvent PointerEvent(Kind kind, std::int64_t pointer) {
  InputEvent e;
  e.kind = kind;
  e.pointer = pointer;
  return e;
}

// The steps share one filter, so each answer depends on the rows before it and their order
// matters. While pointer 1 is down, pointer 2 is refused for press, move and release alike; the
// release of 1 frees the filter for 2.
TEST(SdlInput, TheRootFollowsOnePointerAtATime) {
  struct Step {
    Kind kind;
    std::int64_t pointer;
    bool accepted;
  };
  const Step steps[] = {
      {Kind::PointerMove, kMousePointer, true},  // hovering, nothing pressed
      {Kind::PointerUp, 4, false},               // a release that was never pressed
      {Kind::PointerDown, 1, true},
      {Kind::PointerDown, 2, false},  // a second finger while the first is down
      {Kind::PointerMove, 2, false},
      {Kind::PointerMove, 1, true},
      {Kind::PointerUp, 2, false},
      {Kind::PointerUp, 1, true},
      {Kind::PointerDown, 2, true},  // free again: any pointer may press
      {Kind::PointerUp, 2, true},
      {Kind::Key, 2, false},
  };
  SinglePointer filter;
  int index = 0;
  for (const Step& step : steps) {
    // Steps count from 0 in failure messages, so step 3 is the second finger's refused press.
    SCOPED_TRACE(::testing::Message() << "step " << index++);
    EXPECT_EQ(filter.Accept(PointerEvent(step.kind, step.pointer)), step.accepted);
  }
}

}  // namespace
}  // namespace ui::sdl::test
