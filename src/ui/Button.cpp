// A button's click: a tick box flips (and shows its new state) before its listeners hear of it.
#include "ui/Button.h"

namespace ui {

void Button::SetSelected(bool selected) {
  selected_ = selected;
  if (Controller* state = GetController(kButtonStateController))
    if (state->PageCount() > 1) state->SetSelectedIndex(selected ? 1 : 0);
}

void Button::PerformClick() {
  if (mode_ == ButtonMode::Check) SetSelected(!selected_);
  Widget::PerformClick();
}

}  // namespace ui
