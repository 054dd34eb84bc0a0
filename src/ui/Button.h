// A component that raises clicks. Every pointer click of a button first plays the UI root's
// global click sound, then runs its listeners. A button in check mode is a tick box: each click
// flips its selected state before the listeners run, so they see the new state. A button's
// controller named "button" shows that state: page 1 while selected, page 0 otherwise (a package
// draws the tick on page 1).
//
// A common button is held while the pointer that pressed it stays over it (the UI root says so);
// its "button" controller then shows page 1, the pressed look, and page 0 again on release or
// when the pointer leaves. Main thread only.
#pragma once

#include "ui/Component.h"

namespace ui {

enum class ButtonMode { Common, Check };

class Button : public Component {
 public:
  ButtonMode Mode() const { return mode_; }
  void SetMode(ButtonMode mode) { mode_ = mode; }
  bool Selected() const { return selected_; }
  // Also selects the matching page of the "button" controller when the button has one.
  void SetSelected(bool selected);
  bool Held() const { return held_; }
  // A common button also selects the matching page of its "button" controller; a tick box keeps
  // showing its selected state.
  void SetHeld(bool held);
  // Whether holding the button and letting it go again (SetHeld(true), then SetHeld(false))
  // leaves its children as they are now and tells no listener of its look: the UI root's tap then
  // finds under the pointer on release what it found before the press.
  bool HoldLeavesChildrenAsTheyAre() const;

  bool Clickable() const override { return true; }
  void PerformClick() override;

 private:
  ButtonMode mode_ = ButtonMode::Common;
  bool selected_ = false;
  bool held_ = false;
};

}  // namespace ui
