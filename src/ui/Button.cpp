// A button's click (a tick box flips before its listeners hear of it) and the look of its
// selected and held states.
#include "ui/Button.h"

#include "ui/Controller.h"

namespace ui {

namespace {
constexpr const char* kStateController = "button";
constexpr int kUpPage = 0, kSelectedPage = 1, kDownPage = 1;
}  // namespace

void Button::SetSelected(bool selected) {
  selected_ = selected;
  Controller* look = GetController(kStateController);
  if (look && look->PageCount() > kSelectedPage)
    look->SetSelectedIndex(selected_ ? kSelectedPage : kUpPage);
}

void Button::SetHeld(bool held) {
  if (held_ == held) return;
  held_ = held;
  if (mode_ != ButtonMode::Common) return;
  Controller* look = GetController(kStateController);
  if (look && look->PageCount() > kDownPage) look->SetSelectedIndex(held_ ? kDownPage : kUpPage);
}

bool Button::HoldLeavesChildrenAsTheyAre() const {
  if (mode_ != ButtonMode::Common) return true;
  Controller* look = GetController(kStateController);
  if (!look || look->PageCount() <= kDownPage) return true;
  // Held already, the press changes nothing and the release shows the up page.
  return look->LeavesChildrenAsTheyAre(held_ ? kUpPage : kDownPage, kUpPage);
}

void Button::PerformClick() {
  if (mode_ == ButtonMode::Check) SetSelected(!selected_);
  Widget::PerformClick();
}

}  // namespace ui
