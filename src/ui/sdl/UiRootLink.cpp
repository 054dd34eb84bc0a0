// The window back ends' link to the UI root (see UiRootLink.h).
#include "ui/sdl/UiRootLink.h"

#include "ui/Root.h"

namespace ui::sdl {

// Passes drawing, the screen size and pointer input from the window back ends to the shared Root
// instance, looked up in each call so that no reference to it is kept here.
void DrawRoot(Renderer& renderer) {
  Root::Instance().Render(renderer);
}

void SetRootScreenSize(int pixelWidth, int pixelHeight) {
  Root::Instance().SetScreenSize(pixelWidth, pixelHeight);
}

void SendPointerToRoot(const InputEvent& event) {
  Root& root = Root::Instance();
  switch (event.kind) {
    case InputEvent::Kind::PointerDown:
      root.OnPointerDown(event.x, event.y);
      break;
    case InputEvent::Kind::PointerMove:
      root.OnPointerMove(event.x, event.y);
      break;
    case InputEvent::Kind::PointerUp:
      root.OnPointerUp(event.x, event.y);
      break;
    // Other kinds of event are dropped without an error.
    default:
      break;
  }
}

}  // namespace ui::sdl
