// A button's click: a tick box flips before its listeners hear of it.
#include "ui/Button.h"

namespace ui {

void Button::PerformClick() {
  if (mode_ == ButtonMode::Check) selected_ = !selected_;
  Widget::PerformClick();
}

}  // namespace ui
