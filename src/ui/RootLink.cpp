// The displays' link to the UI root (see RootLink.h).
#include "ui/RootLink.h"

#include "ui/Root.h"

namespace ui {

void DrawRoot(Renderer& renderer) {
  Root::Instance().Render(renderer);
}

void SetRootScreenSize(int pixelWidth, int pixelHeight) {
  Root::Instance().SetScreenSize(pixelWidth, pixelHeight);
}

void SendPointerToRoot(PointerPhase phase, float x, float y) {
  Root& root = Root::Instance();
  // There is no default case: a phase added to PointerPhase without a case here is dropped
  // silently. The coordinates go on as given, in window pixels, with no scaling on this side.
  switch (phase) {
    case PointerPhase::Down:
      root.OnPointerDown(x, y);
      break;
    case PointerPhase::Move:
      root.OnPointerMove(x, y);
      break;
    case PointerPhase::Up:
      root.OnPointerUp(x, y);
      break;
  }
}

}  // namespace ui
